// Fuzz target: a native data file from outside is listed, read, and updated in memory.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "datafiles/native_file.h"
#include "datafiles/tests/memory_devices.h"
#include "runtime/errors/error_report.h"
#include "runtime/units/unit.h"

namespace {

// A device over the input bytes; writes stay in memory.
class FuzzDevice : public quob::datafiles::testing::SeekableBytesDevice {
 public:
  std::size_t Write(const void* buffer, std::size_t size, std::size_t count) override {
    // A write far past the end would mean the core followed an unchecked number.
    if (static_cast<std::size_t>(pos_) > bytes.size() + 16 * 256) __builtin_trap();
    Put(buffer, size * count);
    return count;
  }
};

void ListAndRead(quob::datafiles::QUOBCore& core) {
  std::vector<double> values;
  char name[17], comment[96];
  while (core.NextSeries()) {
    core.GetSeriesName(name);
    core.GetComment(0, comment);
    core.GetComment(1, comment);
    values.resize(static_cast<std::size_t>(core.ObservationCount()));
    core.ReadSeriesData(core.ObservationCount(), values.data());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = [] {
    quob::runtime::SetErrorMode(quob::runtime::kErrorModeSilent);
    return true;
  }();
  (void)quiet;
  quob::runtime::UNIT unit("FUZZ");
  auto* device = new FuzzDevice();
  device->bytes.assign(data, data + size);
  unit.SetDevice(device);
  quob::datafiles::ResetDefaultQUOBCursor();
  quob::datafiles::QUOBCore core;
  if (!core.CheckFormat(&unit)) return 0;
  try {
    ListAndRead(core);
  } catch (int) {
  }
  // Updates on the damaged file: delete the first series, add one, list again.
  try {
    core.ReleaseSeries();
    if (core.NextSeries()) core.DeleteSeries();
    core.AddSeries(0);
    core.SetSeriesName("FUZZ");
    for (int i = 0; i < 40; ++i) core.AppendValue(i);
    core.FlushData();
    core.Flush();
    core.ReleaseSeries();
    ListAndRead(core);
  } catch (int) {
  }
  return 0;
}

// Fuzz target: a native data file from outside is listed, read, and updated in memory.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "datafiles/native_file.h"
#include "runtime/error_report.h"
#include "runtime/unit.h"

namespace {

// A device over the input bytes; writes stay in memory.
class FuzzDevice : public quob::runtime::UNITDEVICE {
 public:
  std::vector<unsigned char> bytes;
  int Seek(std::int64_t offset, int whence) override {
    std::int64_t base = whence == 0 ? 0 : whence == 1 ? pos_ : static_cast<std::int64_t>(bytes.size());
    if (base + offset < 0) return -1;
    pos_ = base + offset;
    return 0;
  }
  std::size_t Read(void* buffer, std::size_t size, std::size_t count) override {
    std::size_t want = size * count;
    std::size_t have = pos_ >= static_cast<std::int64_t>(bytes.size()) ? 0 : bytes.size() - pos_;
    std::size_t n = want < have ? want : have;
    if (n > 0) std::memcpy(buffer, bytes.data() + pos_, n);
    pos_ += n;
    return size == 0 ? 0 : n / size;
  }
  std::size_t Write(const void* buffer, std::size_t size, std::size_t count) override {
    std::size_t n = size * count;
    // A write far past the end would mean the core followed an unchecked number.
    if (static_cast<std::size_t>(pos_) > bytes.size() + 16 * 256) __builtin_trap();
    if (bytes.size() < static_cast<std::size_t>(pos_) + n) bytes.resize(pos_ + n);
    std::memcpy(bytes.data() + pos_, buffer, n);
    pos_ += n;
    return count;
  }
  std::int64_t Size() override { return static_cast<std::int64_t>(bytes.size()); }

 private:
  std::int64_t pos_ = 0;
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

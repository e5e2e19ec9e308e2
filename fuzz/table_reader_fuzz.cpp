// Fuzz target: bytes from outside read as labeled, comma- or tab-separated text, free format
// and native binary data, through the table framework and the value cursor, from memory or
// from a file (which text readers cut a block of lines at a time).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "datafiles/binary_data.h"
#include "datafiles/free_format.h"
#include "datafiles/labeled_text.h"
#include "datafiles/shared_text.h"
#include "datafiles/tests/memory_devices.h"
#include "runtime/errors/error_report.h"
#include "runtime/units/file_device.h"
#include "runtime/units/unit.h"

namespace {

// A device over the input bytes, for character and byte reads.
using FuzzDevice = quob::datafiles::testing::TextBytesDevice;

// Takes every series and keeps nothing; its range is bounded as the DATA target's is.
class FuzzTarget : public quob::datafiles::EDataTarget {
 public:
  std::int64_t EntryCount() override { return 50; }
  std::int64_t SeriesWanted() override { return 3; }
  bool HasEntry(std::int64_t n) override { return n >= 1 && n <= 2000; }
  bool RequestedName(std::int64_t n) override {
    quob::datafiles::SetSharedText(n == 0 ? "A" : n == 1 ? "B" : "C");
    return n < 3;
  }
  bool WantSeries(quob::datafiles::TransferRecord& r) override { return r.name[0] != '\0'; }
  void StoreValue(std::int64_t n, quob::datafiles::TransferRecord&, double value) override {
    if (n < 1 || n > 2000) __builtin_trap();
    sink += value;
  }
  double sink = 0;
};

int Quiet(const char*) { return 0; }

std::unique_ptr<quob::datafiles::ETableRead> MakeReader(std::uint8_t choice) {
  switch (choice % 5) {
    case 0: return std::make_unique<quob::datafiles::DataPRN>(0);
    case 1: return std::make_unique<quob::datafiles::DataPRN>(1);
    case 2: return std::make_unique<quob::datafiles::DataPRN>(2);
    case 3: return std::make_unique<quob::datafiles::DataFree>();
    default: return std::make_unique<quob::datafiles::DataBinary>();
  }
}

void WalkCursor(quob::datafiles::ETableRead& reader) {
  std::int64_t i = 0;
  double a = 0, b = 0;
  char name[17];
  char text[256];
  for (int step = 0; step < 64; ++step) {
    int code = 0;
    switch (step % 6) {
      case 0: code = reader.NextInteger(i); break;
      case 1: code = reader.NextReal(a); break;
      case 2: code = reader.NextPair(a, b); break;
      case 3: code = reader.NextName(name); break;
      case 4: code = reader.NextText(text); break;
      default: code = reader.NextRow();
    }
    if (code == -2) return;
    if (code == -1) reader.NextRow();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  quob::runtime::SetErrorCallback(&Quiet);
  quob::datafiles::ResetSharedText();
  quob::runtime::UNIT unit("FUZZ");
  if (data[1] & 0x10) {
    // From a file, so that text is read a block of lines at a time, in blocks of 1 to 22 bytes.
    static const std::string path =
        std::filesystem::temp_directory_path() / ("quob-table-fuzz-" + std::to_string(std::random_device{}()));
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(data + 2, 1, size - 2, f);
    std::fclose(f);
    auto* file = new quob::runtime::FILEDEVICE;
    unit.SetDevice(file);
    if (file->Open("T", path.c_str(), 0, 0) != 2) return 0;
    quob::datafiles::TextDataUnitSource::SetBlockSize(1 + 3 * (data[1] >> 5));
  } else {
    auto* device = new FuzzDevice();
    device->bytes.assign(reinterpret_cast<const char*>(data + 2), size - 2);
    unit.SetDevice(device);
  }
  auto reader = MakeReader(data[0]);
  reader->SetUnit(&unit);
  reader->options.orientation = data[1] & 3;
  static const char* const kForms[] = {nullptr, "yyyymmdd", "mm/dd/yyyy", "yyyy.q"};
  FuzzTarget target;
  try {
    reader->SetDateForm(kForms[(data[1] >> 2) & 3]);
    reader->ReadAll(target);
    reader->ImportToTable(target);
    if (reader->Open()) WalkCursor(*reader);
  } catch (int) {
  }
  quob::runtime::ResetErrorReporting();
  return 0;
}

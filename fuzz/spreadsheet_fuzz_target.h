// What the spreadsheet fuzz targets share: the input as the bytes of a data unit, read
// through the table framework into a target that keeps nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "datafiles/shared_text.h"
#include "datafiles/table_reader.h"
#include "datafiles/tests/memory_devices.h"
#include "runtime/errors/error_report.h"
#include "runtime/units/unit.h"

namespace quob::fuzzing {

//! Takes every series; its range is bounded as the DATA target's is.
class SpreadsheetFuzzTarget : public datafiles::EDataTarget {
 public:
  std::int64_t EntryCount() override { return 50; }
  bool HasEntry(std::int64_t n) override { return n >= 1 && n <= 2000; }
  bool WantSeries(datafiles::TransferRecord& r) override { return r.name[0] != '\0'; }
  void StoreValue(std::int64_t n, datafiles::TransferRecord&, double value) override {
    if (n < 1 || n > 2000) __builtin_trap();
    sink += value;
  }
  double sink = 0;
};

inline int QuietErrors(const char*) { return 0; }

//! Reads the bytes with the reader: everything into the target, then (for a table reader)
//! the import preview.
template <class Reader>
void ReadSpreadsheet(Reader& reader, const std::uint8_t* data, std::size_t size) {
  runtime::SetErrorCallback(&QuietErrors);
  datafiles::ResetSharedText();
  runtime::UNIT unit("FUZZ");
  auto* device = new datafiles::testing::SeekableBytesDevice();
  device->bytes.assign(data, data + size);
  unit.SetDevice(device);
  reader.SetUnit(&unit);
  SpreadsheetFuzzTarget target;
  try {
    reader.ReadAll(target);
    if constexpr (std::is_base_of_v<datafiles::ETableRead, Reader>) reader.ImportToTable(target);
  } catch (int) {
  }
  runtime::ResetErrorReporting();
}

}  // namespace quob::fuzzing

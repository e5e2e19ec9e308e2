// Reading a table from bytes in memory: the table readers open, close and seek their unit
// as a file, so the bytes go through a temporary file of their own.
#include "datafiles/table_bytes.h"

#include <cstdio>
#include <memory>
#include <string>

#include "datafiles/cell_grid.h"
#include "datafiles/format_codes.h"
#include "datafiles/reader_factory.h"
#include "datafiles/table_reader.h"
#include "platform/temporary_file.h"
#include "runtime/errors/error_report.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_device.h"

namespace quob::datafiles {
namespace {

constexpr int kErrorTemporaryFile = 5430;

// Deletes the temporary file on every way out, a raised error included.
struct RemovedFile {
  std::string path;
  ~RemovedFile() {
    if (!path.empty()) std::remove(path.c_str());
  }
};

// Closes the unit on every way out.
struct ClosedUnit {
  runtime::UNIT& unit;
  ~ClosedUnit() { unit.Close(); }
};

}  // namespace

bool ReadTableBytes(int code, std::string_view bytes, CellGrid& grid) {
  std::unique_ptr<EBaseRead> reader(CreateDataReader(code));
  auto* table = dynamic_cast<ETableRead*>(reader.get());
  if (table == nullptr) return false;
  RemovedFile file;
  std::FILE* out = platform::CreateTemporaryFile("paste", file.path);
  if (out == nullptr) runtime::ReportError(kErrorTemporaryFile);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  if (std::fclose(out) != 0 || !written) runtime::ReportError(kErrorTemporaryFile);
  runtime::UNIT unit("paste");
  const int mode = FormatOpensUnitBinary(code) ? runtime::kModeBinary : 0;
  if (!unit.OpenDevice(nullptr, file.path.c_str(), mode | runtime::kModeNoRetry, code)) return false;
  ClosedUnit closed{unit};
  table->SetUnit(&unit);
  return table->LoadIntoGrid(grid);
}

}  // namespace quob::datafiles

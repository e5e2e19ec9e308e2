// The native binary data reader: little-endian items without header or separators.
#include "datafiles/binary_data.h"

#include <cstring>

#include "runtime/errors/error_report.h"
#include "runtime/text/string_utils.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_output.h"

namespace quob::datafiles {
namespace {

// Turns a unit's raw bytes into table cells or single items, with nothing in the data to mark
// rows, names or dates. Open takes the row width from the target and resets the counters, so it
// must run before NextCell, which derives each cell's position from them. The item methods bypass
// those counters but draw on the same unit position, and every read goes through ReadBytes, where
// a short read counts as the end of the data.
inline constexpr int kErrorLongText = 1842;
inline constexpr int kLittleEndian = 1;

}  // namespace

bool DataBinary::ReadBytes(void* buffer, std::size_t n) {
  runtime::UNIT* unit = runtime::ResolveUnitAlias(unit_);
  if (unit == nullptr || unit->device == nullptr) return false;
  return unit->device->Read(buffer, 1, n) == n;
}

bool DataBinary::Open() {
  const std::int64_t n = target != nullptr ? target->EntryCount() : -1;
  const std::int64_t series = target != nullptr ? target->SeriesWanted() : -1;
  options.value_count = n;
  // Down the page a row holds one value of each series; otherwise it holds one series' entries. An
  // unknown count (-1) makes NextCell use rows of one cell.
  content_.columns = options.orientation == kDownPage ? series : n;
  options.dates_in_data = 0;
  options.labels_mode = 0;
  if (unit_ != nullptr) unit_->Rewind();
  content_.row = 0;
  content_.column = 0;
  return true;
}

void DataBinary::NextRecord() {
  ++options.current_line;
  if (unit_ != nullptr) unit_->line = options.current_line;
}

int DataBinary::NextCell(std::int64_t& row, std::int64_t& column) {
  CONTENT& c = content_;
  const std::int64_t width = c.columns > 0 ? c.columns : 1;
  // The row advances only when a cell beyond it is requested: with 3 columns, the fourth call
  // gives row 1, column 0.
  if (c.column == width) {
    NextRecord();
    ++c.row;
    c.column = 0;
  }
  unsigned char bytes[8];
  if (!ReadBytes(bytes, sizeof bytes)) return kCellEndOfData;
  value_ = runtime::ReadDoubleOrdered(bytes, kLittleEndian);
  row = c.row;
  column = c.column++;
  return ClassifyToken();
}

int DataBinary::NextInteger(std::int64_t& value) {
  unsigned char bytes[8];
  if (!ReadBytes(bytes, sizeof bytes)) return -2;
  std::uint64_t v = 0;
  // Building from the highest byte down gives the same result on any host: bytes 1, 2, 0, 0, 0, 0,
  // 0, 0 become 513.
  for (int i = 7; i >= 0; --i) v = (v << 8) | bytes[i];
  value = static_cast<std::int64_t>(v);
  return 0;
}

int DataBinary::NextReal(double& value) {
  unsigned char bytes[8];
  if (!ReadBytes(bytes, sizeof bytes)) return -2;
  value = runtime::ReadDoubleOrdered(bytes, kLittleEndian);
  return 0;
}

int DataBinary::NextPair(double& real, double& imaginary) {
  unsigned char bytes[16];
  if (!ReadBytes(bytes, sizeof bytes)) return -2;
  real = runtime::ReadDoubleOrdered(bytes, kLittleEndian);
  imaginary = runtime::ReadDoubleOrdered(bytes + 8, kLittleEndian);
  return 0;
}

int DataBinary::NextName(char* name) {
  char bytes[16];
  if (!ReadBytes(bytes, sizeof bytes)) return -2;
  // The caller's buffer needs 17 bytes; it stays untouched when the read fails.
  std::memcpy(name, bytes, sizeof bytes);
  name[16] = '\0';
  return 0;
}

int DataBinary::NextText(char* text) {
  unsigned char length[2];
  if (!ReadBytes(length, sizeof length)) return -2;
  const std::size_t n = static_cast<std::size_t>(length[0] | (length[1] << 8));
  if (n > 255) runtime::ReportError(kErrorLongText);
  if (n > 0 && !ReadBytes(text, n)) return -2;
  text[n] = '\0';
  return 0;
}

}  // namespace quob::datafiles

// The free-format text reader: cells laid out by the requesting instruction, and the value
// cursor of INPUT and READ.
#include "datafiles/free_format.h"

#include <cmath>

#include "datafiles/shared_text.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::datafiles {
namespace {

// Raised by the cursor methods alone; NextCell hands back the kind of a cell and raises nothing
// itself.
inline constexpr int kErrorWrongKind = 1840;

}  // namespace

DataFree::DataFree() { content_.source.SetUnit(nullptr); }

void DataFree::SetUnit(runtime::UNIT* unit) {
  EBaseRead::SetUnit(unit);
  content_.source.SetUnit(unit);
}

bool DataFree::Open() {
  // Without a target both counts are -1, which lets the table run to the end of the input with one
  // row per line. With 100 entries and 3 series, kDownPage gives 100 rows of 3 cells, and any
  // other orientation 3 rows of 100.
  const std::int64_t n = target != nullptr ? target->EntryCount() : -1;
  const std::int64_t series = target != nullptr ? target->SeriesWanted() : -1;
  options.value_count = n;
  const bool columns_are_series = options.orientation == kDownPage;
  content_.rows = columns_are_series ? n : series;
  content_.columns = columns_are_series ? series : n;
  options.dates_in_data = 0;
  options.labels_mode = 0;
  content_.source.SetUnit(unit_);
  content_.source.SetReadOn(options.read_on != 0);
  content_.source.Rewind();
  const std::int64_t skip = options.first_row;
  // The end flag stops the skipping early when the input has fewer lines than first_row.
  for (std::int64_t i = 0; i < skip && !content_.source.EndFlag(); ++i) NextRecord();
  ShiftRows(skip);
  content_.row = 0;
  content_.column = 0;
  return true;
}

void DataFree::NextRecord() {
  if (!SharedText().reuse_token) content_.source.SkipLine(false);
}

int DataFree::NextCell(std::int64_t& row, std::int64_t& column) {
  CONTENT& c = content_;
  // The step to the next row waits until the call after its last cell. With 3 columns, the 4 in "1
  // 2 3 4" is then passed over with the rest of its line.
  if (c.columns > 0 && c.column == c.columns) {
    NextRecord();
    ++c.row;
    c.column = 0;
  }
  if (c.rows > 0 && c.row >= c.rows) return kCellEndOfData;
  // With a known width the column survives a line change, so a row may span lines: "1 2" followed
  // by "3" fills columns 0 to 2 of one row.
  while (!c.source.ReadToken(false)) {
    if (!SharedText().reuse_token && c.source.SkipLine(false) == runtime::kNoInputNow) return kCellEndOfData;
    if (c.source.EndFlag() || c.source.Interrupted()) return kCellEndOfData;
    // The column test keeps lines without fields from making empty rows.
    if (c.columns <= 0 && c.column > 0) {  // without a row width each line is a row
      ++c.row;
      c.column = 0;
      if (c.rows > 0 && c.row >= c.rows) return kCellEndOfData;
    }
  }
  row = c.row;
  column = c.column++;
  const int kind = ClassifyToken();
  return c.source.LastFieldCut() ? KindOfCutCell(kind) : kind;
}

// A file read from its start is cut on several threads, to its end or to the line that ends
// the rows asked for.
bool DataFree::ReadCellsAtOnce(CellGrid& grid) {
  // Counters above 0 mean that NextCell has already delivered cells, so the caller has to go on
  // cell by cell.
  if (content_.row != 0 || content_.column != 0) return false;
  TextRows rows;
  rows.free = true;
  rows.width = content_.columns;
  rows.rows = content_.rows;
  if (!ReadTextAtOnce(content_.source, grid, rows)) return false;
  content_.row = rows.row;
  content_.column = rows.column;
  return true;
}

int DataFree::CursorField() {
  if (content_.source.ReadToken(true)) return 0;
  return content_.source.EndFlag() ? -2 : -1;
}

int DataFree::CursorNumber(double& value, const char* what) {
  const int code = CursorField();
  if (code != 0) return code;
  int kind = CellTokenizer(&options.date_form, false);
  if (content_.source.LastFieldCut()) kind = KindOfCutCell(kind);
  // This relies on the order of the kinds: those up to kCellMissing pass, so a missing value is
  // accepted as a number.
  if (CellKind(kind) > kCellMissing) {
    runtime::ReportError(kErrorWrongKind, what, SharedText().text);
  }
  value = CellValue();
  return 0;
}

int DataFree::NextInteger(std::int64_t& value) {
  const int code = CursorField();
  if (code != 0) return code;
  const int kind = CellTokenizer(&options.date_form, false);
  // Stricter than CursorNumber: a missing value is an error here, and so is a cut field even if
  // what is left reads as an integer.
  if (CellKind(kind) != kCellInteger || content_.source.LastFieldCut()) {
    runtime::ReportError(kErrorWrongKind, "integer", SharedText().text);
  }
  value = static_cast<std::int64_t>(std::trunc(CellValue()));
  return 0;
}

int DataFree::NextReal(double& value) {
  // Set first, so that a nonzero code leaves the missing value behind; NextInteger leaves its
  // argument untouched instead.
  value = runtime::MissingValue();
  return CursorNumber(value, "real number");
}

int DataFree::NextPair(double& real, double& imaginary) {
  real = imaginary = runtime::MissingValue();
  const int code = CursorNumber(real, "real part");
  if (code != 0) return code;
  return CursorNumber(imaginary, "imag part");
}

int DataFree::NextName(char* name) {
  const int code = CursorField();
  if (code != 0) return code;
  TrimTextBuffer();
  CopyTextBuffer(name, 16);
  return 0;
}

int DataFree::NextText(char* text) {
  TextDataUnitSource& source = content_.source;
  // The previous hold setting is put back on both ways out.
  const bool hold = source.SetLineEndHold(false);
  int c;
  do {
    c = source.GetChar();
  } while (c == '\n' || c == runtime::kStartMarker);
  if (c == runtime::kEndOfInput || c == runtime::kNoInputNow) {
    source.SetLineEndHold(hold);
    return -2;
  }
  source.UngetChar(c);
  const bool zero = source.ReadLine(text, kSharedTextSize - 1);
  if (!zero) source.UngetChar('\n');
  source.SetLineEndHold(hold);
  return 0;
}

}  // namespace quob::datafiles

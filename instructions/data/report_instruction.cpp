// REPORT: a user report table built cell by cell at a moving cursor, formatted, tagged,
// sorted, and shown, printed to a unit or exported in a data format.
#include "instructions/data/report_instruction.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "datafiles/format_codes.h"
#include "estimation/least_squares/regression_results.h"
#include "instructions/data/replacement_scope.h"
#include "instructions/data/unit_argument.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/report_output.h"
#include "interpreter/expression/expression_typing.h"
#include "interpreter/reader/parameter_reader.h"
#include "interpreter/reader/interpreter_state.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "language/spreadreport.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"
#include "runtime/text/number_picture.h"
#include "runtime/units/required_open.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_device.h"

namespace quob::datainstr {
namespace {

// Each enumerator is the option number handed to the transform::Option calls, counted from 0 in
// this order: kACT is 0, kROW 5 and kPRE 29. Inserting or moving a name shifts all those after it.
enum ReportOption {
  kACT, kHLA, kVLA, kPIC, kWID, kROW, kCOL, kSTR, kATR, kATC, kTOR, kTOC, kWIN, kUNI, kREG, kEXT, kARR,
  kSPE, kPAR, kFIL, kSPA, kALI, kTAG, kHLI, kFOR, kBYC, kUSE, kTIT, kSUF, kPRE,
};
// Values of ACT, starting at 1. InstrREP treats a value it does not name as kModify.
enum Action { kDefine = 1, kModify, kFormat, kShow, kSort };
// Shared by ROW and COL. kInput means the position given by ATR or ATC, and Modify falls back to a
// position of its own when that option is absent. kFind is tested for rows only.
enum Choice { kInput = 1, kNew, kCurrent, kFind };

using language::SPREADREPORT;

// Flags of SPE: none, one to three stars, parentheses, brackets.
constexpr std::uint32_t kSpecialFlags[] = {0, 0, language::kFlagStar1, language::kFlagStar2, language::kFlagStar3,
                                           language::kFlagParentheses, language::kFlagBrackets};
// Flags of ALI: left, centre, right, decimal point.
constexpr std::uint32_t kAlignFlags[] = {0, language::kFlagLeft, language::kFlagCentre, language::kFlagRight,
                                         language::kFlagDecimal};

// Returns a reference to the static pointer, so ChosenReport can store the report it creates in
// it. It is null until then.
SPREADREPORT*& CurrentReport() {
  static SPREADREPORT* report = nullptr;
  return report;
}

//! What the instruction keeps of each report beside the grid, which keeps only its row.
struct Cursor {
  // Both columns count from 0, while the options and the published variables count from 1.
  std::int64_t column = 0;        //!< the current column
  std::int64_t first_column = 0;  //!< where the values of a new row begin: 1 after row labels
};
// Keyed by the report's address; a report seen for the first time gets a cursor of zeros. The
// returned reference stays valid when later entries make the map rehash.
Cursor& CursorOf(const SPREADREPORT& report) {
  static std::unordered_map<const SPREADREPORT*, Cursor> cursors;
  return cursors[&report];
}
std::int64_t& CurrentColumn(const SPREADREPORT& report) { return CursorOf(report).column; }

// A report named by USE is taken for this instruction alone and does not become the current one.
// Otherwise the current report is created on first need and kept for later instructions.
SPREADREPORT& ChosenReport() {
  if (void* used = transform::OptionObject(kUSE)) return *static_cast<SPREADREPORT*>(used);
  SPREADREPORT*& current = CurrentReport();
  if (current == nullptr) current = SPREADREPORT::Create(-2);
  return *current;
}

// The option value is the table index: 1 gives no flag, 2 one star, 5 parentheses. It must stay
// within 0 to 6, as the table is read without a check.
std::uint32_t SpecialFlags() { return kSpecialFlags[transform::OptionInteger(kSPE)]; }
std::uint32_t AlignFlag() { return transform::OptionGiven(kALI) ? kAlignFlags[transform::OptionInteger(kALI)] : 0; }
// A 1-based option as a 0-based index; -1 when not given.
constexpr std::int64_t kMostReportRows = 1048576;
constexpr std::int64_t kMostReportColumns = 16384;

// ATR=1 gives 0. An explicit 0 gives -1, the same as an option that is not given, so callers
// cannot tell the two apart.
std::int64_t ZeroBased(int option) { return transform::OptionGiven(option) ? transform::OptionInteger(option) - 1 : -1; }
void Publish(const char* name, std::int64_t value) { language::SetReservedScalar(name, value); }

// The text trimmed of trailing tabs, blanks, 0xA0 and 0xFE, at most 255 characters.
void TrimmedText(const char* text, char* out) {
  // The length is cut before the trimming, so blanks that end up last after the cut go too. The
  // buffer out must hold kReportTextSize bytes, the last one for the NUL.
  std::size_t n = std::min<std::size_t>(std::strlen(text), language::kReportTextSize - 1);
  while (n > 0) {
    // Where char is signed, 0xA0 and 0xFE would read as negative numbers and never match without
    // this cast.
    const auto c = static_cast<unsigned char>(text[n - 1]);
    if (c != '\t' && c != ' ' && c != 0xA0 && c != 0xFE) break;
    --n;
  }
  std::memcpy(out, text, n);
  out[n] = '\0';
}

//! Where values go: the cursor, the fill direction and the flags of each cell.
struct Placement {
  SPREADREPORT& report;
  std::int64_t row;
  std::int64_t column;
  std::uint32_t flags;
  // Last column of a spanning text, read only when flags holds kFlagSpan; otherwise a text ends in
  // its own column.
  std::int64_t span_end;
  bool by_columns;

  // The conditional picks the field itself: filling by columns moves down the rows, otherwise the
  // cursor moves right.
  void Advance(std::int64_t n) { (by_columns ? row : column) += n; }
  void PutValue(std::int64_t r, std::int64_t c, std::int64_t type, const void* place);
  void PutArray(const language::MATRIX* array);
};

// The type decides how the bytes at place are read, so the two must belong together. The cell is
// given by r and c, and the cursor does not move; callers use Advance for that.
void Placement::PutValue(std::int64_t r, std::int64_t c, std::int64_t type, const void* place) {
  std::uint32_t f = flags;
  const bool number = type == language::kTypeInteger || type == language::kTypeReal || type == language::kTypeComplex;
  // Without ALI the alignment follows the value: numbers go right, everything else left. The old
  // justify bits are cleared first so that only one remains.
  if (transform::OptionGiven(kALI)) f |= AlignFlag();
  else f = (f & ~language::kJustifyBits) | (number ? language::kFlagRight : language::kFlagLeft);
  switch (type) {
    case language::kTypeInteger: report.PutInteger(r, c, f, *static_cast<const std::int64_t*>(place)); return;
    case language::kTypeReal: report.PutReal(r, c, f, *static_cast<const double*>(place)); return;
    case language::kTypeComplex: {
      // Real and imaginary part go into two neighbouring columns of one row, whatever the fill
      // direction.
      const auto* pair = static_cast<const double*>(place);
      report.PutReal(r, c, f, pair[0]);
      report.PutReal(r, c + 1, f, pair[1]);
      return;
    }
    case language::kTypeLabel: {
      // A label is 16 characters padded with blanks and has no terminator. The 17th byte supplies
      // it, and the loop turns the trailing blanks into NULs.
      char label[17] = {};
      std::memcpy(label, place, 16);
      for (int k = 15; k >= 0 && label[k] == ' '; --k) label[k] = '\0';
      report.PutTextSpan(r, c, (f & language::kFlagSpan) != 0 ? span_end : c, f, label);
      return;
    }
    case language::kTypeString:
      report.PutTextSpan(r, c, (f & language::kFlagSpan) != 0 ? span_end : c, f, static_cast<const char*>(place));
      return;
    default: {  // restyle an existing cell
      // Modify comes here with kTypeVoid and a null place when the instruction has no values. The
      // cell keeps its value and gets new flags; a cell that does not exist is not created.
      language::CellRecord cell;
      if (!report.GetCell(r, c, cell)) return;
      cell.flags = f;
      report.SetCell(cell);
      return;
    }
  }
}

// Writes the array with its first element at the cursor, then moves the cursor past it in the fill
// direction. The error calls must not return, since the lines after them read the array.
void Placement::PutArray(const language::MATRIX* array) {
  if (array == nullptr) runtime::ReportError(615, 0L, 0L);
  if (array->RawData() == nullptr) runtime::ReportError(601, array->Name());
  const std::int64_t type = array->ElementType();
  const auto* data = static_cast<const char*>(array->RawData());
  const std::int64_t size = array->ElementSize();
  // Elements are addressed in bytes, so one accessor serves all element types.
  auto element = [&](std::int64_t k) { return data + k * size; };
  switch (array->Shape()) {
    case language::kShapeVector: {
      const std::int64_t n = array->ElementCount();
      for (std::int64_t k = 0; k < n; ++k)
        PutValue(by_columns ? row + k : row, by_columns ? column : column + k, type, element(k));
      Advance(n);
      return;
    }
    case language::kShapeRectangular: {
      const std::int64_t rows = array->Rows(), cols = array->Cols();
      // Storage runs down the columns: with 3 rows, element (1,2) counted from 0 lies at 1 + 2*3 =
      // 7.
      for (std::int64_t j = 0; j < cols; ++j)
        for (std::int64_t i = 0; i < rows; ++i) PutValue(row + i, column + j, type, element(i + j * rows));
      // Only the fill direction moves. A 3 by 2 array advances 3 rows when filling by columns and
      // 2 columns otherwise.
      Advance(by_columns ? rows : cols);
      return;
    }
    case language::kShapeSymmetric:
    case language::kShapePacked: {
      const std::int64_t n = array->Rows();
      // Only the lower triangle is stored, row after row: element (2,1) lies at 2*3/2 + 1 = 4.
      // Cells above the diagonal are left as they were.
      for (std::int64_t i = 0; i < n; ++i)
        for (std::int64_t j = 0; j <= i; ++j) PutValue(row + i, column + j, type, element(i * (i + 1) / 2 + j));
      Advance(n);
      return;
    }
    default: return;
  }
}

bool IsScalar(std::int64_t type) {
  return type == language::kTypeInteger || type == language::kTypeReal || type == language::kTypeComplex ||
         type == language::kTypeLabel || type == language::kTypeString;
}

// The value place of a scalar parameter: the text of a STRING, the record's words otherwise.
const void* ScalarPlace(const interp::ParameterRecord& r) {
  // A STRING without a text becomes an empty one, because PutValue passes the pointer on as a C
  // string.
  if (r.type == language::kTypeString) return r.Object() != nullptr ? r.Object() : "";
  return r.value;
}

// The texts of a VECTOR of STRING option, one callback each with its index.
template <class F>
void ForEachText(int option, F f) {
  const auto* array = static_cast<const language::MATRIX*>(transform::OptionObject(option));
  if (array == nullptr) return;
  if (array->RawData() == nullptr) runtime::ReportError(601, array->Name());
  // A one-row array that is not a vector is counted by its columns, any other by its elements.
  const std::int64_t n = array->Rows() == 1 && array->Shape() != language::kShapeVector ? array->Cols() : array->ElementCount();
  const auto* data = static_cast<const char*>(array->RawData());
  // One buffer serves all the elements, so a callback must use or copy the text before it returns.
  char text[language::kReportTextSize];
  for (std::int64_t m = 0; m < n; ++m) {
    const auto* place = data + m * array->ElementSize();
    TrimmedText(place, text);
    f(m, text);
  }
}

// Starts the report afresh: the old contents go first, then title, headers and row labels are set
// and the cursor returns to the top.
void Define(SPREADREPORT& report) {
  report.Clear();
  const char* title = transform::OptionText(kTIT);
  report.SetTitle(title != nullptr ? title : "User Report");
  if (transform::OptionObject(kHLA) != nullptr) {
    ForEachText(kHLA, [&](std::int64_t m, const char* text) {
      report.SetColumnHeader(m, static_cast<std::int64_t>(std::strlen(text)), 78, text, 8);
    });
  }
  // Row labels occupy column 0, which is why the cursor and the start of later rows move to column
  // 1.
  const bool labels = transform::OptionObject(kVLA) != nullptr;
  if (labels) ForEachText(kVLA, [&](std::int64_t m, const char* text) { report.PutText(m, 0, language::kFlagLeft, text); });
  report.SetCurrentRow(0);
  CursorOf(report) = Cursor{labels ? 1 : 0, labels ? 1 : 0};
  Publish("%REPORTCOL", 0);
  Publish("%REPORTROW", 0);
}

// The old row count is the index of the added row: a report of 3 rows grows to 4 and 3 is
// returned.
std::int64_t NewRow(SPREADREPORT& report) {
  const std::int64_t row = report.RowCount();
  report.Grow(1, 0);
  return row;
}

// Compares the texts in column 0 exactly, case included, and returns the first match at or after
// start, or -1. Number cells and missing cells are passed over.
std::int64_t FoundRow(SPREADREPORT& report, const char* text, std::int64_t start) {
  language::CellRecord cell;
  for (std::int64_t r = start; r < report.RowCount(); ++r)
    if (report.GetCell(r, 0, cell) && cell.Type() == language::kCellText && std::strcmp(cell.text, text) == 0) return r;
  return -1;
}

// Settles flags, row and column in that order, stores them as the report's cursor, then writes the
// parameters from there. The row comes first because finding or adding one can change the report,
// and the column rule depends on how the row was chosen.
void Modify(SPREADREPORT& report) {
  std::uint32_t flags = SpecialFlags();
  std::int64_t span_end = language::kReportNoSpan;
  if (transform::OptionSwitch(kSPA)) {
    flags |= language::kFlagSpan;
    // TOC=5 ends the span in column 4 counted from 0; without TOC it runs to the last column.
    span_end = transform::OptionGiven(kTOC) ? transform::OptionInteger(kTOC) - 1 : language::kReportLast;
  }
  std::int64_t row = 0;
  const std::int64_t row_choice = transform::OptionInteger(kROW);
  switch (row_choice) {
    case kFind: {
      const char* text = transform::OptionText(kSTR);
      row = FoundRow(report, text != nullptr ? text : "", 0);
      if (row < 0) {
        // A text that is not found starts a row of its own with the text as label, so a later
        // search for it finds this row.
        row = NewRow(report);
        report.PutText(row, 0, language::kFlagLeft, text != nullptr ? text : "");
      }
      break;
    }
    case kCurrent: row = report.CurrentRow(); break;
    case kInput:
      // A given ATR is used as the row; without it the case falls through and appends a row.
      if (transform::OptionGiven(kATR)) { row = transform::OptionInteger(kATR) - 1; break; }
      [[fallthrough]];
    default: row = NewRow(report); break;
  }
  std::int64_t column = 0;
  const std::int64_t col_choice = transform::OptionInteger(kCOL);
  // ATC=3 gives column 2. Without ATC, a row that was just chosen starts at first_column, while
  // staying on the current row, or asking for a new column, goes one to the right of the cursor.
  if (col_choice == kInput && transform::OptionGiven(kATC)) column = transform::OptionInteger(kATC) - 1;
  else if (col_choice == kCurrent) column = CurrentColumn(report);
  else if (col_choice == kInput && row_choice != kCurrent) column = CursorOf(report).first_column;  // a row begun
  else column = CurrentColumn(report) + 1;
  // The stored cursor is where the values begin. Placement works on its own copies of row and
  // column, so advancing it leaves the stored cursor alone.
  report.SetCurrentRow(row);
  CurrentColumn(report) = column;
  Placement place{report, row, column, flags, span_end, transform::OptionInteger(kFIL) == 2};
  const interp::ParameterBlock& block = interp::CurrentParameters();
  if (block.Count() == 0) place.PutValue(row, column, language::kTypeVoid, nullptr);
  for (std::int64_t k = 1; k <= block.Count(); ++k) {
    const interp::ParameterRecord& r = block.Record(k);
    // A record of type 0 ends the list even when Count is higher.
    if (r.type == 0) break;
    if (IsScalar(r.type)) {
      place.PutValue(place.row, place.column, r.type, ScalarPlace(r));
      place.Advance(r.type == language::kTypeComplex ? 2 : 1);  // past both parts
    } else if (interp::IsArrayType(r.type)) {
      place.PutArray(static_cast<const language::MATRIX*>(r.Object()));
    } else if (r.type == language::kTypeReport && r.Object() != nullptr) {
      // A pasted report does not move the cursor, so a value after it starts at the same cell.
      report.Paste(*static_cast<const SPREADREPORT*>(r.Object()), place.row, place.column);
    }
  }
  // These are the 1-based cell after the last value: three reals written across from column 1
  // leave place.column at 4, and %REPORTCOL reads 5.
  Publish("%REPORTROW", place.row + 1);
  Publish("%REPORTCOL", place.column + 1);
}

// Adds the last regression as one new column right of the cursor, each coefficient with its
// statistics in the rows below it. Rows are matched by label or by position, depending on ARR.
void ModifyByRegression(SPREADREPORT& report) {
  if (!estimation::LastRegressionExists()) runtime::ReportError(1401);
  const estimation::RegressionResults& last = estimation::LastRegressionRecord();
  const std::int64_t column = CurrentColumn(report) + 1;
  CurrentColumn(report) = column;
  const std::int64_t extra = transform::OptionInteger(kEXT);  // 1 STD, 2 TST, 3 BOT, 4 NEI
  // Rows taken by one coefficient: 3 with both statistics, 1 with neither, 2 with one of them.
  const std::int64_t per = extra == 3 ? 3 : extra == 4 ? 1 : 2;
  // By position this is the row of the first coefficient; by name it is where the search for
  // labels begins.
  const std::int64_t start = transform::OptionGiven(kATR) ? transform::OptionInteger(kATR) - 1 : 0;
  const bool by_name = transform::OptionInteger(kARR) == 1;
  std::int64_t next_row = start;
  for (std::int64_t j = 0; j < last.total_coefficients; ++j) {
    char label[language::kReportTextSize];
    // Labels lie 33 bytes apart. They are trimmed before the comparison in FoundRow, which would
    // otherwise fail on padding.
    TrimmedText(last.labels != nullptr ? last.labels + 33 * j : "", label);
    // By position, with start 2 and 2 rows each, the third coefficient goes to row 2 + 2*2 = 6.
    std::int64_t row = by_name ? FoundRow(report, label, start) : start + j * per;
    if (by_name && row < 0) {
      row = report.RowCount();
      report.Grow(per, 0);
      report.PutText(row, 0, language::kFlagLeft, label);
    } else if (!by_name && row >= report.RowCount()) {
      // Adds just enough rows for the whole group: row 6 with 2 rows each in a report of 5 rows
      // grows by 3, to 8. The label is written only here, so existing rows keep theirs.
      report.Grow(row + per - report.RowCount(), 0);
      report.PutText(row, 0, language::kFlagLeft, label);
    }
    constexpr std::uint32_t kBelow = language::kFlagDecimal | language::kFlagParentheses;
    report.PutReal(row, column, language::kFlagDecimal, last.coefficients[j]);
    if (extra == 1 || extra == 3) report.PutReal(row + 1, column, kBelow, last.standard_errors[j]);
    if (extra == 2) report.PutReal(row + 1, column, kBelow, last.t_statistics[j]);
    if (extra == 3) report.PutReal(row + 2, column, kBelow, last.t_statistics[j]);
    next_row = row + 1 + (extra == 1 || extra == 3 ? 1 : 0);
  }
  Publish("%REPORTCOL", column + 1);
  Publish("%REPORTROW", next_row + 1);
}

// A block option pair: start (-1 from 0) and end (kReportLast to the last), 0-based.
void Block(int first, int last, std::int64_t& a, std::int64_t& b) {
  // TOR=0 counts as not given and runs to the last row. The start may come out as -1, which
  // ForEachCell raises to 0.
  a = ZeroBased(first);
  b = transform::OptionGiven(last) && transform::OptionInteger(last) > 0 ? transform::OptionInteger(last) - 1
                                                                         : language::kReportLast;
}

// Each existing cell of the block, rows outer.
template <class F>
void ForEachCell(SPREADREPORT& report, std::int64_t r1, std::int64_t r2, std::int64_t c1, std::int64_t c2, F f) {
  r1 = std::max<std::int64_t>(r1, 0);
  c1 = std::max<std::int64_t>(c1, 0);
  // Ends past the grid are cut to its last row and column. In an empty report they become -1 and
  // the loops do not run.
  if (r2 == language::kReportLast || r2 >= report.RowCount()) r2 = report.RowCount() - 1;
  if (c2 == language::kReportLast || c2 >= report.ColumnCount()) c2 = report.ColumnCount() - 1;
  // The callback gets this copy, so a change reaches the report only through SetCell or
  // SetCellFlags.
  language::CellRecord cell;
  for (std::int64_t r = r1; r <= r2; ++r)
    for (std::int64_t c = c1; c <= c2; ++c)
      if (report.GetCell(r, c, cell) && cell.Type() != language::kCellNone) f(cell);
}

// Works on the block from ATR, ATC to TOR, TOC: tags the extreme cell, then sets pictures and
// widths, affixes, alignment and special flags. With TAG the special flags go to the tagged cell
// alone.
void Format(SPREADREPORT& report) {
  std::int64_t r1, r2, c1, c2;
  Block(kATR, kTOR, r1, r2);
  Block(kATC, kTOC, c1, c2);
  const char* prefix = transform::OptionText(kPRE);
  const char* suffix = transform::OptionText(kSUF);
  std::uint32_t flags = SpecialFlags();
  if (prefix != nullptr) flags |= language::kFlagPrefix;
  if (suffix != nullptr) flags |= language::kFlagSuffix;
  const bool tag = transform::OptionGiven(kTAG);
  if (tag) {
    std::int64_t row = -1, column = -1;
    report.FindExtreme(r1, r2, c1, c2, transform::OptionInteger(kTAG) == 1, row, column);
    if (row >= 0) {
      language::CellRecord cell;
      if (report.GetCell(row, column, cell)) {
        // The tagged cell's flags are replaced as a whole, not merged with the old ones.
        cell.flags = flags | (transform::OptionGiven(kALI) ? AlignFlag() : language::kFlagLeft);
        report.SetCell(cell);
      }
    }
    // No number in the block: nothing is tagged and both variables read 0.
    Publish("%REPORTTAGROW", row + 1);
    Publish("%REPORTTAGCOL", column + 1);
  }
  const std::int64_t width = transform::OptionGiven(kWID) ? transform::OptionInteger(kWID) : 0;
  if (const char* mask = transform::OptionText(kPIC)) {
    char picture[language::kReportPictureSize];
    int total = 0, decimals = 0;
    // A mask that converts sets the picture, and WID is then only a minimum width. If it does not
    // convert, WID alone drives the automatic format, as it does without PIC.
    if (runtime::PictureFromMask(picture, mask, &total, &decimals)) {
      report.SetFormat(r1, r2, c1, c2, picture);
      if (width > 0) report.SetMinColumnWidth(c1, c2, width);
    } else if (width > 0) {
      report.AutoFormatRange(r1, r2, c1, c2, static_cast<int>(width));
    }
  } else if (width > 0) {
    report.AutoFormatRange(r1, r2, c1, c2, static_cast<int>(width));
  }
  if (prefix != nullptr || suffix != nullptr)
    report.SetAffixes(r1, r2, c1, c2, prefix != nullptr ? prefix : "", suffix != nullptr ? suffix : "");
  if (transform::OptionGiven(kALI)) {
    // Alignment covers the whole block even when TAG is given.
    const std::uint32_t align = AlignFlag();
    ForEachCell(report, r1, r2, c1, c2, [&](language::CellRecord& cell) {
      report.SetCellFlags(cell.row, cell.column, (cell.flags & ~language::kJustifyBits) | align);
    });
  }
  // Old special bits are cleared before the new ones are set, so two stars replace one star
  // instead of joining it. With no flags asked for, the cells keep what they have.
  if (flags != 0 && !tag) {
    ForEachCell(report, r1, r2, c1, c2, [&](language::CellRecord& cell) {
      report.SetCellFlags(cell.row, cell.column, (cell.flags & ~language::kSpecialBits) | flags);
    });
  }
}

// Widths are fitted first, as each output below uses the same report. WIN comes before FOR, and
// FOR before UNI; with none of them the report goes to the default output.
void Show(SPREADREPORT& report) {
  report.FitColumnWidth(language::kReportAllColumns);
  if (const char* window = transform::OptionText(kWIN)) return transform::OutputReport(&report, window);
  if (transform::OptionGiven(kFOR)) {
    const int code = datafiles::FormatCodeFromKeyword(transform::OptionText(kFOR), datafiles::kFormatFree);
    runtime::UNIT* unit = UnitArgument(kUNI, "COPY");
    runtime::OpenUnitOrFail(unit, runtime::kModeWrite | runtime::kModeCreate | runtime::kModeReplace | runtime::kModeBinary,
                            code);
    // Must follow the open and enclose the export: an exception from Export drops the new file,
    // and Commit puts it in place only after Export has returned.
    ReplacementScope replacement(unit);
    bool status = false;
    report.Export(status, code, unit);
    replacement.Commit();
    return;
  }
  if (transform::OptionGiven(kUNI)) {
    runtime::UNIT* unit = UnitArgument(kUNI, "OUTPUT");
    runtime::OpenUnitOrFail(unit, runtime::kModeWrite | runtime::kModeCreate, datafiles::kFormatFree);
    report.Print(unit);
    return;
  }
  transform::OutputReport(&report, nullptr);
}

void Sort(SPREADREPORT& report) {
  const std::int64_t first = std::max<std::int64_t>(ZeroBased(kATR), 0);
  const std::int64_t to = transform::OptionGiven(kTOR) ? transform::OptionInteger(kTOR) : 0;
  // TOR missing, 0 or beyond the row count means sorting to the last row. BYC counts columns from
  // 1 and is lowered by one below.
  const std::int64_t end = to <= 0 || to > report.RowCount() ? language::kReportLast : to;
  report.SortRows(transform::OptionInteger(kBYC) - 1, first, end);
}

}  // namespace

void InstrREP() {
  // Row and column positions are checked before any work, at most a worksheet's size.
  for (const int k : {kATR, kTOR})
    if (transform::OptionGiven(k)) transform::OptionCount(k, 0, kMostReportRows);
  for (const int k : {kATC, kTOC})
    if (transform::OptionGiven(k)) transform::OptionCount(k, 0, kMostReportColumns);
  // Chosen only after the positions were checked, because this call may create the current report.
  SPREADREPORT& report = ChosenReport();
  switch (transform::OptionInteger(kACT)) {
    case kDefine: return Define(report);
    case kFormat: return Format(report);
    case kShow: return Show(report);
    case kSort: return Sort(report);
    default:
      // REG matters only for this action; it takes the values from the last regression instead of
      // the parameters.
      if (transform::OptionSwitch(kREG)) return ModifyByRegression(report);
      return Modify(report);
  }
}

}  // namespace quob::datainstr

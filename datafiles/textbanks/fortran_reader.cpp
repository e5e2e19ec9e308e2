// Reading fixed-width fields under a format: X and "/" move within and between lines, BZ
// turns inner and trailing blanks into zeros, a field without a point has the item's
// implied decimals.
#include "datafiles/textbanks/fortran_reader.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "datafiles/shared_text.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::datafiles {

namespace {

constexpr int kErrorWrongKind = 1840;

bool EndCode(int c) { return c == runtime::kEndOfInput || c == runtime::kNoInputNow; }

// Hands the next characters of the line, up to n of them, to use: start markers do not
// count, and the line's end (left to be read again) or the input's end stops early.
template <class Use>
void TakeColumns(TextDataUnitSource& source, std::int32_t n, Use use) {
  // A start marker takes back its step of the count, so a field of width 8 still gets eight real
  // characters.
  for (std::int32_t i = 0; i < n; ++i) {
    const int c = source.GetChar();
    if (c == runtime::kStartMarker) {
      --i;
      continue;
    }
    if (c == '\n') {
      // With the line end put back, further fields on a short line come out empty instead of
      // running into the next line, and SkipLine still finds the end of this one.
      source.UngetChar(c);
      return;
    }
    if (EndCode(c)) return;
    use(c);
  }
}

}  // namespace

//! The reader's side of the items between data items.
class DataFortran::Walk final : public FortranActions {
 public:
  explicit Walk(TextDataUnitSource& source) : source_(source) {}
  void EndRecord() override { source_.SkipLine(false); }
  void Slash() override {
    if (!SharedText().reuse_token) source_.SkipLine(false);
  }
  void Skip(std::int32_t positions) override {
    TakeColumns(source_, positions, [](int) {});
  }
  void Literal(const std::string&) override {}

 private:
  TextDataUnitSource& source_;
};

DataFortran::DataFortran() { source_.SetUnit(nullptr); }

void DataFortran::SetQuery(const char* text) { format_.Parse(text); }

void DataFortran::SetUnit(runtime::UNIT* unit) {
  EBaseRead::SetUnit(unit);
  source_.SetUnit(unit);
}

bool DataFortran::Open() {
  // A limit of -1, used when there is no target, means unknown. NextCell applies only limits above
  // 0, so a row of unknown length runs on until the input ends.
  const std::int64_t n = target != nullptr ? target->EntryCount() : -1;
  const std::int64_t series = target != nullptr ? target->SeriesWanted() : -1;
  options.value_count = n;
  const bool columns_are_series = options.orientation == kDownPage;
  rows_ = columns_are_series ? n : series;
  columns_ = columns_are_series ? series : n;
  options.dates_in_data = 0;
  options.labels_mode = 0;
  source_.SetUnit(unit_);
  source_.SetUpperCase(false);
  source_.SetContinuation(false);
  source_.SetReadOn(options.read_on != 0);
  source_.Rewind();
  format_.Rewind();
  const std::int64_t skip = options.first_row;
  for (std::int64_t i = 0; i < skip && !source_.EndFlag(); ++i) source_.SkipLine(false);
  ShiftRows(skip);
  row_ = 0;
  column_ = 0;
  return true;
}

// Unlike Open, this neither rewinds the source nor touches the cell position and the limits; only
// the format starts again.
bool DataFortran::Reload() {
  source_.SetUnit(unit_);
  source_.SetUpperCase(false);
  source_.SetContinuation(false);
  format_.Rewind();
  return true;
}

bool DataFortran::ReadToken() {
  SharedTextBuffer& shared = SharedText();
  // A field handed back is answered once more from the shared text. The format does not move, so
  // decimals_ still belongs to that field.
  if (shared.reuse_token) {
    shared.reuse_token = false;
    return true;
  }
  Walk walk(source_);
  const FortranItem* item = format_.NextDataItem(walk);
  if (item == nullptr) return false;
  decimals_ = item->decimals;
  std::string field;
  TakeColumns(source_, item->width, [&field](int c) { field.push_back(static_cast<char>(c)); });
  // An empty field alone is not the end, since short lines produce them too; the input must also
  // have ended. A last field cut short by the end still counts.
  if (field.empty() && source_.EndFlag()) {
    SetSharedText("");
    return false;
  }
  const std::size_t first = field.find_first_not_of(' ');
  field_blank_ = first == std::string::npos;
  // Under BZ the blanks from the first other character on become zeros: " 1 2 " gives " 1020", and
  // without BZ " 1 2". A field of blanks only becomes empty either way, which CellValue handles.
  if (format_.blank_mode == 1 && !field_blank_) {
    for (std::size_t i = first; i < field.size(); ++i) {
      if (field[i] == ' ') field[i] = '0';
    }
  } else {
    field.erase(field.find_last_not_of(' ') == std::string::npos ? 0 : field.find_last_not_of(' ') + 1);
  }
  SetSharedText(field.c_str());
  return true;
}

void DataFortran::NextRecord() {
  Walk walk(source_);
  // With stop set, the items after the last field are performed but the walk does not go back for
  // another record. In (2I5/), once both fields are read, the slash passes one line and the
  // SkipLine below another, so each record takes two lines.
  format_.stop = true;
  format_.NextDataItem(walk);
  format_.Rewind();
  if (!SharedText().reuse_token) source_.SkipLine(false);
}

int DataFortran::NextCell(std::int64_t& row, std::int64_t& column) {
  // The move to the next record waits until a cell beyond the row is asked for. With three
  // columns, the fourth call calls NextRecord and delivers row 1, column 0.
  if (columns_ > 0 && column_ == columns_) {
    ++row_;
    column_ = 0;
    NextRecord();
  }
  if (rows_ > 0 && row_ >= rows_) return kCellEndOfData;
  if (!ReadToken()) return kCellEndOfData;
  row = row_;
  column = column_++;
  return ClassifyToken();
}

int DataFortran::ClassifyToken() {
  const int kind = CellTokenizer(&options.date_form, false);
  const int cell = CellKind(kind);
  // Blank fields are reported as real because CellValue has a number or a missing value for them.
  if (cell == kCellBlank || cell == kCellEmpty || cell == 10) return kCellReal;
  if (IsDateKind(kind)) return kCellOther;
  if (cell == kCellText || cell == kCellOther) {
    // sscanf is content with a number at the start, so "12abc" counts as 12. Dates have to be
    // sorted out before this, or their first digits could pass for a number.
    double value = 0;
    if (std::sscanf(SharedText().text, "%lf", &value) == 1) return kCellReal;
  }
  return kind;
}

double DataFortran::CellValue() {
  // A D exponent ("1.5D+02") reads as an E one.
  char text[kSharedTextSize];
  std::snprintf(text, sizeof text, "%s", SharedText().text);
  for (char* p = text; *p != '\0'; ++p) {
    // Only a D after a digit or a point is an exponent, so letters in other text stay as they are.
    // The test against text keeps p[-1] inside the buffer.
    if ((*p == 'D' || *p == 'd') && p != text && (std::isdigit(static_cast<unsigned char>(p[-1])) != 0 || p[-1] == '.')) *p = 'E';
  }
  double value = 0;
  if (std::sscanf(text, "%lf", &value) != 1) {
    if (options.blanks_missing != 0) return runtime::MissingValue();
    // Without the blanks option a blank field is 0, while text that is no number is missing.
    return text[strspn(text, " ")] == '\0' ? 0.0 : runtime::MissingValue();
  }
  // "1234" under F8.2 is 12.34, but "1234." keeps its own point and stays 1234.
  if (std::strchr(text, '.') == nullptr && decimals_ > 0) value *= std::pow(10.0, -decimals_);
  return value;
}

int DataFortran::CursorNumber(double& value, const char* what) {
  if (!ReadToken()) return -2;
  // The value is set only after the kind is accepted. At the end of the input it is left alone,
  // which is why NextReal and NextPair fill in missing values beforehand.
  if (CellKind(ClassifyToken()) > kCellMissing) runtime::ReportError(kErrorWrongKind, what, SharedText().text);
  value = CellValue();
  return 0;
}

int DataFortran::NextInteger(std::int64_t& value) {
  if (!ReadToken()) return -2;
  // Asks the tokenizer directly, because ClassifyToken turns blank fields into reals and the test
  // here is for the integer kind alone.
  if (CellKind(CellTokenizer(&options.date_form, false)) != kCellInteger) {
    runtime::ReportError(kErrorWrongKind, "integer", SharedText().text);
  }
  value = static_cast<std::int64_t>(std::trunc(CellValue()));
  return 0;
}

int DataFortran::NextReal(double& value) {
  value = runtime::MissingValue();
  return CursorNumber(value, "real number");
}

int DataFortran::NextPair(double& real, double& imaginary) {
  real = imaginary = runtime::MissingValue();
  const int code = CursorNumber(real, "real part");
  // If the input ends before the real part, both stay missing; if it ends before the imaginary
  // part, the real part read is kept and the code is still -2.
  if (code != 0) return code;
  return CursorNumber(imaginary, "imag part");
}

int DataFortran::NextName(char* name) {
  if (!ReadToken()) return -2;
  TrimTextBuffer();
  CopyTextBuffer(name, 16);
  return 0;
}

int DataFortran::NextText(char* text) {
  if (!ReadToken()) return -2;
  CopyTextBuffer(text, 255);
  return 0;
}

}  // namespace quob::datafiles

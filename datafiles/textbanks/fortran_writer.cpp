// Writing cells into the fields of a format: literals, blanks and line ends between them.
#include "datafiles/textbanks/fortran_writer.h"

#include <cmath>

#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"
#include "runtime/text/formatter.h"

namespace quob::datafiles {

namespace {

constexpr int kErrorItemDoesNotFit = 1823;
constexpr std::size_t kFieldSize = 512;

// The cap keeps a padded field, with its terminator, well inside kFieldSize.
int Width(const FortranItem& item) { return item.width > 255 ? 255 : item.width; }

void ReportMisfit(const FortranItem& item, const char* what) {
  const char letter[2] = {item.code, '\0'};
  runtime::ReportError(kErrorItemDoesNotFit, letter, what);
}

}  // namespace

//! The writer's side of the items between data items.
class CopyFortran::Walk final : public FortranActions {
 public:
  explicit Walk(CopyFortran& writer) : writer_(writer) {}
  // Reached when a row has more cells than the format has fields: five cells under (3F8.2) go out
  // as a line of three and a line of two.
  void EndRecord() override { writer_.WriteText("\n"); }
  void Slash() override { writer_.WriteText("\n"); }
  void Skip(std::int32_t positions) override {
    char text[kFieldSize];
    runtime::FormatString(text, sizeof text, "%*s", positions > 255 ? 255 : static_cast<int>(positions), "");
    writer_.WriteText(text);
  }
  void Literal(const std::string& text) override { writer_.WriteText(text.c_str()); }

 private:
  CopyFortran& writer_;
};

void CopyFortran::AddComment(const char* text, SeriesInfo*) {
  char line[kFieldSize];
  runtime::FormatString(line, sizeof line, "%s\n", text != nullptr ? text : "");
  WriteText(line);
}

void CopyFortran::SetFormat(const char* text) { format_.Parse(text); }

// Repeats left over from the row before are dropped, so the first cell of each row meets the first
// data item.
void CopyFortran::BeginRow(std::int64_t) { format_.Rewind(); }

void CopyFortran::EndRow(std::int64_t) { WriteText("\n"); }

// The walk writes literals, blanks and line ends as it passes them. It must therefore run exactly
// once per cell, and before the cell's own text is written.
const FortranItem& CopyFortran::NextItem() {
  Walk walk(*this);
  return *format_.NextDataItem(walk);  // a compiled format always has a data item
}

void CopyFortran::TextCell(std::int64_t, std::int64_t, const char* text) {
  const FortranItem& item = NextItem();
  if (item.code != 'A') ReportMisfit(item, "STRING");
  char field[kFieldSize];
  // The width pads and the precision cuts: under A5, "ab" becomes "ab   " and "abcdefg" becomes
  // "abcde".
  runtime::FormatString(field, sizeof field, "%-*.*s", Width(item), Width(item), text != nullptr ? text : "");
  WriteText(field);
}

void CopyFortran::DateCell(std::int64_t, std::int64_t, const char* text) {
  const FortranItem& item = NextItem();
  if (item.code != 'A') ReportMisfit(item, "DATE");
  char field[kFieldSize];
  runtime::FormatString(field, sizeof field, "%-*.*s", Width(item), Width(item), text != nullptr ? text : "");
  WriteText(field);
}

void CopyFortran::NumberCell(std::int64_t, std::int64_t, double value, const char*) {
  const FortranItem& item = NextItem();
  char field[kFieldSize];
  // Missing values are dealt with first, so that none reaches the conversion to long below. Under
  // an A item they fall through to the error like other numbers.
  if (!runtime::IsValidValue(value) && item.code != 'A') {
    runtime::FormatString(field, sizeof field, "%^*s", Width(item), "NA");
  } else if (item.code == 'I') {
    runtime::FormatString(field, sizeof field, "%*ld", Width(item), static_cast<long>(std::trunc(value)));
  } else if (item.code == 'F' || item.code == 'G' || item.code == 'E' || item.code == 'D') {
    char form[32];
    const char* kind = item.code == 'F' ? "lf" : item.code == 'G' ? "lg" : "le";
    // The format string is itself built from the item: F8.2 gives "%8.2lf" and E12.4 gives
    // "%12.4le". D items share the form of E, so their exponent is written with an e.
    runtime::FormatString(form, sizeof form, "%%%d.%d%s", Width(item), static_cast<int>(item.decimals), kind);
    runtime::FormatString(field, sizeof field, form, value);
  } else {
    // Relies on ReportMisfit not returning, since field has not been filled on this branch.
    ReportMisfit(item, "REAL");
  }
  WriteText(field);
}

void CopyFortran::IntegerCell(std::int64_t row, std::int64_t column, std::int64_t value) {
  // Goes through the number path so that the item decides the look: 7 is "    7" under I5 and "
  // 7.00" under F8.2.
  NumberCell(row, column, static_cast<double>(value), nullptr);
}

void CopyFortran::MissingCell(std::int64_t, std::int64_t) {
  const FortranItem& item = NextItem();
  // Tested after the item is taken, so the literals and blanks in front of the field are already
  // written when the error is reported.
  if (item.code == 'A') ReportMisfit(item, "REAL");
  char field[kFieldSize];
  runtime::FormatString(field, sizeof field, "%^*s", Width(item), "NA");
  WriteText(field);
}

}  // namespace quob::datafiles

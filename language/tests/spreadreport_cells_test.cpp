// SPREADREPORT grid: growth, cell storage and rewrites, display texts, row moves,
// copies and the REPORT value hook.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "language/language_hooks.h"
#include "language/language_reset.h"
#include "language/predefined_types.h"
#include "language/spreadreport.h"
#include "language/type_table.h"
#include "language/variable_factory.h"

namespace quob::language {
namespace {

// Exercises the in-memory report grid: how cells are stored, rewritten, shown, moved, copied and
// cleared. Tests write cells by zero-based row and column, then read back either the raw record
// with GetCell or the rendered text and its layout with CellText. Permanent reports are released
// with DeleteObject, mostly through ReportPtr, while a temporary one belongs to its memory level.
// The hook test changes global language state, so it resets that state first and the hooks last.
struct ReportDeleter {
  void operator()(SPREADREPORT* r) const { DeleteObject(r); }
};
using ReportPtr = std::unique_ptr<SPREADREPORT, ReportDeleter>;

ReportPtr NewReport(bool compact = false) { return ReportPtr(SPREADREPORT::Create(runtime::kPermanentKind, compact)); }

// Drops CellText's return value, which tells primary from secondary cells; tests that care about
// it call CellText themselves.
std::string Shown(const SPREADREPORT& r, std::int64_t row, std::int64_t column) {
  CellDisplay d;
  r.CellText(row, column, d);
  return d.text;
}

TEST(SpreadReportGrid, TextCellGrowsGridWithDefaultColumnStyles) {
  ReportPtr r = NewReport();
  // The counts are one more than the highest index written: row 5 gives 6 rows, column 3 gives 4
  // columns.
  r->PutText(5, 3, 0, "abc");
  EXPECT_EQ(r->RowCount(), 6);
  EXPECT_EQ(r->ColumnCount(), 4);
  EXPECT_EQ(r->UsedRows(), 6);
  EXPECT_EQ(r->UsedColumns(), 4);
  // Columns 0 to 2 never received a cell, yet growing the grid gave them the same default style as
  // column 3.
  for (std::int64_t c = 0; c < 4; ++c) {
    StyleRecord s;
    ASSERT_TRUE(r->GetColumnStyle(c, s)) << c;
    EXPECT_EQ(s.width, -1);
    EXPECT_EQ(s.typical, 'N');
    EXPECT_EQ(s.flags, kFlagCentre);
    EXPECT_EQ(s.display_width, -1);
  }
  CellRecord cell;
  ASSERT_TRUE(r->GetCell(5, 3, cell));
  EXPECT_EQ(cell.Type(), kCellText);
  EXPECT_EQ(cell.span_end, 3);
  EXPECT_STREQ(cell.text, "abc");
  // Absent cells and reads outside the grid answer the placeholder.
  EXPECT_FALSE(r->GetCell(0, 0, cell));
  // The failed read overwrites the record, which held "abc" just before, so a caller sees no stale
  // cell.
  EXPECT_EQ(cell.Type(), kCellNone);
  EXPECT_EQ(cell.span_end, kReportNoSpan);
  EXPECT_FALSE(r->GetCell(100, -4, cell));
  EXPECT_EQ(r->CellIndex(7, 0), -1);
}

TEST(SpreadReportGrid, RewritesReuseTheSlotOnlyWhenTheRecordFits) {
  ReportPtr r = NewReport();
  r->PutText(0, 1, 0, "abcdef");
  // The index is the cell's offset in its row's storage; CellAtOffset takes the same number
  // further down.
  const std::int64_t first = r->CellIndex(0, 1);
  const std::int64_t bytes = r->RowStorageBytes(0);
  // "xy" fits the record made for "abcdef", so offset and row storage stay the same.
  r->PutText(0, 1, 0, "xy");
  EXPECT_EQ(r->CellIndex(0, 1), first);
  EXPECT_EQ(r->RowStorageBytes(0), bytes);
  EXPECT_EQ(Shown(*r, 0, 1), "xy");
  // This text does not fit, so a new record is made further on in the row. The old one stays at
  // its offset marked kCellDead, and code that goes through a row by offset will meet it.
  r->PutText(0, 1, 0, "a much longer text");
  const std::int64_t moved = r->CellIndex(0, 1);
  EXPECT_GT(moved, first);
  CellRecord old;
  ASSERT_TRUE(r->CellAtOffset(0, first, old));
  EXPECT_EQ(old.Type(), kCellDead);
  EXPECT_EQ(Shown(*r, 0, 1), "a much longer text");
}

TEST(SpreadReportGrid, RealRewrittenWithoutPictureKeepsTheOldPicture) {
  ReportPtr r = NewReport();
  r->PutReal(0, 0, 0, 1.0);
  r->SetCellPicture(0, 0, "%8.3lf");
  // PutReal takes no picture, so rewriting a real cell must leave the one already attached. 2.5
  // through "%8.3lf" gives "2.500" padded to eight characters.
  r->PutReal(0, 0, 0, 2.5);
  char picture[kReportPictureSize];
  ASSERT_TRUE(r->CellFormatText(0, 0, picture));
  EXPECT_STREQ(picture, "%8.3lf");
  EXPECT_EQ(Shown(*r, 0, 0), "   2.500");
  // A new cell starts without a picture whatever the record held.
  CellRecord cell;
  cell.type_word = kCellReal;
  cell.row = 1;
  cell.format = 0;
  cell.value.real = 1;
  r->SetCell(cell);
  // -1 names no picture, so FormatText answers false; CellFormatText instead falls back to "%lf"
  // for the real cell.
  EXPECT_FALSE(r->FormatText(-1, picture));
  r->CellFormatText(1, 0, picture);
  EXPECT_STREQ(picture, "%lf");
}

TEST(SpreadReportGrid, CellTextDecorationsAndJustification) {
  ReportPtr r = NewReport();
  // Parentheses go around the padded number and the stars follow them: "%6.2lf" gives "  3.14",
  // which becomes "(  3.14)**".
  r->PutReal(0, 0, kFlagParentheses | kFlagStar2, 3.14159);
  r->SetCellPicture(0, 0, "%6.2lf");
  // Star flags add up: one and three make the four stars of "[-42]****".
  r->PutInteger(1, 0, kFlagBrackets | kFlagStar1 | kFlagStar3 | kFlagRight, -42);
  r->PutText(2, 0, kFlagDecimal, "name");
  r->SetAffixes(2, 2, 0, 0, "<", ">");
  r->PutReal(3, 0, kFlagDecimal, 0.5);
  // SetColumnStyle takes a whole record, so the current style is read first and only the decimal
  // width is changed.
  StyleRecord style;
  r->GetColumnStyle(0, style);
  style.decimal_width = 4;
  r->SetColumnStyle(0, style);
  // The secondary flag makes CellText return false, but the text is still filled in.
  r->PutInteger(4, 0, kFlagSecondary | kFlagLeft, 0);

  struct Case {
    std::int64_t row;
    const char* text;
    int kind, justify;
    bool primary;
  };
  // Kinds are 0 text, 1 real, 2 integer and 3 no cell. Decimal justification gives 5 for the real
  // in row 3 but 0, as for left, for the text in row 2. Row 0, with no justify flag, gets 2, and
  // so does the absent row 5.
  const Case cases[] = {
      {0, "(  3.14)**", 1, 2, true},  {1, "[-42]****", 2, 1, true}, {2, "<name>", 0, 0, true},
      {3, "0.500000", 1, 5, true},    {4, "0", 2, 0, false},        {5, "", 3, 2, true},
  };
  for (const Case& c : cases) {
    CellDisplay d;
    EXPECT_EQ(r->CellText(c.row, 0, d), c.primary) << c.row;
    EXPECT_STREQ(d.text, c.text) << c.row;
    EXPECT_EQ(d.kind, c.kind) << c.row;
    EXPECT_EQ(d.justify, c.justify) << c.row;
  }
  CellDisplay d;
  r->CellText(3, 0, d);
  EXPECT_EQ(d.decimal_width, 4);
}

TEST(SpreadReportGrid, IntegerCellsKeepAll64Bits) {
  ReportPtr r = NewReport();
  // A double would round 9007199254740993 to ...992, so a detour through floating point anywhere
  // in storage or display would show.
  const std::int64_t big = (std::int64_t{1} << 53) + 1;  // not a double
  r->PutInteger(0, 0, 0, big);
  // INT64_MIN has no positive counterpart in 64 bits, so printing it by negating first would
  // overflow.
  r->PutInteger(1, 0, 0, INT64_MIN);
  CellRecord cell;
  r->GetCell(0, 0, cell);
  EXPECT_EQ(cell.value.integer, big);
  EXPECT_EQ(CellInteger(cell), big);
  EXPECT_EQ(Shown(*r, 0, 0), "9007199254740993");
  EXPECT_STREQ(CellRecordText(cell), "9007199254740993");
  EXPECT_EQ(Shown(*r, 1, 0), "-9223372036854775808");
}

TEST(SpreadReportGrid, TextsAreBoundedTo255Characters) {
  ReportPtr r = NewReport();
  const std::string long_text(1000, 'x');
  r->PutText(0, 0, 0, long_text.c_str());
  r->PutFormattedText(1, 0, 0, 0, "%s", long_text.c_str());
  r->PutText(2, 0, kFlagPrefix | kFlagSuffix | kFlagStar3, "");
  // Each affix is cut to nine characters: "0123456789abc" becomes "012345678". Affixes and text
  // together would pass 255 characters, yet the shown text stops there.
  r->SetAffixes(0, 0, 0, 0, "0123456789abc", "zyxwvutsrqp");
  EXPECT_EQ(Shown(*r, 1, 0), std::string(255, 'x'));
  const std::string shown = Shown(*r, 0, 0);
  EXPECT_EQ(shown.size(), 255u);
  EXPECT_EQ(shown.substr(0, 10), "012345678x");
  CellRecord cell;
  r->GetCell(0, 0, cell);
  EXPECT_STREQ(cell.prefix, "012345678");
  EXPECT_STREQ(cell.suffix, "zyxwvutsr");
  EXPECT_EQ(Shown(*r, 2, 0), "");  // no decorations on an empty text
}

TEST(SpreadReportGrid, CellNumbersByType) {
  CellRecord text;
  text.type_word = kCellText;
  std::strcpy(text.text, "17 apples");
  CellRecord real;
  real.type_word = kCellReal;
  real.value.real = -2.9;
  CellRecord empty;
  // A text cell counts as the number it starts with, so "17 apples" is 17.
  EXPECT_EQ(CellNumber(text), 17.0);
  // Conversion truncates towards zero: -2.9 gives -2, not -3.
  EXPECT_EQ(CellInteger(real), -2);
  EXPECT_EQ(CellInteger(empty), 0);
  // The missing value is unequal even to itself, so an equality test cannot detect it. CellInteger
  // maps the same empty cell to 0.
  EXPECT_FALSE(CellNumber(empty) == CellNumber(empty));  // missing
  real.value.real = 1e300;
  // 1e300 is outside the 64-bit range, where a plain cast is undefined; the result is held at the
  // limit instead.
  EXPECT_EQ(CellInteger(real), INT64_MAX);
}

TEST(SpreadReportGrid, CurrentRowMarkerAndReaderTokens) {
  ReportPtr r = NewReport();
  r->SetCurrentRow(4);
  // The marker stands for the current row, here 4, so the grid grows to five rows.
  r->PutReal(kReportCurrentRow, 1, 0, 2.0);
  EXPECT_EQ(r->RowCount(), 5);
  // A kCellNone token drops its text but still stores a short record, so GetCell finds the cell
  // instead of reporting it absent.
  r->PutCellFromBuffer(0, 0, 0, kCellNone, "ignored");
  r->PutCellFromBuffer(0, 1, 0, kCellText, "token");
  CellRecord::Value v;
  v.real = 1.25;
  r->PutBufferedToken(0, 2, 0, kCellReal, v, "1.25");
  CellRecord cell;
  ASSERT_TRUE(r->GetCell(0, 0, cell));
  EXPECT_EQ(cell.length, kCellShortLength);
  EXPECT_EQ(Shown(*r, 0, 1), "token");
  // Neither the token text "1.25" nor this one-decimal picture reaches the display.
  r->SetCellPicture(0, 2, "%4.1lf");
  EXPECT_EQ(Shown(*r, 0, 2), "1.250000");  // a real with its text is shown with six decimals
}

TEST(SpreadReportGrid, LockedReportsAreAlwaysCompact) {
  // The locked kind overrides the false passed for compact.
  SPREADREPORT* locked = SPREADREPORT::Create(runtime::kLockedKind, false);
  EXPECT_TRUE(locked->IsCompact());
  DeleteObject(locked);
  EXPECT_FALSE(NewReport(false)->IsCompact());
}

TEST(SpreadReportGrid, MoveRowsBothWays) {
  ReportPtr r = NewReport();
  for (int i = 0; i < 4; ++i) r->PutInteger(i, 0, 0, 10 + i);
  // Column 0 holds integers, and a real picture on such a cell does not change its display: row 2
  // still shows "12".
  r->SetCellPicture(2, 0, "%5.1lf");
  r->PutReal(2, 1, 0, 1.5);
  r->SetCellPicture(2, 1, "%5.1lf");
  // Rows from 1 on move down by two, so 1, 2 and 3 land in 3, 4 and 5. Rows 1 and 2 keep their old
  // cells instead of being blanked, which repeats "11" and "12".
  r->MoveRows(1, 2);
  EXPECT_EQ(r->RowCount(), 6);
  const char* expected[] = {"10", "11", "12", "11", "12", "13"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Shown(*r, i, 0), expected[i]) << i;
  EXPECT_EQ(Shown(*r, 4, 1), "  1.5");  // the picture moved with the cell
  // Rows 3 to 5 move up to 1 to 3. The vacated rows 4 and 5 keep "12" and "13", and the row count
  // does not shrink.
  r->MoveRows(3, -2);
  EXPECT_EQ(r->RowCount(), 6);
  const char* after[] = {"10", "11", "12", "13", "12", "13"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Shown(*r, i, 0), after[i]) << i;
}

TEST(SpreadReportGrid, ReverseShiftPasteAndCopy) {
  ReportPtr r = NewReport();
  for (int i = 0; i < 3; ++i) r->PutInteger(i, 0, 0, i);
  // Both ends are included: values 0, 1, 2 become 2, 1, 0.
  r->ReverseRows(0, 2);
  EXPECT_EQ(Shown(*r, 0, 0), "2");
  EXPECT_EQ(Shown(*r, 2, 0), "0");
  r->PutText(0, 1, kFlagSpan, "span");
  // Columns 0 to 2 of row 0 each move one to the right, reaching column 3.
  r->ShiftRowRight(0, 0, 2);
  EXPECT_EQ(Shown(*r, 0, 0), "2");  // the first column keeps its cell
  EXPECT_EQ(Shown(*r, 0, 1), "2");
  EXPECT_EQ(Shown(*r, 0, 2), "span");
  CellRecord cell;
  EXPECT_TRUE(r->GetCell(0, 3, cell));  // column 2 was absent: an empty placeholder now
  EXPECT_EQ(cell.Type(), kCellNone);

  ReportPtr source = NewReport();
  source->PutReal(0, 0, 0, 3.25);
  source->SetCellPicture(0, 0, "%6.3lf");
  source->PutTextSpan(0, 1, 2, kFlagSpan, "t");
  ReportPtr target = NewReport();
  // Source row 0, column 0 lands at row 2, column 1. The span end is shifted as well, from 2 to 3,
  // and the picture comes along.
  EXPECT_TRUE(target->Paste(*source, 2, 1));
  EXPECT_EQ(Shown(*target, 2, 1), " 3.250");
  target->GetCell(2, 2, cell);
  EXPECT_EQ(cell.span_end, 3);

  // The copy has its own cells and pictures, so neither the rewrite nor the Clear below reaches
  // it.
  ReportPtr copy(SPREADREPORT::CreateCopy(runtime::kPermanentKind, *target));
  target->PutReal(2, 1, 0, 9.0);
  target->Clear();
  EXPECT_EQ(target->RowCount(), 0);
  EXPECT_EQ(Shown(*copy, 2, 1), " 3.250");
  EXPECT_EQ(copy->RowCount(), 3);
  target->PutText(0, 0, 0, "again");
  EXPECT_EQ(Shown(*target, 0, 0), "again");
  StyleRecord style;
  ASSERT_TRUE(target->GetColumnStyle(0, style));
  EXPECT_EQ(style.width, -1);
}

TEST(SpreadReportGrid, ReportVariablesAreMadeThroughTheHook) {
  ResetLanguageState();
  InstallReportValueHooks();
  const std::int64_t type = GetTypeTable().Intern(kCatBasic, kTypeReport, 0);
  auto* report = static_cast<SPREADREPORT*>(CreateVariable(type, runtime::kPermanentKind));
  ASSERT_NE(report, nullptr);
  report->PutText(1, 1, 0, "held");
  EXPECT_EQ(Shown(*report, 1, 1), "held");
  EXPECT_TRUE(report->IsPermanent());
  // No ReportPtr holds this report, so it is deleted by hand, before the hooks are reset.
  DeleteObject(report);
  ResetLanguageHooks();
}

TEST(SpreadReportGrid, TemporaryReportLivesOnItsLevel) {
  runtime::PushTemp();
  // Kind 0 places the report on the level pushed above. Popping that level ends its life, so there
  // is no DeleteObject, and it must not be read after the pop.
  SPREADREPORT* temp = SPREADREPORT::Create(0, true);
  EXPECT_TRUE(temp->IsTemporary());
  for (int i = 0; i < 300; ++i) temp->PutInteger(i, i % 7, 0, i);
  EXPECT_EQ(Shown(*temp, 299, 299 % 7), "299");
  runtime::MemPopTemp();
}

}  // namespace
}  // namespace quob::language

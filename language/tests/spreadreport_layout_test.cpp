// SPREADREPORT columns and blocks: width fitting, automatic pictures, block
// setters, sorting, searches and the symmetric table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "language/spreadreport.h"
#include "runtime/missing_value.h"

namespace quob::language {
namespace {

// Checks the operations that work on whole columns and blocks: fitting widths, choosing pictures,
// sorting, searching, replacing flags and laying out a symmetric table. Blocks are given as first
// and last row, then first and last column, with -1 and kReportLast for an open start and end. The
// tests read results from the column styles, the cell records or the shown text. Widths are in
// characters, and a width of -1 means that none has been set.
struct ReportDeleter {
  void operator()(SPREADREPORT* r) const { DeleteObject(r); }
};
using ReportPtr = std::unique_ptr<SPREADREPORT, ReportDeleter>;

ReportPtr NewReport() { return ReportPtr(SPREADREPORT::Create(runtime::kPermanentKind, false)); }

std::string Shown(const SPREADREPORT& r, std::int64_t row, std::int64_t column) {
  CellDisplay d;
  r.CellText(row, column, d);
  return d.text;
}

TEST(SpreadReportLayout, FitColumnWidthTakesTheWidestCell) {
  ReportPtr r = NewReport();
  r->PutText(0, 0, 0, "ab");
  r->PutText(1, 0, 0, "abcdef");
  r->PutInteger(2, 0, 0, -120);
  r->PutText(3, 0, kFlagSpan, "a spanning text that does not count");
  // "abcdef" sets the width at 6, ahead of the four characters of "-120". One spanning text
  // counted by mistake would widen the column far beyond that.
  r->FitColumnWidth(0);
  StyleRecord s;
  r->GetColumnStyle(0, s);
  EXPECT_EQ(s.width, 6);
  EXPECT_EQ(s.typical, 'N');

  // Numbers: typical "0"; decimal-aligned reals split into integer and decimal parts.
  r->PutInteger(0, 1, 0, -1234567);
  r->PutReal(0, 2, kFlagDecimal, 12.5);
  r->PutReal(1, 2, kFlagDecimal, 1.125);
  // Rows 0 to 1 of column 2 get the picture, which must be there before fitting because widths are
  // taken from the shown text.
  r->SetFormat(0, 1, 2, 2, "%.3lf");
  r->FitColumns(1, kReportLast);
  r->GetColumnStyle(1, s);
  EXPECT_EQ(s.width, 8);
  EXPECT_EQ(s.typical, '0');
  r->GetColumnStyle(2, s);
  EXPECT_EQ(s.width, 6);  // "12.500"
  // The decimal part includes the point: ".500" is 4 and "12" is 2, together 6.
  EXPECT_EQ(s.decimal_width, 4);
  EXPECT_EQ(s.integer_width, 2);
}

TEST(SpreadReportLayout, AutoFormatPictures) {
  struct Case {
    std::initializer_list<double> values;
    int limit;
    const char* picture;
  };
  // Integer digits plus sign, the point and the decimals the values need, within the limit.
  const Case cases[] = {
      {{1234.5, -0.25}, 12, "%8.2lf"},
      {{123456.0}, 3, "%3lg"},
      {{1.0 / 3.0}, 6, "%6.4lf"},
      {{0.5, 2.0}, 10, "%3.1lf"},
  };
  for (const Case& c : cases) {
    ReportPtr r = NewReport();
    int row = 0;
    for (double v : c.values) r->PutReal(row++, 0, 0, v);
    // The text shares the column but has no effect on the picture chosen for the numbers.
    r->PutText(row, 0, 0, "text");
    r->AutoFormatRange(-1, kReportLast, 0, 0, c.limit);
    char picture[kReportPictureSize];
    r->CellFormatText(0, 0, picture);
    EXPECT_STREQ(picture, c.picture) << c.limit;
    StyleRecord s;
    r->GetColumnStyle(0, s);
    // Skips the '%' and reads the picture's width, 8 for "%8.2lf"; the column must be at least
    // that wide.
    EXPECT_GE(s.width, std::atoi(c.picture + 1));
  }
  ReportPtr r = NewReport();
  r->PutReal(0, 0, 0, 2.5);
  r->PutReal(0, 1, 0, 100.125);
  // Each column gets its own picture. With a shared one, 2.5 would show the three decimals that
  // 100.125 needs.
  r->AutoFormatColumns(0, kReportLast, 10);
  EXPECT_EQ(Shown(*r, 0, 0), "2.5");
  EXPECT_EQ(Shown(*r, 0, 1), "100.125");
}

TEST(SpreadReportLayout, SortRowsPutsMissingFirst) {
  ReportPtr r = NewReport();
  r->PutReal(0, 1, 0, 3.0);
  r->PutReal(1, 1, 0, runtime::MissingValue());
  r->PutText(2, 1, 0, "text");
  r->PutReal(3, 1, 0, 1.0);
  // Column 0 records where each row started, so the order after sorting can be read from it.
  for (int i = 0; i < 4; ++i) r->PutInteger(i, 0, 0, i);
  r->SortRows(1, -1, kReportLast);
  // The text in row 2 counts as missing, like the value in row 1. The test leaves the order of
  // these two open; then come 1.0 from row 3 and 3.0 from row 0.
  const std::string first_two = Shown(*r, 0, 0) + Shown(*r, 1, 0);
  EXPECT_TRUE(first_two == "12" || first_two == "21") << first_two;
  EXPECT_EQ(Shown(*r, 2, 0), "3");
  EXPECT_EQ(Shown(*r, 3, 0), "0");
}

TEST(SpreadReportLayout, ExtremesAndSearches) {
  ReportPtr r = NewReport();
  const double values[3][2] = {{5, -1}, {7, 7}, {-1, 2}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j) r->PutReal(i, j + 1, 0, values[i][j]);
  // A missing value is no candidate for either extreme.
  r->PutReal(0, 0, 0, runtime::MissingValue());
  std::int64_t row = -5, column = -5;
  r->FindExtreme(-1, kReportLast, -1, kReportLast, true, row, column);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(column, 1);  // the first of two equal largest values
  r->FindExtreme(-1, kReportLast, -1, kReportLast, false, row, column);
  // -1 occurs at row 0, column 2 and at row 2, column 1; the search goes row by row, so the first
  // of them wins.
  EXPECT_EQ(row, 0);
  EXPECT_EQ(column, 2);
  row = column = -5;
  r->FindExtreme(0, 2, 3, 3, true, row, column);
  EXPECT_EQ(row, -5);  // no candidate: untouched

  r->PutText(1, 0, 0, "GDP");
  r->PutInteger(2, 0, 0, 42);
  CellRecord::Value v;
  v.integer = 42;
  EXPECT_EQ(r->FindInFirstColumn(0, v, nullptr, kCellInteger), 2);
  EXPECT_EQ(r->FindInFirstColumn(0, v, "GDP", kCellText), 1);
  // The first argument is the starting row, and "GDP" in row 1 lies before it.
  EXPECT_EQ(r->FindInFirstColumn(2, v, "GDP", kCellText), -1);
  v.real = 5;
  // The 5 of row 0 is in column 1; only column 0 is compared, and it holds the missing value.
  EXPECT_FALSE(r->FirstCellEquals(0, v, nullptr, kCellReal));
}

TEST(SpreadReportLayout, BlockSettersReplaceTheirGroups) {
  ReportPtr r = NewReport();
  r->PutReal(0, 0, kFlagRight | kFlagStar1 | kFlagBox1, 1.0);
  r->PutReal(1, 0, kFlagParentheses, 2.0);
  r->SetSpecial(-1, kReportLast, -1, kReportLast, kFlagBrackets);
  r->SetJustify(0, 0, 0, 0, kFlagCentre);
  CellRecord cell;
  r->GetCell(0, 0, cell);
  // Special marks are one group, so brackets replace the star; justification is another, so centre
  // replaces right. The box flag belongs to neither and survives.
  EXPECT_EQ(cell.flags, kFlagCentre | kFlagBrackets | kFlagBox1);
  r->GetCell(1, 0, cell);
  EXPECT_EQ(cell.flags, kFlagBrackets);
  EXPECT_FALSE(r->GetCell(2, 0, cell));  // absent cells stay absent

  r->SetColumnBox(0, 1 | 4);
  StyleRecord s;
  r->GetColumnStyle(0, s);
  EXPECT_EQ(s.flags & (kFlagBox1 | kFlagBox4), kFlagBox1 | kFlagBox4);
  // A box flag on a cell is also recorded in the style of its column.
  r->PutText(0, 1, kFlagBox2, "wide");
  r->GetColumnStyle(1, s);
  EXPECT_NE(s.flags & kFlagBox2, 0u);

  r->SetMinColumnWidth(-1, kReportLast, 7);
  std::int64_t width = 0;
  char typical = 0;
  std::int32_t display = 0;
  r->ColumnWidthInfo(1, width, typical, display);
  EXPECT_EQ(width, 7);
  EXPECT_EQ(display, -1);
  // The answer is also stored: the display width was -1 before this call and is 7 after it.
  EXPECT_EQ(r->ColumnDisplayWidth(1, 0), 7);  // the grid answers the character width
  r->ColumnWidthInfo(1, width, typical, display);
  EXPECT_EQ(display, 7);
  EXPECT_EQ(r->RowStyleWidth(0), 0);

  // A header alone extends the used columns to 5, without any cell in column 4.
  r->SetColumnHeader(4, 12, 'm', "Header", kFlagRight);
  EXPECT_TRUE(r->HasHeader());
  EXPECT_EQ(r->UsedColumns(), 5);
  r->GetColumnStyle(4, s);
  EXPECT_STREQ(s.header, "Header");
  EXPECT_EQ(r->FindColumnStyle(9), -1);
}

TEST(SpreadReportLayout, SymmetricTableOfTwo) {
  ReportPtr r = NewReport();
  char labels[2 * 33] = {};
  std::strcpy(labels, "A");
  // Labels sit in fixed fields of 33 characters, so the second one starts at offset 33.
  std::strcpy(labels + 33, "B");
  // The lower triangle by rows: 4, then 2 and 9. The cell above the diagonal is derived as 2 /
  // sqrt(4 * 9), or one third, and marked secondary.
  const double packed[] = {4, 2, 9};
  r->AddSymmetricTable(labels, packed, 2);
  // Row 0 stays blank, row 1 holds the headers, rows 2 and 3 the table.
  EXPECT_EQ(Shown(*r, 1, 1), "A");
  EXPECT_EQ(Shown(*r, 1, 2), "B");
  EXPECT_EQ(Shown(*r, 2, 0), "A");
  EXPECT_EQ(Shown(*r, 3, 0), "B");
  CellRecord cell;
  r->GetCell(2, 1, cell);
  EXPECT_EQ(cell.value.real, 4);
  EXPECT_EQ(cell.flags, kFlagRight);
  r->GetCell(3, 1, cell);
  EXPECT_EQ(cell.value.real, 2);
  r->GetCell(3, 2, cell);
  EXPECT_EQ(cell.value.real, 9);
  r->GetCell(2, 2, cell);
  EXPECT_NEAR(cell.value.real, 2.0 / std::sqrt(36.0), 1e-15);
  EXPECT_EQ(cell.flags, kFlagSecondary | kFlagRight);
  CellDisplay d;
  EXPECT_FALSE(r->CellText(2, 2, d));
  EXPECT_STREQ(d.text, " 0.33333");
  EXPECT_EQ(r->CurrentRow(), 4);

  // Long labels alternate between two header rows; n = 0 only advances the row.
  ReportPtr wide = NewReport();
  char long_labels[2 * 33] = {};
  std::strcpy(long_labels, "a_rather_long_name");
  std::strcpy(long_labels + 33, "another_long_name");
  wide->AddSymmetricTable(long_labels, packed, 2);
  EXPECT_EQ(Shown(*wide, 1, 1), "a_rather_long_name");
  EXPECT_EQ(Shown(*wide, 2, 2), "another_long_name");
  // With two header rows the table starts at row 3 and ends at row 4. The current row is then 5,
  // and the empty table moves it to 6.
  EXPECT_EQ(Shown(*wide, 3, 0), "a_rather_long_name");
  wide->AddSymmetricTable(long_labels, packed, 0);
  EXPECT_EQ(wide->CurrentRow(), 6);
}

}  // namespace
}  // namespace quob::language

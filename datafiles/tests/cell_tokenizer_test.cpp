// The cell tokenizer: numbers, dates, missing codes and texts, with our own number scanner.
#include <gtest/gtest.h>

#include "datafiles/shared_text.h"
#include "datafiles/table_reader.h"
#include "runtime/missing_value.h"

namespace quob::datafiles {
namespace {

// Each case puts a text into the shared text, runs CellTokenizer, which takes its input from
// there, and checks the kind it answers and the text it leaves behind. SetSharedText must
// therefore come before every call, because the tokenizer may rewrite the text. A date form handed
// in gathers statistics over successive calls and has to be reset before the first. ScanReal is
// tested apart from this on texts passed to it directly.
struct TokenCase {
  const char* text;
  int kind;
  const char* after;  // the shared text afterwards
};

TEST(CellTokenizerTest, KindsOfCellTexts) {
  const TokenCase cases[] = {
      {"42", kCellInteger, "42"},           {"-7", kCellInteger, "-7"},
      {"1.5", kCellReal, "1.5"},            {"-2.5e-3", kCellReal, "-2.5e-3"},
      {".5", kCellReal, ".5"},              {"1.5D3", kCellReal, "1.5E3"},
      {"1990:01", kCellYearPeriod, "1990:01"}, {"1990Q2", kCellYearPeriod, "1990Q2"},
      {"1990m12", kCellYearPeriod, "1990m12"}, {"2001/12/31", kCellFullDate, "2001/12/31"},
      {"2001-12-31", kCellFullDate, "2001-12-31"}, {"2001-12/31", kCellText, "2001-12/31"},
      {"\"1990\"", kCellYear, "'1990'"},    {"'1990:2'", kCellYearPeriod, "'1990:2'"},
      {"NA", kCellMissing, "NA"},           {"#N/A", kCellMissing, "#N/A"},
      {"nan", kCellMissing, "nan"},         {".", kCellMissing, "."},
      {".x", kCellMissing, ".x"},           {"'NA'", kCellMissing, "'NA'"},
      {"''", kCellBlank, "''"},             {"1 ", kCellInteger, "1"},
      {"inf", kCellText, "inf"},            {"Infinity", kCellText, "Infinity"},
      {"0x1A", kCellText, "0x1A"},          {"3d", kCellText, "3d"},
      {"GDP", kCellText, "GDP"},            {"\"New York", kCellText, "'New York'"},
      {"99999999999", kCellReal, "99999999999"},
  };
  // The text is compared after the call because tokenizing changes it in place: 1.5D3 becomes
  // 1.5E3, double quotes become single ones, and an unclosed quote is closed.
  for (const TokenCase& c : cases) {
    SetSharedText(c.text);
    EXPECT_EQ(CellKind(CellTokenizer(nullptr, false)), c.kind) << c.text;
    EXPECT_STREQ(SharedText().text, c.after) << c.text;
  }
}

TEST(CellTokenizerTest, BlankTextsAreEmptyCells) {
  for (const char* text : {"", "   ", "\t"}) {
    SetSharedText(text);
    EXPECT_EQ(CellTokenizer(nullptr, false), kCellEmpty);
  }
}

TEST(CellTokenizerTest, DateStatisticsAreCounted) {
  EDateForm form;
  ResetDateStatistics(form);
  for (const char* text : {"1990:1", "1990:2", "1991:1"}) {
    SetSharedText(text);
    CellTokenizer(&form, true);
  }
  EXPECT_EQ(form.year.smallest, 1990);
  EXPECT_EQ(form.year.largest, 1991);
  // The first value is no change. The years 1990, 1990, 1991 change once, while the periods 1, 2,
  // 1 change twice although their largest is 2.
  EXPECT_EQ(form.year.changes, 1);
  EXPECT_EQ(form.period.largest, 2);
  EXPECT_EQ(form.period.changes, 2);
  EXPECT_EQ(form.separator, ':');
}

TEST(CellTokenizerTest, ScanRealReadsOnlyDecimalNumbers) {
  struct Case {
    const char* text;
    std::size_t used;
    double value;
  };
  // The count includes leading blanks, so "  -3" uses 4 characters. An exponent without digits is
  // left unread, as in "1e", and 0 means that no number was found.
  const Case cases[] = {{"12.5abc", 4, 12.5}, {"  -3", 4, -3}, {"1e", 1, 1}, {"1e+2x", 4, 100},
                        {"nan", 0, 0},        {"inf", 0, 0},   {"0x10", 1, 0}, {"+.", 0, 0}};
  for (const Case& c : cases) {
    double v = 0;
    EXPECT_EQ(ScanReal(c.text, &v), c.used) << c.text;
    if (c.used > 0) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
  }
  double v = 0;
  ScanReal("1e999", &v);
  EXPECT_FALSE(runtime::IsValidValue(v));
}

}  // namespace
}  // namespace quob::datafiles

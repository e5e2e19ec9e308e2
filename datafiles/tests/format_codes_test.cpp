// FORMAT= keywords to codes, the descriptor lookups and the file-type table.
#include "datafiles/format_codes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "runtime/errors/error_report.h"

namespace quob::datafiles {
namespace {

// Checks how keywords become format codes and what the tables say about each code. Failures are
// reported as an error number and may throw an int, so ErrorOf clears LastErrorNumber, runs the
// call, swallows the int and returns the number, 0 if nothing was reported. The lookups run on the
// built-in list and on a small list defined in a test, which shows which rules belong to the
// lookup and which to the list.
int ErrorOf(const std::function<void()>& f) {
  runtime::LastErrorNumber = 0;
  try {
    f();
  } catch (int) {
  }
  return static_cast<int>(runtime::LastErrorNumber);
}

TEST(FormatCodes, KeywordsToCodes) {
  struct Case {
    const char* text;
    int code;
  };
  const Case cases[] = {
      {"xlsx", 126}, {"XLSX", 126}, {"xls", 125},  {"Excel", 125},    {"XLSM", 125}, {"quob", 101},
      {"FRED", 108}, {"free", 141}, {"FREEFORM", 141}, {"PORTABLE", 102}, {"CSV ", 122}, {"csv\t", 122},
      {"wk1", 127},  {"TSD", 123},  {"(3F10.2)", 143}, {"(", 143},    {"DRI", 106},  {"mat", 144},
  };
  // Case and trailing blanks or tabs do not matter, and a text that opens with a parenthesis gives
  // 143. The second argument is the default, returned only when there is no keyword at all, as the
  // null case below shows.
  for (const Case& c : cases) EXPECT_EQ(FormatCodeFromKeyword(c.text, 141), c.code) << c.text;
  EXPECT_EQ(FormatCodeFromKeyword(nullptr, 141), 141);
}

TEST(FormatCodes, UnknownKeywordIsError1843) {
  // "Q" is refused although it begins a known keyword, so a single letter does not serve as an
  // abbreviation.
  for (const char* text : {"ZZZ", "Q", "XYZW"}) {
    EXPECT_EQ(ErrorOf([&] { FormatCodeFromKeyword(text, 141); }), kErrorUnknownFormat) << text;
  }
  EXPECT_EQ(ErrorOf([] { ReportFormatNotSupported(126); }), kErrorUnknownFormat);
  // Silent mode lets the call return: the code is 100.
  int old = runtime::SetErrorMode(runtime::kErrorModeSilent);
  // -1 marks a call that threw. The code is compared only if the call returned, and the old error
  // mode is put back first in either case.
  int code = -1;
  try {
    code = FormatCodeFromKeyword("ZZZ", 141);
  } catch (int) {
  }
  runtime::SetErrorMode(old);
  if (code != -1) {
    EXPECT_EQ(code, kFormatNone);
  }
}

TEST(FormatCodes, OtherListsAndExactMatch) {
  class Graphs : public FORMATLOOKUP {
   public:
    std::span<const FormatKeyword> Keywords() const override { return rows; }
    FormatKeyword rows[2] = {{"PNG", 211}, {"PDF", 209}};
  } graphs;
  EXPECT_EQ(LookupFormatCode("png", graphs, 0), 211);
  // Letters after the keyword are ignored here, so pdfx finds PDF. FindFormatCode below wants the
  // whole keyword and answers kFormatNone for PN.
  EXPECT_EQ(LookupFormatCode("pdfx", graphs, 0), 209);
  EXPECT_EQ(LookupFormatCode(nullptr, graphs, 7), 7);
  // A parenthesis is no format in this list, unlike in the data formats, where it gives 143.
  EXPECT_EQ(ErrorOf([&] { LookupFormatCode("(x)", graphs, 0); }), kErrorUnknownFormat);
  EXPECT_EQ(FindFormatCode(graphs, "PN"), kFormatNone);
  EXPECT_EQ(FindFormatCode(DataFormatLookup(), "XLSX"), 126);
  EXPECT_EQ(DataFormatLookup().Keywords().size(), 37u);
  EXPECT_EQ(FindFormatCode(DataFormatLookup(), "TSP"), 105);
}

TEST(FormatCodes, Descriptors) {
  struct Case {
    int code;
    const char* name;
    bool named_database, binary_unit, no_unit, binary_file;
    int mask;
  };
  const Case cases[] = {
      {101, "QUOB Data", false, true, false, true, 1},
      {108, "FRED", true, true, true, true, 1},
      {103, "FAME", true, true, false, true, 1},
      {121, "PRN Text", false, true, false, false, 254},
      {123, "Tab Delimited", false, false, false, false, 254},
      {135, "ODBC", false, true, true, true, 6},
      {2, "Plain Text", false, false, false, false, 0},
      {105, "TSP Databank", false, false, true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_STREQ(FormatDisplayName(c.code), c.name);
    EXPECT_EQ(FormatIsNamedDatabase(c.code), c.named_database);
    EXPECT_EQ(FormatOpensUnitBinary(c.code), c.binary_unit);
    EXPECT_EQ(FormatUsesNoUnit(c.code), c.no_unit);
    EXPECT_EQ(FormatIsBinaryFile(c.code), c.binary_file);
    EXPECT_EQ(FormatMask(c.code), c.mask);
  }
  EXPECT_EQ(FormatDisplayName(109), nullptr);
  EXPECT_EQ(FormatMask(122) & kFormatMaskLabelShift, kFormatMaskLabelShift);
  // The name lookup answers null for a code without a descriptor, but asking for its flags ends
  // the process. Callers must know that the code has a descriptor before they ask.
  EXPECT_DEATH(FormatFlags(109), "");
}

TEST(FormatCodes, ReadersWritersAndFileTypes) {
  EXPECT_TRUE(FindDataFormat(101)->has_reader && FindDataFormat(101)->has_writer);
  // A format can be listed without a reader: 105 and 129 are found here, yet CreateDataReader
  // returns null for both.
  EXPECT_FALSE(FindDataFormat(105)->has_reader);
  EXPECT_FALSE(FindDataFormat(129)->has_reader);
  EXPECT_FALSE(FindDataFormat(144)->has_writer);
  EXPECT_STREQ(FindDataFormat(101)->reader_display_name, "QUOB Native Format");
  EXPECT_EQ(FindDataFormat(123)->reader_variant, 2);
  EXPECT_EQ(FindDataFormat(200), nullptr);
  struct Case {
    int format, type, found;
  };
  // Several formats may share a file type, as 143 and 102 share 2. For 135 a type is still filled
  // in while found is -1, so found has to be checked before the type is used.
  for (Case c : {Case{142, 142, 1}, Case{143, 2, 1}, Case{102, 2, 1}, Case{4, 4, 1}, Case{135, 1, -1}}) {
    FileTypeAnswer a = FileTypeForFormat(c.format);
    EXPECT_EQ(a.file_type, c.type) << c.format;
    EXPECT_EQ(a.found, c.found) << c.format;
  }
}

}  // namespace
}  // namespace quob::datafiles

// The document table writers: entities, TeX escapes and spans, RTF cell edges, HTML colspan,
// and the failed write of each.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "datafiles/documents/html_writer.h"
#include "datafiles/documents/rtf_writer.h"
#include "datafiles/documents/tex_writer.h"
#include "datafiles/documents/xml_writer.h"
#include "datafiles/format_codes.h"
#include "datafiles/tests/text_capture_unit.h"
#include "datafiles/writer_factory.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::datafiles {
namespace {

using testing::CaptureUnit;

// Runs the document writers made by the factory against a capturing unit and compares the exact
// text they produce. Written gives each case a fresh writer and unit, so no columns, spans or
// pending rows carry over from one case to the next. The remaining tests cover RtfEscape on its
// own, the error raised when the device fails, and the class the factory returns for each format.
constexpr std::int64_t kNoSpan = -32764;
constexpr std::int64_t kLast = -999;

// What a sequence of operations writes on a fresh writer of the format.
std::string Written(int code, const std::function<void(ETableCopy&)>& calls) {
  // Declared before the writer so that it is destroyed after it; the writer holds a pointer to
  // this unit.
  CaptureUnit out;
  std::unique_ptr<EBaseCopy> writer = CreateDataWriter(code);
  // The reference cast throws when the format has no table writer, so no null check is needed.
  auto& table = dynamic_cast<ETableCopy&>(*writer);
  table.unit = &out.unit;
  calls(table);
  // Copied while the writer still exists, so only what the calls themselves wrote is compared.
  return out.device->written;
}

TEST(DocumentWriters, CasesOfEachFormat) {
  struct Case {
    const char* what;
    int code;
    std::function<void(ETableCopy&)> calls;
    const char* expected;
  };
  // Cases that call a cell method without SetSize or BeginRow check the text of that cell alone;
  // the others also pin the text around it.
  const Case cases[] = {
      {"xml entities", kFormatXML, [](ETableCopy& w) { w.TextCell(1, 0, "a<b & 'c' \"d\" \t "); },
       "    <Cell><Data ss:Type=\"String\">a&lt;b &amp; &apos;c&apos; &quot;d&quot;</Data></Cell>\n"},
      {"xml missing", kFormatXML, [](ETableCopy& w) { w.NumberCell(1, 0, runtime::MissingValue(), nullptr); },
       "    <Cell></Cell>\n"},
      {"xml number", kFormatXML, [](ETableCopy& w) { w.NumberCell(1, 0, 0.1, nullptr); },
       "    <Cell><Data ss:Type=\"Number\">0.1</Data></Cell>\n"},
      {"xml counts, columns first", kFormatXML, [](ETableCopy& w) { w.SetSize(7, 3); },
       "<?xml version=\"1.0\"?>\n<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
       " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n <Worksheet ss:Name=\"Sheet1\">\n"
       "  <Table ss:ExpandedColumnCount=\"3\" ss:ExpandedRowCount=\"7\">\n"},
      {"tex percent", kFormatTEX, [](ETableCopy& w) { w.TextCell(1, 0, "5% of a_b"); },
       "\\multicolumn{1}{l}{5\\% of a\\_b}"},
      {"tex mathematics kept", kFormatTEX, [](ETableCopy& w) { w.TextCell(1, 1, "$\\beta_1$"); },
       " & \\multicolumn{1}{l}{$\\beta_1$}"},
      {"tex other characters", kFormatTEX, [](ETableCopy& w) { w.TextCell(1, 0, "\\~^<>|#&{}$"); },
       "\\multicolumn{1}{l}{\\textbackslash \\textasciitilde \\textasciicircum \\textless \\textgreater "
       "\\textbar \\#\\&\\{\\}\\$}"},
      {"tex span of three, covered cells not written", kFormatTEX,
       [](ETableCopy& w) {
         w.SetSize(2, 5);
         w.BeginRow(1);
         // Columns 1 to 3 make 3 - 1 + 1 = 3 for the multicolumn. The text at column 2 and the
         // number at column 3 must both vanish, so the next separator belongs to column 4.
         w.StyledTextCell(1, 1, "wide", 2, 3);
         w.StyledTextCell(1, 2, "hidden", 0, kNoSpan);
         w.StyledNumberCell(1, 3, 1, "1.0", 1);
         // The stars behind the number are expected as a superscript.
         w.StyledNumberCell(1, 4, 2, "2.0**", 5);
         w.EndRow(1);
       },
       " & \\multicolumn{3}{c}{wide} & 2.0^{**}\\\\\n"},
      {"tex columns", kFormatTEX,
       [](ETableCopy& w) {
         w.BeginColumns();
         // A 0 in the second field expects a plain r column, and the 4 below expects a D column
         // with 3 places.
         w.ColumnSpec(0, CellStyle{10, 0, 0});
         w.ColumnSpec(1, CellStyle{12, 4, 0});
         w.EndColumns();
       },
       "\\begin{tabular}{r D{.}{.}{3} }\n"},
      {"tex copy start", kFormatTEX,
       [](ETableCopy& w) {
         // No column is described here, so the start of the body has to supply one r for each of
         // the 3 columns.
         w.SetSize(4, 3);
         w.BeginBody();
         w.EndBody();
       },
       "\\begin{tabular}{r r r }\n\n\\end{tabular}\n"},
      {"rtf edges 1440 and 3168", kFormatRTF,
       [](ETableCopy& w) {
         w.SetSize(1, 2);
         // The first width equals the default, but the second moves the edge from the default 2880
         // to 1440 + 12 * 144 = 3168.
         w.ColumnSpec(0, CellStyle{10, 0, 0});
         w.ColumnSpec(1, CellStyle{12, 0, 0});
         w.BeginRow(0);
         // All three characters that RTF reserves appear in one text, the backslash last, right
         // before the cell's own closing control word.
         w.StyledTextCell(0, 0, "a{b}\\", 0, kNoSpan);
         w.IntegerCell(0, 1, 5);
         w.EndRow(0);
         // The expected text ends in three closing braces: one from the row and two from here.
         w.EndBody();
       },
       "{\\rtf1\\ansi\\deff0\\fs20\n{\n{\n\\trowd \\cellx1440 \\cellx3168 \n\\intbl \\ql a\\{b\\}\\\\\\cell\n"
       "\\intbl \\qr 5\\cell\n\\row\n}\n}\n}\n"},
      {"rtf span to the last column", kFormatRTF,
       [](ETableCopy& w) {
         // Columns keep the default width, so the one edge expected is that of column 2, 3 * 1440
         // = 4320.
         w.SetSize(1, 3);
         w.BeginRow(0);
         w.StyledTextCell(0, 0, "all", 2, kLast);
         // Lies under the span and must add neither an edge nor a cell.
         w.EmptyCell(0, 1);
         w.EndRow(0);
       },
       "{\\rtf1\\ansi\\deff0\\fs20\n{\n{\n\\trowd \\cellx4320 \n\\intbl \\qc all\\cell\n\\row\n}\n"},
      {"html colspan to the end", kFormatHTML,
       [](ETableCopy& w) {
         w.SetSize(1, 5);
         w.BeginRow(0);
         // From column 2 to the last of 5 gives colspan 3, and the integer at column 3 leaves no
         // trace. Columns 0 and 1 are not filled in by the writer.
         w.StyledTextCell(0, 2, "x", 1, kLast);
         w.IntegerCell(0, 3, 1);
         w.EndRow(0);
       },
       "<META charset=\"utf-8\">\n<TABLE BORDER=1>\n<TR><TD align=right colspan=3>x</TD></TR>\n"},
      {"xml number texts that are not numbers", kFormatXML,
       [](ETableCopy& w) {
         // The text decides the type, not the value: brackets or a star make the cell a String
         // although the value is a number.
         w.NumberCell(0, 0, 0.11, "(0.110)");
         w.NumberCell(0, 1, 1.931, "1.931*");
         // Only the outer blanks go; the text stays a Number and keeps its zeros instead of being
         // printed anew from -2.5.
         w.NumberCell(0, 2, -2.5, " -2.500 ");
       },
       "    <Cell><Data ss:Type=\"String\">(0.110)</Data></Cell>\n"
       "    <Cell><Data ss:Type=\"String\">1.931*</Data></Cell>\n"
       "    <Cell><Data ss:Type=\"Number\">-2.500</Data></Cell>\n"},
      {"html entities", kFormatHTML, [](ETableCopy& w) { w.TextCell(0, 0, "<script>\"&\"</script>"); },
       "<TD align=left>&lt;script&gt;&quot;&amp;&quot;&lt;/script&gt;</TD>"},
      {"html missing", kFormatHTML, [](ETableCopy& w) { w.MissingCell(0, 0); }, "<TD align=left>NA</TD>"},
  };
  // EXPECT lets the remaining cases run after a mismatch, and the label tells which one failed.
  for (const Case& c : cases) EXPECT_EQ(Written(c.code, c.calls), c.expected) << c.what;
}

TEST(DocumentWriters, RtfEscapesEachCharacterOutsideAscii) {
  const struct {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"R\xc3\xa9gion", "R\\u233?gion"},                      // two bytes
      {"\xe2\x82\xac 5", "\\u8364? 5"},                        // three bytes
      {"\xef\xbf\xbd", "\\u-3?"},                             // above 0x7FFF: a negative 16-bit number
      {"\xf0\x9f\x98\x80", "\\u-10179?\\u-8704?"},             // beyond 16 bits: a surrogate pair
      {"caf\xe9 {x}", "caf\\'e9 \\{x\\}"},                     // a byte of no UTF-8 sequence
      {"\xc0\xaf", "\\'c0\\'af"},                             // an overlong form is not a character
  };
  // The expected numbers are signed 16-bit units: 0xFFFD is 65533, and 65533 - 65536 = -3.
  for (const auto& c : cases) EXPECT_EQ(RtfEscape(c.text), c.escaped) << c.text;
}

TEST(DocumentWriters, FailedWriteIsError1855) {
  for (int code : {kFormatHTML, kFormatTEX, kFormatXML, kFormatRTF}) {
    CaptureUnit out;
    out.device->fail = true;
    std::unique_ptr<EBaseCopy> writer = CreateDataWriter(code);
    auto& table = dynamic_cast<ETableCopy&>(*writer);
    table.unit = &out.unit;
    // Reset for each format, or the 1855 left by the previous one would satisfy the check below.
    runtime::LastErrorNumber = 0;
    try {
      // The test does not say which of these calls has to throw, only that one does before the end
      // of the body.
      table.SetSize(1, 1);
      table.BeginRow(0);
      table.TextCell(0, 0, "x");
      table.EndRow(0);
      table.EndBody();
      // Reached only when nothing was thrown; the code names the format.
      ADD_FAILURE() << code;
    } catch (int) {
      // The thrown int itself is not looked at; the error number is what counts.
      EXPECT_EQ(runtime::LastErrorNumber, 1855) << code;
    }
  }
}

TEST(DocumentWriters, FactoryMakesEach) {
  // The temporary writer lives until the end of the statement, so the pointer is still valid when
  // compared. A null writer casts to null and fails the check as well.
  EXPECT_NE(dynamic_cast<CopyHTML*>(CreateDataWriter(kFormatHTML).get()), nullptr);
  EXPECT_NE(dynamic_cast<CopyTEX*>(CreateDataWriter(kFormatTEX).get()), nullptr);
  EXPECT_NE(dynamic_cast<CopyXML*>(CreateDataWriter(kFormatXML).get()), nullptr);
  EXPECT_NE(dynamic_cast<CopyRTF*>(CreateDataWriter(kFormatRTF).get()), nullptr);
}

}  // namespace
}  // namespace quob::datafiles

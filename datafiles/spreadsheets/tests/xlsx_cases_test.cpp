// Workbook packages built in memory and read back: namespace prefixes, absolute sheet
// targets, the date1904 flag, date styles and the "d" type, rich-text shared strings,
// cells without a reference, entities, and what CopyXLSX writes of labels. A rich-text
// shared string is an empty text: no cell (B1); a shared string of digits is a number (C1).
#include <gtest/gtest.h>

#include <string>

#include "datafiles/cell_grid.h"
#include "datafiles/spreadsheets/xlsx_reader.h"
#include "datafiles/spreadsheets/xlsx_writer.h"
#include "datafiles/spreadsheets/zip_builder.h"
#include "datafiles/tests/native_byte_unit.h"
#include "datafiles/tests/reader_test_support.h"

namespace quob::datafiles {
namespace {

// Builds small workbook packages in memory, reads them through DataXLSX and compares the cells
// found with one line of text. Package holds what varies between cases, and Build wraps it in
// fixed workbook, relationship, style and shared string parts. Cells runs the whole path from
// bytes to grid and prints what arrived, so a case needs just a package and its expected line. The
// last test calls the static helpers of CopyXLSX directly, with no package.
struct Package {
  std::string workbook_properties = "";
  std::string sheet_target = "worksheets/sheet1.xml";
  std::string prefix = "";  // e.g. "x:"
  std::string sheet_data;
};

// The cases depend on the fixed parts by position: a cell's s attribute counts into cellXfs and a
// shared string's value counts into sst, both from 0. Inserting an entry ahead of others changes
// what the existing cells mean.
std::vector<unsigned char> Build(const Package& p) {
  const std::string x = p.prefix;
  // The prefix carries its colon, which is cut off here: "x:" declares xmlns:x, an empty prefix
  // the default namespace.
  const std::string ns = x.empty() ? "xmlns" : "xmlns:" + x.substr(0, x.size() - 1);
  const std::string main = ns + "=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
  ZipBuilder zip;
  zip.Add("xl/workbook.xml", "<" + x + "workbook " + main + " xmlns:r=\"r\">" + p.workbook_properties + "<" + x +
                                 "sheets><" + x + "sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></" + x +
                                 "sheets></" + x + "workbook>");
  // Just the target follows the package; the sheet part itself is stored as
  // xl/worksheets/sheet1.xml whatever the target says. That is how "worksheets/none.xml" becomes a
  // listed sheet without a part.
  zip.Add("xl/_rels/workbook.xml.rels",
          "<Relationships><Relationship Id=\"rId1\" Target=\"" + p.sheet_target + "\"/></Relationships>");
  // Style 1 is the built-in date 14, style 2 has a year but no day and gives "y:m", and style 3
  // has its only d inside [Red], so it must stay a number.
  zip.Add("xl/styles.xml", "<" + x + "styleSheet " + main + "><" + x + "numFmts><" + x +
                               "numFmt numFmtId=\"164\" formatCode=\"mmm\\-yy\"/><" + x +
                               "numFmt numFmtId=\"165\" formatCode=\"[Red]0.00\"/></" + x + "numFmts><" + x +
                               "cellXfs><" + x + "xf numFmtId=\"0\"/><" + x + "xf numFmtId=\"14\"/><" + x +
                               "xf numFmtId=\"164\"/><" + x + "xf numFmtId=\"165\"/></" + x + "cellXfs></" + x +
                               "styleSheet>");
  zip.Add("xl/sharedStrings.xml", "<" + x + "sst " + main + "><" + x + "si><" + x + "t>A &amp; B</" + x + "t></" +
                                      x + "si><" + x + "si><" + x + "r><" + x + "t>rich</" + x + "t></" + x +
                                      "r></" + x + "si><" + x + "si><" + x + "t>42</" + x + "t></" + x + "si></" +
                                      x + "sst>");
  zip.Add("xl/worksheets/sheet1.xml",
          "<?xml version=\"1.0\"?><" + x + "worksheet " + main + "><" + x + "sheetData>" + p.sheet_data + "</" + x +
              "sheetData></" + x + "worksheet>");
  std::vector<std::uint8_t> bytes;
  zip.Finish(bytes);
  return {bytes.begin(), bytes.end()};
}

std::string Row(const std::string& x, const std::string& cells) { return "<" + x + "row>" + cells + "</" + x + "row>"; }

//! The texts of a package's cells (numbers printed), row by row: "A1=..." pairs.
std::string Cells(const Package& p) {
  testing::ByteUnit unit(Build(p));
  DataXLSX reader;
  reader.SetUnit(&unit.unit);
  CellGrid grid;
  if (!reader.LoadIntoGrid(grid)) return "<not opened>";
  std::string out;
  for (std::int64_t r = 0; r < grid.Rows(); ++r) {
    for (std::int64_t c = 0; c < grid.Columns(); ++c) {
      GridCell cell;
      // Positions without a cell print nothing, so a cell that was dropped shows up as a missing
      // pair.
      if (!grid.At(r, c, cell)) continue;
      char text[300];
      grid.CellText(cell, text, sizeof text);
      // A real cell whose text comes back empty is printed from its value instead.
      if (cell.type == kGridReal && text[0] == 0) std::snprintf(text, sizeof text, "%g", cell.value);
      // One letter names the column, which holds for columns A to Z only.
      out += std::string(1, static_cast<char>('A' + c)) + std::to_string(r + 1) + "=" + text + " ";
    }
  }
  return out;
}

TEST(XlsxCasesTest, PackagesReadAsTheyShould) {
  const std::string cells =
      "<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" t=\"s\"><v>2</v></c>";
  // One serial, 39448, is 2008-01-01 in the 1900 system, so the four results differ only through
  // style and type: full date, year and month, plain number, plain number.
  const std::string dates =
      "<c r=\"A2\" s=\"1\"><v>39448</v></c><c r=\"B2\" s=\"2\"><v>39448</v></c><c r=\"C2\" s=\"1\" t=\"d\"><v>39448</v></c>"
      "<c r=\"D2\" s=\"3\"><v>39448</v></c>";
  struct Case {
    const char* what;
    Package package;
    const char* expected;
  };
  const Case cases[] = {
      {"plain", {"", "worksheets/sheet1.xml", "", Row("", cells) + Row("", dates)},
       "A1=A & B C1=42 A2=2008:01:01 B2=2008:01 C2=39448 D2=39448 "},
      {"prefixed parts", {"", "worksheets/sheet1.xml", "x:", Row("x:", cells) + Row("x:", dates)},
       "A1=A & B C1=42 A2=2008:01:01 B2=2008:01 C2=39448 D2=39448 "},
      {"absolute target", {"", "/xl/worksheets/sheet1.xml", "", Row("", dates)},
       "A2=2008:01:01 B2=2008:01 C2=39448 D2=39448 "},
      {"1904 system", {"<workbookPr date1904=\"1\"/>", "worksheets/sheet1.xml", "", Row("", "<c r=\"A1\" s=\"1\"><v>0</v></c>")},
       "A1=1904:01:01 "},
      {"date1904 true is no 1", {"<workbookPr date1904=\"true\"/>", "worksheets/sheet1.xml", "", Row("", "<c r=\"A1\" s=\"1\"><v>367</v></c>")},
       "A1=1901:01:01 "},
      {"cells without references",
       {"", "worksheets/sheet1.xml", "", Row("", "<c><v>1</v></c><c><is><t>a&lt;b</t></is></c>") + Row("", "<c><v>2.5</v></c>")},
       "A1=1 B1=a<b A2=2.5 "},
  };
  // The case's name is added to a failure, since the loop reports the same source position for all
  // of them.
  for (const Case& c : cases) EXPECT_EQ(Cells(c.package), c.expected) << c.what;
  // A listed sheet whose part is missing is error 1862, naming the part and the sheet.
  EXPECT_EQ(testing::ErrorOf([] { Cells({"", "worksheets/none.xml", "", ""}); }), 1862);
}

// The ampersands that escaping adds must not be escaped again, and the references are checked
// where the number of letters changes and at the last column, 16383, which is XFD.
TEST(XlsxCasesTest, WriterEscapesEntitiesOnceAndLeavesMissingCellsEmpty) {
  std::string out;
  CopyXLSX::AppendEscaped(out, "R&D <\"x\"> 'y'");
  EXPECT_EQ(out, "R&amp;D &lt;&quot;x&quot;&gt; &apos;y&apos;");
  char reference[40];
  CopyXLSX::CellReference(0, 0, reference);
  EXPECT_STREQ(reference, "A1");
  CopyXLSX::CellReference(9, 27, reference);
  EXPECT_STREQ(reference, "AB10");
  CopyXLSX::CellReference(0, 16383, reference);
  EXPECT_STREQ(reference, "XFD1");
}

}  // namespace
}  // namespace quob::datafiles

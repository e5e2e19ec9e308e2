// The cells of the labeled, comma-, tab-separated, free-format and binary writers, and the
// writer factory.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "datafiles/delimited_text_writers.h"
#include "datafiles/format_codes.h"
#include "datafiles/free_binary_writers.h"
#include "datafiles/native_writer.h"
#include "datafiles/tests/text_capture_unit.h"
#include "datafiles/writer_factory.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::datafiles {
namespace {

using testing::CaptureUnit;

const double NA = runtime::MissingValue();

// What one cell operation writes on a fresh writer of the format.
std::string CellText(int code, const std::function<void(ETableCopy&)>& cell) {
  // The unit is declared before the writer, so it is destroyed after it and the pointer in
  // table.unit stays valid for the writer's whole life.
  CaptureUnit out;
  // A new writer for each call keeps a picture or other state set by one cell from reaching the
  // next case.
  std::unique_ptr<EBaseCopy> writer = CreateDataWriter(code);
  // The cast to a reference throws std::bad_cast when the writer is no ETableCopy, which fails the
  // test.
  auto& table = dynamic_cast<ETableCopy&>(*writer);
  table.unit = &out.unit;
  cell(table);
  // The device keeps raw bytes, but text only when it comes as kTextPiece, so text sent under
  // another type would be absent here.
  return out.device->written;
}

TEST(TextWriters, CellsOfEachFormat) {
  // The operation is a function so that one table can drive every cell method. Some operations
  // also check a return value: LineBreak(1, 0) must be false and write nothing, while LineBreak(1,
  // 3) must be true and write a line end.
  struct Case {
    int code;
    std::function<void(ETableCopy&)> cell;
    const char* expected;
  };
  // CSV and TSD cells put their separator in front, except in column 0, while PRN and free-format
  // cells end in a blank. PRN drops the blanks and tabs at the end of a text, CSV keeps the
  // blanks. A text given with a number replaces it in PRN, without its trailing blanks, and is
  // ignored in free format. The sum 0.1 + 0.2 needs all 17 digits, since 0.3 would read back as
  // another double.
  const Case cases[] = {
      {kFormatPRN, [](ETableCopy& w) { w.TextCell(1, 0, "ab \t "); }, "\"ab\" "},
      {kFormatPRN, [](ETableCopy& w) { w.NumberCell(1, 2, 2.5, nullptr); }, "2.5 "},
      {kFormatPRN, [](ETableCopy& w) { w.NumberCell(1, 2, NA, nullptr); }, "NA "},
      {kFormatPRN, [](ETableCopy& w) { w.NumberCell(1, 2, 0, "1.5e3  "); }, "1.5e3 "},
      {kFormatPRN, [](ETableCopy& w) { w.IntegerCell(1, 2, -42); }, "-42 "},
      {kFormatPRN, [](ETableCopy& w) { w.MissingCell(1, 2); }, "     NA      "},
      {kFormatPRN, [](ETableCopy& w) { w.EndRow(1); }, "\n"},
      {kFormatCSV, [](ETableCopy& w) { w.TextCell(1, 0, "a b "); }, "\"a b \""},
      {kFormatCSV, [](ETableCopy& w) { w.TextCell(1, 3, "x"); }, ",\"x\""},
      {kFormatCSV, [](ETableCopy& w) { w.NumberCell(1, 1, 0.25, nullptr); }, ",0.25"},
      {kFormatCSV, [](ETableCopy& w) { w.NumberCell(1, 1, 1.2345678901e-9, nullptr); }, ",1.2345678901e-09"},
      {kFormatCSV, [](ETableCopy& w) { w.NumberCell(1, 0, 0.1 + 0.2, nullptr); }, "0.30000000000000004"},
      {kFormatCSV, [](ETableCopy& w) { w.NumberCell(1, 1, NA, nullptr); }, ",NA"},
      {kFormatCSV, [](ETableCopy& w) { w.IntegerCell(1, 0, 7); }, "7"},
      {kFormatCSV, [](ETableCopy& w) { w.MissingCell(1, 1); }, ",NA"},
      {kFormatCSV, [](ETableCopy& w) { w.NoValueCell(1, 0); }, "NA"},
      {kFormatCSV, [](ETableCopy& w) { w.EmptyCell(1, 1); }, ",\"\""},
      {kFormatTSD, [](ETableCopy& w) { w.TextCell(1, 0, "Date"); }, "Date"},
      {kFormatTSD, [](ETableCopy& w) { w.NumberCell(1, 1, 3, nullptr); }, "\t3"},
      {kFormatTSD, [](ETableCopy& w) { w.NumberCell(1, 1, 3.3e-5, nullptr); }, "\t3.3e-05"},
      {kFormatTSD, [](ETableCopy& w) { w.IntegerCell(1, 1, 12); }, "\t12"},
      {kFormatTSD, [](ETableCopy& w) { w.MissingCell(1, 1); }, "\tNA"},
      {kFormatFree, [](ETableCopy& w) { w.TextCell(1, 0, "name"); }, "name "},
      {kFormatFree, [](ETableCopy& w) { w.NumberCell(1, 0, 1.5, "ignored"); }, "1.5 "},
      {kFormatFree, [](ETableCopy& w) { w.NumberCell(1, 0, -1e300, nullptr); }, "-1e+300 "},
      {kFormatFree, [](ETableCopy& w) { w.IntegerCell(1, 0, 3); }, "3 "},
      {kFormatFree, [](ETableCopy& w) { w.MissingCell(1, 0); }, "      NA        "},
      {kFormatFree, [](ETableCopy& w) { EXPECT_TRUE(w.BlockBreak()); }, "\n\n"},
      {kFormatFree, [](ETableCopy& w) { EXPECT_FALSE(w.LineBreak(1, 0)); }, ""},
      {kFormatFree, [](ETableCopy& w) { EXPECT_TRUE(w.LineBreak(1, 3)); }, "\n"},
  };
  for (const Case& c : cases) {
    // The trace also names the case when a check inside its operation fails.
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(CellText(c.code, c.cell), c.expected);
  }
}

TEST(TextWriters, AGivenPictureRules) {
  for (int code : {kFormatPRN, kFormatCSV, kFormatTSD, kFormatFree}) {
    const std::string text = CellText(code, [](ETableCopy& w) {
      // The doubled percent sign is for snprintf, which leaves "%.2lf" in the picture; 3.14159
      // then comes out as 3.14.
      std::snprintf(w.picture, sizeof w.picture, "%%.2lf");
      w.picture_given = true;
      w.NumberCell(1, 0, 3.14159, nullptr);
    });
    // Only the first four characters are compared, because PRN and free format add a blank after
    // the number. Column 0 keeps the CSV and TSD separators out of the front.
    EXPECT_EQ(text.substr(0, 4), "3.14") << code;
  }
}

TEST(TextWriters, BinaryItemsAreLittleEndian) {
  const std::string bytes = CellText(kFormatBinary, [](ETableCopy& w) {
    w.NumberCell(0, 0, 1.0, "ignored");
    w.IntegerCell(0, 1, -2);
    w.TextCell(0, 2, "abc");
    w.TextCell(0, 3, nullptr);
    w.LabelCell(0, 4, "LABEL");
    w.MissingCell(0, 5);
  });
  // Lengths are given because the bytes contain zeros, which would end a plain C string. In order:
  // 1.0 as an 8-byte double, -2 as an 8-byte integer, "abc" after its 2-byte length, a null text
  // as length 0, the label filled with zeros to 16 bytes (5 + 11), and the missing value as a NaN.
  const std::string expected = std::string("\0\0\0\0\0\0\xF0\x3F", 8) + std::string("\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8) +
                               std::string("\3\0abc", 5) + std::string("\0\0", 2) +
                               std::string("LABEL\0\0\0\0\0\0\0\0\0\0\0", 16) +
                               std::string("\0\0\0\0\0\0\xF8\xFF", 8);
  EXPECT_EQ(bytes, expected);
  // A longer text is cut to what a reader takes.
  const std::string long_text(300, 'x');
  const std::string cut = CellText(kFormatBinary, [&](ETableCopy& w) { w.TextCell(0, 0, long_text.c_str()); });
  // The size is asserted first, since the next checks index into the string.
  ASSERT_EQ(cut.size(), 2 + kBinaryTextLimit);
  // Where char is signed, the length byte 255 would compare as -1 without the cast.
  EXPECT_EQ(static_cast<unsigned char>(cut[0]), 255);
  EXPECT_EQ(cut[1], 0);
}

TEST(WriterFactory, BuildsTheWriterOfEachCode) {
  // A null writer and one of another class both give a null pointer here, so each line checks the
  // two at once.
  EXPECT_NE(dynamic_cast<CopyQUOB*>(CreateDataWriter(kFormatQUOB).get()), nullptr);
  EXPECT_NE(dynamic_cast<CopyPRN*>(CreateDataWriter(kFormatPRN).get()), nullptr);
  EXPECT_NE(dynamic_cast<CopyCSV*>(CreateDataWriter(kFormatCSV).get()), nullptr);
  EXPECT_NE(dynamic_cast<CopyTDF*>(CreateDataWriter(kFormatTSD).get()), nullptr);
  EXPECT_NE(dynamic_cast<CopyFree*>(CreateDataWriter(kFormatFree).get()), nullptr);
  EXPECT_NE(dynamic_cast<CopyBinary*>(CreateDataWriter(kFormatBinary).get()), nullptr);
  // These codes must return null quietly; an exception would fail the test.
  for (int code : {kFormatCRSP, kFormatCitibase, kFormatHaver, kFormatFRED, kFormatJSON, kFormatWF1,
                   kFormatDTA, kFormatODBC, kFormatMatlab, 2, 0, 999}) {
    EXPECT_EQ(CreateDataWriter(code), nullptr) << code;
  }
  for (int code : {kFormatFAME}) {
    // The number is cleared so that the check in the handler cannot pass on an error left by an
    // earlier call.
    runtime::LastErrorNumber = 0;
    try {
      CreateDataWriter(code);
      // Reached only when no exception came, so a plain return, even of null, counts as a failure.
      ADD_FAILURE() << code;
    } catch (int) {
      EXPECT_EQ(runtime::LastErrorNumber, kErrorWriterNotAvailable) << code;
    }
  }
}

}  // namespace
}  // namespace quob::datafiles

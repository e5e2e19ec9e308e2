// Fortran-style formats: compiling them, reading the files of fortran_cases.f90 to the
// values that program read, and writing under a format what it reads back the same.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "datafiles/format_codes.h"
#include "datafiles/reader_factory.h"
#include "datafiles/tests/reader_test_support.h"
#include "datafiles/tests/text_capture_unit.h"
#include "datafiles/textbanks/fortran_format.h"
#include "datafiles/textbanks/fortran_reader.h"
#include "datafiles/textbanks/fortran_writer.h"
#include "datafiles/writer_factory.h"

namespace quob::datafiles {
namespace {

// Checks the Fortran-style formats from three sides: parsing, reading and writing. Reading goes
// through ReadReals, which drives a DataFortran over text held in memory and is compared with
// fixture files or with values listed here. Writing goes through WriteRow, which sends one row of
// cells to a capture unit and returns the exact text. Failures are compared by error number
// through ErrorOf, where 0 means that no error was raised.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(QUOB_SOURCE_DIR) + "/datafiles/textbanks/tests/fixtures/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<double> Numbers(const std::string& text) {
  std::istringstream in(text);
  std::vector<double> v;
  for (double x; in >> x;) v.push_back(x);
  return v;
}

// The first n values the reader's cursor gives for the text under the format (fewer when
// the text ends first), as READ of an array of n reads them.
std::vector<double> ReadReals(const std::string& text, const char* format, std::size_t n) {
  testing::BytesUnit unit(text);
  std::unique_ptr<EBaseRead> base(CreateDataReader(kFormatFortran));
  auto* reader = dynamic_cast<DataFortran*>(base.get());
  EXPECT_NE(reader, nullptr);
  reader->SetQuery(format);
  reader->SetUnit(&unit.unit);
  reader->Reload();
  std::vector<double> values;
  // The count is tested first, so no further item is read once n values are in. Any result other
  // than 0 from NextReal ends the list.
  for (double x; values.size() < n && reader->NextReal(x) == 0;) values.push_back(x);
  return values;
}

TEST(FortranFormat, ReadsWhatTheFortranProgramRead) {
  struct Case {
    const char* input;
    const char* format;
  };
  const Case cases[] = {
      {"implied", "(2F5.1)"},           {"blanks", "(BZ,I3,BN,I4)"}, {"two_lines", "(I5/I5)"},
      {"group", "(F6.2,2(1X,I3))"},     {"exponent", "(E9.2,D10.3)"},
  };
  for (const Case& c : cases) {
    const std::vector<double> want = Numbers(Fixture(std::string(c.input) + ".values"));
    // One value more than expected is asked for, so a reader that finds too many fails the size
    // check below.
    const std::vector<double> got = ReadReals(Fixture(std::string(c.input) + ".txt"), c.format, want.size() + 1);
    ASSERT_EQ(got.size(), want.size()) << c.input;
    // The tolerance grows with the value: about 1e-12 near zero and about 1e-9 for 1000.
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-12 * (1 + std::fabs(want[i]))) << c.input << i;
  }
}

TEST(FortranFormat, ReadsWhatTheFortranProgramWrote) {
  struct Case {
    const char* file;
    const char* format;
    std::vector<double> values;  // as fortran_cases.f90 wrote them, to the format's decimals
  };
  const Case cases[] = {
      {"written_2f.txt", "(2F5.1)", {1.5, -22.2, 0.1, 999.9}},  // -22.25 and 0.05 rounded there
      {"written_group.txt", "(F6.2,2(1X,I3))", {1.5, 2, 3, 4, 5, 6}},
      {"written_e.txt", "(E12.4,D12.3)", {1234.0, -0.000123, 6.02e23, 1}},
  };
  for (const Case& c : cases) {
    // Just the listed number of values is asked for, so this test does not notice surplus ones.
    const std::vector<double> got = ReadReals(Fixture(c.file), c.format, c.values.size());
    ASSERT_EQ(got.size(), c.values.size()) << c.file;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i], c.values[i], 1e-9 * (1 + std::fabs(c.values[i]))) << c.file << i;
    }
  }
}

TEST(FortranFormat, BlankModes) {
  // BZ makes the inner blank a zero; under BN it stays and the number ends there.
  EXPECT_EQ(ReadReals("1 2\n", "(BZ,I3)", 1), std::vector<double>{102});
  EXPECT_EQ(ReadReals("1 2\n", "(BN,I3)", 1), std::vector<double>{1});
  // With neither BZ nor BN in the format, the blank is treated as under BN.
  EXPECT_EQ(ReadReals("1 2\n", "(I3)", 1), std::vector<double>{1});
}

TEST(FortranFormat, CompileErrors) {
  struct Case {
    const char* text;
    int error;
  };
  // 1826 stands for a parenthesis missing at either end, 1822 for a format without a data item,
  // and 102 for a quoted text that is not closed. 1825 covers unknown letters and bad widths, such
  // as 6 decimals in 5 places, and 1824 a bad H count: "5H" wants five characters where "abc)" has
  // four.
  const Case cases[] = {
      {"(F5.1", 1826}, {"F5.1)", 1826}, {"(5X)", 1822}, {"('abc)", 102}, {"(F5)", 1825},
      {"(F5.6)", 1825}, {"(I)", 1825}, {"(BQ,I3)", 1825}, {"(0HA,I3)", 1824}, {"(5Habc)", 1824},
      {"(Q3)", 1825},
  };
  for (const Case& c : cases) {
    // A new object for each case, so nothing left by a failed Parse reaches the next.
    Fortran format;
    EXPECT_EQ(testing::ErrorOf([&] { format.Parse(c.text); }), c.error) << c.text;
  }
  Fortran format;
  // Accepted forms: blanks between the parts, a count set apart from its group, lower-case
  // letters, a colon, and an H text followed by the next item without a comma.
  EXPECT_EQ(testing::ErrorOf([&] { format.Parse("( 2 ( F6.2 , 'x' ), 3HabcI2 / : 1X, bz,E9.2 )"); }), 0);
}

// Writes one row of cells under the format.
std::string WriteRow(const char* format, const std::function<void(CopyFortran&)>& cells) {
  testing::CaptureUnit out;
  std::unique_ptr<EBaseCopy> base = CreateDataWriter(kFormatFortran);
  // The cast to a reference throws when the factory gives another writer, so the test fails at
  // once.
  auto& writer = dynamic_cast<CopyFortran&>(*base);
  writer.unit = &out.unit;
  writer.SetFormat(format);
  writer.BeginRow(1);
  cells(writer);
  writer.EndRow(1);
  return out.device->written;
}

TEST(FortranFormat, WriterCells) {
  const double NA = runtime::MissingValue();
  // "NA" is centred in the 8 places: three blanks on either side. The cell is column 1, yet it
  // takes the first item of the format.
  EXPECT_EQ(WriteRow("(F8.2)", [&](CopyFortran& w) { w.NumberCell(1, 1, NA, nullptr); }), "   NA   \n");
  // The text is cut to the 6 places of A6, and I4 drops the decimals of -12.9 instead of rounding
  // to -13. 1234.6 fills 9 of its 10 places, which with 1X makes two blanks before it.
  EXPECT_EQ(WriteRow("(A6,'|',I4,1X,E10.3)",
                     [](CopyFortran& w) {
                       w.TextCell(1, 0, "abcdefgh");
                       w.NumberCell(1, 1, -12.9, nullptr);
                       w.NumberCell(1, 2, 1234.6, nullptr);
                     }),
            "abcdef| -12  1.235e+03\n");
  EXPECT_EQ(WriteRow("(I3/I3)", [](CopyFortran& w) {
              w.IntegerCell(1, 0, 7);
              w.IntegerCell(1, 1, 8);
            }),
            "  7\n  8\n");
  // Five values meet a format for three. The fourth starts a new line and goes on with the last
  // group, (1X,I2), not with F4.1.
  EXPECT_EQ(WriteRow("(F4.1,2(1X,I2))", [](CopyFortran& w) {
              for (int i = 0; i < 5; ++i) w.NumberCell(1, i, i + 1, nullptr);
            }),
            " 1.0  2  3\n  4  5\n");
  // A text cell under a number item and a number under A are both refused, not converted.
  EXPECT_EQ(testing::ErrorOf([] { WriteRow("(F8.2)", [](CopyFortran& w) { w.TextCell(1, 0, "x"); }); }), 1823);
  EXPECT_EQ(testing::ErrorOf([] { WriteRow("(A8)", [](CopyFortran& w) { w.NumberCell(1, 0, 1, nullptr); }); }), 1823);
}

}  // namespace
}  // namespace quob::datafiles

// MAT-files written by scipy.io.savemat (Level 4 and 5, compressed and not) and struct-built
// big-endian twins read as scipy.io.loadmat reads them (fixtures/make_matlab.py); damaged
// compressed elements are refused.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "datafiles/databanks/matlab_reader.h"
#include "datafiles/databanks/tests/databank_support.h"
#include "datafiles/tests/reader_test_support.h"

namespace quob::datafiles {
namespace {

using testing::DatabankFixture;
using testing::DatabankGrid;

// Layout 0: every matrix of every fixture, asked for by name (Level 4: the only one).
TEST(MatlabReaderTest, MatricesReadAsLoadmatReadsThem) {
  const auto rows = testing::FixtureRows("matlab_values.txt");
  ASSERT_EQ(rows.size(), 10u);
  for (const auto& r : rows) {
    SCOPED_TRACE(r[0] + " " + r[1]);
    DataMatlab reader;
    if (r[0] != "m4.mat") reader.SetSheet(r[1].c_str());
    DatabankGrid read(DatabankFixture(r[0]), reader);
    ASSERT_TRUE(read.opened);
    const long n = std::atol(r[3].c_str()), k = std::atol(r[4].c_str());
    std::int64_t got_rows = 0, got_columns = 0;
    reader.GetDimensions(got_rows, got_columns);
    EXPECT_EQ(got_rows, n);
    EXPECT_EQ(got_columns, k);
    EXPECT_EQ(read.grid.Rows(), n);
    for (long j = 0; j < k; ++j)
      for (long i = 0; i < n; ++i) {
        GridCell cell;
        ASSERT_TRUE(read.grid.At(i, j, cell));
        EXPECT_EQ(cell.kind, r[2] == "int16" ? kCellInteger : kCellReal);
        EXPECT_EQ(read.Value(i, j), std::strtod(r[5 + j * n + i].c_str(), nullptr));
      }
  }
}

// Layout 1: one series per matrix, its name in row 0 and its first column below.
TEST(MatlabReaderTest, SingleSeriesFromEachMatrix) {
  for (const char* file : {"m5.mat", "m5z.mat"}) {
    DataMatlab reader;
    ASSERT_TRUE(reader.ChooseLayout(kMatlabMatrixSeries));
    DatabankGrid read(DatabankFixture(file), reader);
    ASSERT_TRUE(read.opened) << file;
    EXPECT_EQ(reader.options.labels_mode, 1);
    EXPECT_EQ(read.Text(0, 0), "A");
    EXPECT_EQ(read.Text(0, 1), "B");
    EXPECT_EQ(read.Text(0, 2), "S");
    EXPECT_EQ(read.Value(1, 0), 1.5);
    EXPECT_EQ(read.Value(4, 0), -0.5);
    EXPECT_EQ(read.Value(5, 0), -999);  // the second column of A is not read
    EXPECT_EQ(read.Value(2, 1), -20);
    EXPECT_EQ(read.Value(3, 2), -3.5);
    EXPECT_EQ(read.grid.Columns(), 3);
  }
  char text[64];
  DataMatlab reader;
  EXPECT_TRUE(reader.LayoutText(0, text, sizeof text));
  EXPECT_STREQ(text, "Multiple Series from Single Matrix");
  EXPECT_FALSE(reader.LayoutText(2, text, sizeof text));
}

// Without a name the first matrix is read and becomes the sheet name; a name not there is
// reported and nothing opens.
TEST(MatlabReaderTest, FirstMatrixOrNamedOne) {
  DataMatlab first;
  DatabankGrid read(DatabankFixture("m5z.mat"), first);
  ASSERT_TRUE(read.opened);
  EXPECT_STREQ(first.sheet_name, "A");
  EXPECT_EQ(first.SheetCount(), 3);
  DataMatlab absent;
  absent.SetSheet("C");
  DatabankGrid none(DatabankFixture("m5.mat"), absent);
  EXPECT_FALSE(none.opened);
}

std::vector<unsigned char> Compressed(std::vector<unsigned char> inner, std::uint32_t declared) {
  // A Level 5 header, then a compressed element around the inner bytes.
  std::vector<unsigned char> file(128, ' ');
  file[124] = 0;
  file[125] = 1;
  file[126] = 'I';
  file[127] = 'M';
  std::memcpy(file.data(), "MATLAB 5.0", 10);
  uLongf size = compressBound(inner.size());
  std::vector<unsigned char> z(size);
  compress(z.data(), &size, inner.data(), inner.size());
  z.resize(size);
  const std::uint32_t tag[2] = {15, declared == 0 ? static_cast<std::uint32_t>(size) : declared};
  file.insert(file.end(), reinterpret_cast<const unsigned char*>(tag), reinterpret_cast<const unsigned char*>(tag) + 8);
  file.insert(file.end(), z.begin(), z.end());
  return file;
}

TEST(MatlabReaderTest, DamagedCompressedElementsAreRefused) {
  // An inner matrix whose tag claims 4 GB: inflating stops at what deflate could give, the
  // element comes out short and the file is refused.
  std::vector<unsigned char> inner(64, 0);
  const std::uint32_t huge[2] = {14, 0xFFFFFFF0u};
  std::memcpy(inner.data(), huge, 8);
  std::vector<unsigned char> zeros(200000, 0);
  std::memcpy(zeros.data(), huge, 8);
  struct Case {
    const char* what;
    std::vector<unsigned char> file;
  } cases[] = {
      {"inner size beyond the stream", Compressed(inner, 0)},
      {"a stream of zeros claiming 4 GB", Compressed(zeros, 0)},
      {"compressed size beyond the file", Compressed(inner, 100000)},
  };
  for (Case& c : cases) {
    testing::ByteUnit unit(c.file);
    DataMatlab reader;
    reader.SetUnit(&unit.unit);
    EXPECT_EQ(testing::ErrorOf([&] { reader.Open(); }), 1819) << c.what;
  }
  // Not deflate data at all.
  std::vector<unsigned char> garbage = Compressed(inner, 0);
  for (std::size_t i = 136; i < garbage.size(); ++i) garbage[i] = static_cast<unsigned char>(i * 37);
  testing::ByteUnit unit(garbage);
  DataMatlab reader;
  reader.SetUnit(&unit.unit);
  EXPECT_EQ(testing::ErrorOf([&] { reader.Open(); }), 1819);
}

// Dimensions beyond the elements there are read only the whole columns the data hold.
TEST(MatlabReaderTest, DimensionsAreCutToTheData) {
  std::vector<unsigned char> file = DatabankFixture("m5_little.mat");
  // The dimensions subelement's rows of A (after the 128-byte header, the matrix tag and
  // the array flags).
  const std::size_t rows_at = 128 + 8 + 16 + 8;
  const std::uint32_t many = 1000000;
  std::memcpy(file.data() + rows_at + 4, &many, 4);  // columns
  DataMatlab reader;
  DatabankGrid read(file, reader);
  ASSERT_TRUE(read.opened);
  EXPECT_EQ(read.grid.Columns(), 2);
  EXPECT_EQ(read.Value(3, 1), 7.0);
}

}  // namespace
}  // namespace quob::datafiles

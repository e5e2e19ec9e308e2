// Stata files written by pandas to_stata in releases 114, 117, 118 and 119, in both byte
// orders, read as pandas read_stata reads them (fixtures/make_stata.py); damaged headers are
// refused and counts beyond the file cut.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "datafiles/databanks/stata_reader.h"
#include "datafiles/databanks/tests/databank_support.h"
#include "datafiles/tests/reader_test_support.h"

namespace quob::datafiles {
namespace {

using testing::DatabankFixture;
using testing::DatabankGrid;

TEST(StataReaderTest, FilesReadAsReadStataReadsThem) {
  const auto lines = testing::FixtureRows("stata_values.txt");
  ASSERT_EQ(lines.size(), 8u * 6u);
  for (std::size_t f = 0; f < lines.size(); f += 6) {
    const auto& head = lines[f];
    SCOPED_TRACE(head[0]);
    DataDTA reader;
    DatabankGrid read(DatabankFixture(head[0]), reader);
    ASSERT_TRUE(read.opened);
    EXPECT_EQ(reader.options.value_count, 5);
    EXPECT_EQ(reader.options.labels_mode, 1);
    for (std::size_t j = 1; j < head.size(); ++j) EXPECT_EQ(read.Text(0, j - 1), head[j]);
    for (std::int64_t i = 1; i <= 5; ++i) {
      const auto& row = lines[f + static_cast<std::size_t>(i)];
      for (std::size_t j = 0; j < row.size(); ++j) {
        const std::string& want = row[j];
        const auto column = static_cast<std::int64_t>(j);
        if (want == ".") {
          EXPECT_EQ(read.Value(i, column), -777) << i << "," << j;
        } else if (head[j + 1] == "s") {
          std::string text = want == "''" ? "" : want;
          for (char& ch : text) ch = ch == '_' ? ' ' : ch;
          EXPECT_EQ(read.Text(i, column), text) << i;
        } else {
          EXPECT_EQ(read.Value(i, column), std::strtod(want.c_str(), nullptr)) << i << "," << j;
        }
      }
    }
    EXPECT_EQ(read.grid.Rows(), 6);
  }
}

// The byte thresholds: 100 is a value, 101 and above missing.
TEST(StataReaderTest, ByteMissingFrom101) {
  std::vector<unsigned char> file = DatabankFixture("v114_lsf.dta");
  DataDTA probe;
  DatabankGrid first(file, probe);
  ASSERT_TRUE(first.opened);
  // The byte column is the fifth; its first value is 100: make it 101.
  const std::size_t record_end = file.size();
  const std::size_t record = 8 + 4 + 2 + 4 + 1 + 20;
  const std::size_t byte_at = record_end - 5 * record + 8 + 4 + 2 + 4;
  ASSERT_EQ(file[byte_at], 100);
  file[byte_at] = 101;
  DataDTA reader;
  DatabankGrid read(file, reader);
  EXPECT_EQ(read.Value(1, 4), -777);
}

// Observation counts beyond the records there are, a data offset beyond the file, a tag the
// header does not know and a file too short for any header.
TEST(StataReaderTest, DamagedHeaders) {
  std::vector<unsigned char> huge = DatabankFixture("v118_msf.dta");
  const std::string text(huge.begin(), huge.end());
  const std::size_t n_at = text.find("<N>") + 3;
  for (std::size_t i = 0; i < 8; ++i) huge[n_at + i] = i < 4 ? 0 : 0xFF;  // N near 2^32
  DataDTA cut;
  DatabankGrid read(huge, cut);
  ASSERT_TRUE(read.opened);
  EXPECT_EQ(cut.options.value_count, 5);

  std::vector<unsigned char> map = DatabankFixture("v117_lsf.dta");
  const std::size_t map_at = std::string(map.begin(), map.end()).find("<map>") + 5 + 9 * 8;
  map[map_at + 3] = 0x7F;
  std::vector<unsigned char> tag = DatabankFixture("v117_lsf.dta");
  std::memcpy(tag.data() + std::string(tag.begin(), tag.end()).find("<label>") + 1, "lobel", 5);
  std::vector<unsigned char> tiny = {114, 2, 1};
  for (auto* bytes : {&map, &tag, &tiny}) {
    testing::ByteUnit unit(*bytes);
    DataDTA reader;
    reader.SetUnit(&unit.unit);
    EXPECT_EQ(testing::ErrorOf([&] { reader.Open(); }), 1819);
  }
}

}  // namespace
}  // namespace quob::datafiles

// Workfiles built by a struct script (fixtures/make_workfile.py): the quarterly file's date
// column, a series from observation 5, the stored missing value, a non-series object passed
// over and the last directory entry read as the series it is; an undated file has no date
// column; damaged files are refused or cut.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "datafiles/databanks/tests/databank_support.h"
#include "datafiles/databanks/workfile_reader.h"
#include "datafiles/tests/reader_test_support.h"

namespace quob::datafiles {
namespace {

using testing::DatabankFixture;
using testing::DatabankGrid;

TEST(WorkfileReaderTest, SeriesReadAsTheScriptWroteThem) {
  std::map<std::string, std::vector<std::vector<std::string>>> by_file;
  for (const auto& r : testing::FixtureRows("workfile_values.txt")) by_file[r[0]].push_back(r);
  ASSERT_EQ(by_file.size(), 2u);
  for (const auto& [file, series] : by_file) {
    SCOPED_TRACE(file);
    DataWF1 reader;
    DatabankGrid read(DatabankFixture(file), reader);
    ASSERT_TRUE(read.opened);
    const bool dated = file == "quarterly.wf1";
    EXPECT_EQ(reader.options.dates_in_data, dated ? 1 : 0);
    const std::int64_t n = dated ? 40 : 6;
    EXPECT_EQ(reader.options.value_count, n);
    if (dated) {
      EXPECT_EQ(read.Text(1, 0), "1990:02");
      EXPECT_EQ(read.Text(40, 0), "2000:01");
    }
    // Every series, the last entry's too, in directory order after the date column.
    for (std::size_t s = 0; s < series.size(); ++s) {
      const auto& r = series[s];
      const auto column = static_cast<std::int64_t>(s) + (dated ? 1 : 0);
      EXPECT_EQ(read.Text(0, column), r[1]);
      const long first = std::atol(r[2].c_str());
      for (long i = 1; i < first; ++i) EXPECT_EQ(read.Value(i, column), -999) << r[1] << i;
      for (std::size_t k = 3; k < r.size(); ++k) {
        const auto row = first + static_cast<long>(k) - 3;
        EXPECT_EQ(read.Value(row, column), r[k] == "." ? -777 : std::strtod(r[k].c_str(), nullptr)) << r[1] << row;
      }
    }
    EXPECT_EQ(read.grid.Columns(), static_cast<std::int64_t>(series.size()) + (dated ? 1 : 0));
  }
}

TEST(WorkfileReaderTest, DamagedFiles) {
  // Not a workfile, and a header cut short: refused.
  std::vector<unsigned char> other = DatabankFixture("undated.wf1");
  other[4] = 'm';
  std::vector<unsigned char> cut = DatabankFixture("undated.wf1");
  cut.resize(100);
  for (auto* bytes : {&other, &cut}) {
    testing::ByteUnit unit(*bytes);
    DataWF1 reader;
    reader.SetUnit(&unit.unit);
    EXPECT_EQ(testing::ErrorOf([&] { reader.Open(); }), 1819);
  }
  // Counts and offsets beyond the file: an entry count of 2^31-1, an observation count as
  // large, and a series whose data offset and last index point past the end.
  std::vector<unsigned char> wild = DatabankFixture("undated.wf1");
  const std::int32_t many = 0x7FFFFFFF;
  std::memcpy(wild.data() + 114, &many, 4);
  std::memcpy(wild.data() + 140, &many, 4);
  std::int32_t directory = 0;
  std::memcpy(&directory, wild.data() + 80, 4);
  const std::size_t second = static_cast<std::size_t>(directory) + 24 + 70;
  std::int32_t data = 0;
  std::memcpy(&data, wild.data() + second + 16, 4);
  std::memcpy(wild.data() + static_cast<std::size_t>(data) + 16, &many, 4);
  DataWF1 reader;
  DatabankGrid read(wild, reader);
  ASSERT_TRUE(read.opened);
  EXPECT_EQ(read.Text(0, 1), "B");
  EXPECT_EQ(read.Value(6, 0), 9.0);
  EXPECT_EQ(read.grid.Columns(), 2);
}

}  // namespace
}  // namespace quob::datafiles

// A database of two file groups built by a struct script (fixtures/make_citibase.py): names
// are found in the right group, the groups' files are found without regard to case, the
// calendars and values come from the index records, and a name not in its key file is
// warned about and passed over.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "datafiles/databanks/citibase_reader.h"
#include "datafiles/databanks/tests/databank_support.h"
#include "datafiles/shared_text.h"
#include "datafiles/tests/reader_test_support.h"

namespace quob::datafiles {
namespace {

//! Hands out the names it is given, in order.
class NameTarget : public EDataTarget {
 public:
  explicit NameTarget(std::vector<std::string> names) : names_(std::move(names)) {}
  bool RequestedName(std::int64_t n) override {
    if (n >= static_cast<std::int64_t>(names_.size())) return false;
    SetSharedText(names_[static_cast<std::size_t>(n)].c_str());
    return true;
  }

 private:
  std::vector<std::string> names_;
};

std::string Folder() { return std::string(QUOB_SOURCE_DIR) + "/datafiles/databanks/tests/fixtures/citibase"; }

TEST(CitibaseReaderTest, SeriesOfBothGroups) {
  const auto rows = testing::FixtureRows("citibase_values.txt");
  ASSERT_EQ(rows.size(), 3u);
  // UNEMP lies in the second group, whose files have lower-case names; the names asked for
  // are in any case.
  NameTarget target({"unemp", "CPI", "Gdp"});
  DataCitibase reader;
  reader.SetFolder(Folder().c_str());
  reader.target = &target;
  ASSERT_TRUE(reader.Open());
  const int frequencies[] = {1, 12, 4};
  const std::size_t order[] = {2, 0, 1};
  for (std::size_t s = 0; s < 3; ++s) {
    const auto& r = rows[order[s]];
    SCOPED_TRACE(r[0]);
    ASSERT_TRUE(reader.NextSeries());
    SeriesInfo info;
    ASSERT_TRUE(reader.GetSeriesInfo(info));
    EXPECT_EQ(reader.source_calendar.frequency, frequencies[s]);
    const int start = std::atoi(r[2].c_str());
    EXPECT_EQ(reader.source_calendar.start_year, start / 100 + 1900);
    EXPECT_EQ(reader.source_calendar.start_period, start % 100);
    EXPECT_EQ(reader.options.value_count, static_cast<std::int64_t>(r.size()) - 3);
    EXPECT_EQ(std::string(info.comment1).substr(0, r[0].size()), r[0]);
    for (std::size_t k = 3; k < r.size(); ++k) {
      ASSERT_TRUE(reader.ReadNextValue());
      EXPECT_EQ(reader.GetValue(), std::strtod(r[k].c_str(), nullptr));
    }
    EXPECT_FALSE(reader.ReadNextValue());
  }
  EXPECT_FALSE(reader.NextSeries());
}

TEST(CitibaseReaderTest, NamesNotInTheDatabase) {
  // ABSENT sorts into group 1 but is not in its key file: warning 1830, and the next name
  // is read; a name after the last directory line ends the reading.
  NameTarget target({"ABSENT", "CPI", "ZZZZ", "GDP"});
  DataCitibase reader;
  reader.SetFolder(Folder().c_str());
  reader.target = &target;
  ASSERT_TRUE(reader.Open());
  ASSERT_TRUE(reader.NextSeries());
  SeriesInfo info;
  EXPECT_EQ(testing::ErrorOf([&] { EXPECT_FALSE(reader.GetSeriesInfo(info)); }), 0);
  ASSERT_TRUE(reader.NextSeries());
  EXPECT_TRUE(reader.GetSeriesInfo(info));
  EXPECT_FALSE(reader.NextSeries());
}

// Record numbers beyond the index file and value positions and ranges beyond the data file:
// the first is warned about as absent, the others read the values the file holds.
TEST(CitibaseReaderTest, NumbersBeyondTheFiles) {
  const auto folder = std::filesystem::temp_directory_path() / "citibase_reader_test";
  std::filesystem::create_directories(folder);
  const auto write = [&](const char* name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  };
  // Records: FAR starts at value 1,000,000; LONG runs 1900-2999 from value 2; WILD's record
  // number is 9.
  std::string index;
  for (const auto& [start, end, position] : {std::tuple{5001, 5002, 1000000}, std::tuple{1, 32767, 2}}) {
    std::string r(84, ' ');
    r[0] = 5;
    r[1] = 0;
    const auto s16 = static_cast<std::int16_t>(start), e16 = static_cast<std::int16_t>(end);
    const auto p32 = static_cast<std::int32_t>(position);
    std::memcpy(r.data() + 2, &s16, 2);
    std::memcpy(r.data() + 4, &e16, 2);
    std::memcpy(r.data() + 8, &p32, 4);
    index += r;
  }
  const float values[3] = {1.5f, 2.5f, 3.5f};
  write("citi.dir", "ZZ\n");
  write("CITI.KEY", "FAR 1\nLONG 2\nWILD 9\n");
  write("CITI.IND", index);
  write("CITI.DB", std::string(reinterpret_cast<const char*>(values), sizeof values));
  NameTarget target({"FAR", "LONG", "WILD"});
  DataCitibase reader;
  reader.SetFolder(folder.string().c_str());
  reader.target = &target;
  ASSERT_TRUE(reader.Open());
  SeriesInfo info;
  ASSERT_TRUE(reader.NextSeries());
  ASSERT_TRUE(reader.GetSeriesInfo(info));
  EXPECT_EQ(reader.options.value_count, 0);
  EXPECT_FALSE(reader.ReadNextValue());
  ASSERT_TRUE(reader.NextSeries());
  ASSERT_TRUE(reader.GetSeriesInfo(info));
  EXPECT_EQ(reader.options.value_count, 2);
  ASSERT_TRUE(reader.ReadNextValue());
  EXPECT_EQ(reader.GetValue(), 2.5);
  ASSERT_TRUE(reader.NextSeries());
  EXPECT_FALSE(reader.GetSeriesInfo(info));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace quob::datafiles

// The portable writer's lines and its round trip through the portable reader; the databank
// files of the TSP writer, one per series in the PATH folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "datafiles/format_codes.h"
#include "datafiles/reader_factory.h"
#include "datafiles/tests/calendar_cases.h"
#include "datafiles/tests/reader_test_support.h"
#include "datafiles/tests/text_capture_unit.h"
#include "datafiles/textbanks/portable_reader.h"
#include "datafiles/textbanks/portable_writer.h"
#include "datafiles/textbanks/tsp_writer.h"
#include "datafiles/writer_factory.h"
#include "runtime/missing_value.h"
#include "runtime/settings/settings_table.h"

namespace quob::datafiles {
namespace {

using runtime::ECalendar;
namespace fs = std::filesystem;

// Sends made-up series through the real writers and checks the text they produce. SeriesSource
// plays the data source for CopyAll; WritePortable returns the captured text, which the tests
// compare line by line or pass to ReadPortable, where a WantOnly target records what the reader
// gives back. The TSP tests use the same source but look at files in a temporary folder, reached
// through the global path setting that SetUp fills and TearDown clears. FrequencyWords calls the
// reader's static word parser directly.
const double NA = runtime::MissingValue();

struct SourceSeries {
  std::string name;
  ECalendar calendar;
  std::vector<double> values;  //!< entries 1..n, all written
  std::vector<std::string> comments;
};

// Serves the series list in order: SeriesCount starts over, NextSeries moves on, and ValueAt and
// CommentLine then refer to the series reached. That series is held as a pointer into the vector,
// so the list must not change during a copy.
class SeriesSource : public ECopySource {
 public:
  std::vector<SourceSeries> series;
  std::int64_t SeriesCount() override {
    // Going back to the start lets one source be written more than once.
    next_ = 0;
    return static_cast<std::int64_t>(series.size());
  }
  void NextSeries(CopyInfo& info, SeriesInfo*) override {
    // There is no check for the end: the caller may ask for at most as many series as SeriesCount
    // gave.
    current_ = &series[next_++];
    comment_ = 0;
    info = CopyInfo{};
    std::snprintf(info.name, sizeof info.name, "%s", current_->name.c_str());
    info.calendar = current_->calendar;
    info.first = 1;
    // An empty series gets last = 0, which lies before first, along with has_data = 0.
    info.last = static_cast<std::int64_t>(current_->values.size());
    info.has_data = current_->values.empty() ? 0 : 1;
  }
  // Entries count from 1, so entry 1 is values[0].
  void ValueAt(std::int64_t n, CopyInfo& info) override { info.value = current_->values[static_cast<std::size_t>(n - 1)]; }
  bool CommentLine(char* buffer, std::size_t size) override {
    // Each call gives one line and moves on; NextSeries sets the position back to the first.
    if (comment_ >= current_->comments.size()) return false;
    std::snprintf(buffer, size, "%s", current_->comments[comment_++].c_str());
    return true;
  }

 private:
  std::size_t next_ = 0;
  std::size_t comment_ = 0;
  const SourceSeries* current_ = nullptr;
};

std::string WritePortable(SeriesSource& source) {
  testing::CaptureUnit out;
  std::unique_ptr<EBaseCopy> writer = CreateDataWriter(kFormatPortable);
  writer->unit = &out.unit;
  // Series in these tests carry at most two comments, as many as the portable reader keeps.
  writer->header_lines = 2;
  writer->CopyAll(source);
  return out.device->written;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  // An empty line gives an empty string, but the newline that ends the text adds no further
  // element.
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<double> Ramp(int n) {
  std::vector<double> v;
  // The fraction .25 is exact in binary and in few decimals, so these values print and read back
  // without rounding.
  for (int i = 1; i <= n; ++i) v.push_back(i + 0.25);
  return v;
}

TEST(PortableWriter, BlockLines) {
  SeriesSource source;
  source.series = {{"Q3", testing::PerYear(4, 1990, 3), {1.5, NA, -2.0}, {"first comment", "second"}}};
  const std::vector<std::string> lines = Lines(WritePortable(source));
  const std::vector<std::string> expected = {
      "", "", " Q3", " Quarterly Data From 1990:03 To 1991:01", " first comment", " second", "",
      std::string(79, '='),
      "   1990:01" + std::string(32, ' ') + "      1.50000000       NA       ",
      "   1991:01     -2.00000000"};
  // The message is built only on failure, and then writes the source a second time.
  ASSERT_EQ(lines.size(), expected.size()) << WritePortable(source);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i == 3) continue;  // the range text is the calendar's own
    EXPECT_EQ(lines[i], expected[i]) << i;
  }
  // rfind from position 0 can match only at the start, which makes this a test of the prefix.
  EXPECT_EQ(lines[3].rfind(" Quarterly Data From ", 0), 0u) << lines[3];
}

TEST(PortableWriter, ValuesALineByCalendar) {
  struct Case {
    ECalendar calendar;
    int values;
    std::vector<std::size_t> per_line;  // values on each data line
  };
  // Monthly data from period 2 has a gap of 1, so its first line holds 3 values instead of 4.
  // Yearly data also goes 4 a line, although its period is always 1. The default calendar takes 5
  // a line.
  const Case cases[] = {
      {testing::PerYear(12, 1990, 1), 14, {4, 4, 4, 2}},
      {testing::PerYear(12, 1990, 2), 6, {3, 3}},
      {testing::PerYear(1, 1990, 1), 6, {4, 2}},
      {ECalendar{}, 7, {5, 2}},
  };
  for (const Case& c : cases) {
    SeriesSource source;
    source.series = {{"X", c.calendar, Ramp(c.values), {}}};
    const std::vector<std::string> lines = Lines(WritePortable(source));
    // Without comments six lines come before the data: two empty ones, the name, the range, an
    // empty one and the rule.
    ASSERT_EQ(lines.size(), 6 + c.per_line.size());
    for (std::size_t i = 0; i < c.per_line.size(); ++i) {
      std::istringstream fields(lines[6 + i]);
      std::vector<std::string> words;
      for (std::string w; fields >> w;) words.push_back(w);
      EXPECT_EQ(words.size(), c.per_line[i] + 1) << lines[6 + i];
      // The label is right-aligned in 10 places: "1990:01" has 7 characters and so starts at index
      // 3.
      EXPECT_EQ(lines[6 + i].find_first_not_of(' '), 10 - words[0].size()) << lines[6 + i];
    }
  }
}

// Takes the one series named in only, or every series when it is empty, and keeps the comments and
// the calendar of each one finished.
class WantOnly : public testing::RecordingTarget {
 public:
  std::string only;
  std::vector<SeriesInfo> infos;
  std::vector<ECalendar> calendars;
  bool WantSeries(TransferRecord& r) override { return only.empty() || only == r.name; }
  void EndSeries(TransferRecord& r, const ECalendar& calendar, const SeriesInfo* info) override {
    RecordingTarget::EndSeries(r, calendar, info);
    // A default entry stands in for absent comments, so infos and calendars keep the same index
    // for a series.
    infos.push_back(info != nullptr ? *info : SeriesInfo{});
    calendars.push_back(calendar);
  }
};

void ReadPortable(const std::string& text, WantOnly& target) {
  testing::BytesUnit unit(text);
  std::unique_ptr<EBaseRead> reader(CreateDataReader(kFormatPortable));
  // The assertion leaves only this helper; the calling test goes on with a target that has
  // recorded nothing.
  ASSERT_NE(dynamic_cast<DataPortable*>(reader.get()), nullptr);
  reader->SetUnit(&unit.unit);
  reader->ReadAll(target);
}

TEST(PortableReader, ReadsBackValuesDatesMissingAndComments) {
  SeriesSource source;
  // The series cover a start inside a line (Q in quarter 3, M in November, D on a Wednesday), a
  // missing value between others, one or two comments or none, and calendars with and without day
  // numbers. Names are in upper case because the reader turns them into it.
  source.series = {
      {"Q", testing::PerYear(4, 1990, 3), {1.5, NA, -2.0, 1e-3, 7}, {"prices, 1990=100", "  second line"}},
      {"M", testing::PerYear(12, 2001, 11), Ramp(14), {}},
      {"ANNUAL", testing::PerYear(1, 1950, 1), {3, 4}, {"one comment"}},
      {"U", ECalendar{}, Ramp(11), {}},
      {"D", testing::DayCalendar(runtime::kPerWeek, 5, 2024, 1, 3), Ramp(8), {}},
      {"W", testing::DayCalendar(runtime::kDaysPer, 7, 2024, 1, 1), Ramp(3), {}},
  };
  const std::string text = WritePortable(source);
  WantOnly target;
  ReadPortable(text, target);
  // Has to stop the test on a mismatch, since the loop uses one index for the source and the
  // target.
  ASSERT_EQ(target.order.size(), source.series.size()) << text;
  for (std::size_t s = 0; s < source.series.size(); ++s) {
    const SourceSeries& want = source.series[s];
    EXPECT_EQ(target.order[s], want.name);
    const ECalendar& got = target.calendars[s];
    EXPECT_EQ(got.calendar_class, want.calendar.calendar_class) << want.name;
    EXPECT_EQ(got.frequency, want.calendar.frequency) << want.name;
    if (want.calendar.calendar_class == runtime::kPerYear) {
      EXPECT_EQ(got.start_year, want.calendar.start_year) << want.name;
      EXPECT_EQ(got.start_period, want.calendar.start_period) << want.name;
    } else {
      EXPECT_EQ(got.start_number, want.calendar.start_number) << want.name;
    }
    for (std::size_t i = 0; i < want.values.size(); ++i) {
      // At counts entries from 1, as the source does.
      const double value = target.At(want.name, static_cast<std::int64_t>(i + 1));
      if (runtime::IsValidValue(want.values[i])) {
        // The tolerance fits the 8 decimals of the fixed form used with 4 values a line.
        EXPECT_NEAR(value, want.values[i], 1e-8) << want.name << i;
      } else {
        EXPECT_FALSE(runtime::IsValidValue(value)) << want.name << i;
      }
    }
    ASSERT_EQ(target.infos[s].comment_lines, static_cast<std::int16_t>(want.comments.size())) << want.name;
    if (!want.comments.empty()) {
      EXPECT_STREQ(target.infos[s].comment1, want.comments[0].c_str());
    }
    if (want.comments.size() > 1) {
      // The second comment begins with two blanks of its own, which survive because the reader
      // cuts only the one the writer added.
      EXPECT_STREQ(target.infos[s].comment2, want.comments[1].c_str());
    }
  }
}

TEST(PortableReader, SkipsToTheRequestedSeries) {
  SeriesSource source;
  source.series = {{"FIRST", testing::PerYear(4, 1990, 1), Ramp(9), {"c"}},
                   {"SECOND", testing::PerYear(4, 1990, 2), {8, 9}, {}}};
  WantOnly target;
  target.only = "SECOND";
  ReadPortable(WritePortable(source), target);
  ASSERT_EQ(target.order, std::vector<std::string>{"SECOND"});
  // FIRST is parsed in full even though it is not wanted; its nine values must not show up here.
  EXPECT_EQ(target.At("SECOND", 1), 8);
  EXPECT_EQ(target.At("SECOND", 2), 9);
  // The start comes from the range line. The label of the first data line is 1990:01, the start of
  // its group of four, and would give period 1.
  EXPECT_EQ(target.calendars[0].start_period, 2);
}

TEST(PortableReader, FrequencyWords) {
  struct Case {
    const char* word;
    int calendar_class;
    int frequency;
  };
  // "Quartal" and "D" match no whole word and fall back to their first letter. "Daily(7)" goes
  // through the pattern with a number, not through the letter form "7", so it stays in class
  // kPerWeek.
  const Case cases[] = {
      {"Undated", runtime::kUndated, 1},   {"Annual", runtime::kPerYear, 1},
      {"Semi-Annual", runtime::kPerYear, 2}, {"Quarterly", runtime::kPerYear, 4},
      {"Monthly", runtime::kPerYear, 12},  {"52/Year", runtime::kPerYear, 52},
      {"Daily(6)", runtime::kPerWeek, 6},  {"Daily(7)", runtime::kPerWeek, 7},
      {"Weekly", runtime::kDaysPer, 7},    {"BiWeekly", runtime::kDaysPer, 14},
      {"10-Day", runtime::kDaysPer, 10},   {"Irregular", runtime::kIrregular, 1},
      {"Quartal", runtime::kPerYear, 4},   {"D", runtime::kPerWeek, 5},
      {"7x", runtime::kDaysPer, 1},
  };
  for (const Case& c : cases) {
    ECalendar calendar;
    bool skip = false;
    ASSERT_TRUE(DataPortable::ParseFrequency(c.word, calendar, skip)) << c.word;
    EXPECT_EQ(calendar.calendar_class, c.calendar_class) << c.word;
    EXPECT_EQ(calendar.frequency, c.frequency) << c.word;
    // Only the letter form "7" asks for a further word to be passed over.
    EXPECT_EQ(skip, c.word[0] == '7') << c.word;
  }
  // "5/Day" fits neither "/Year" nor "-Day" after its number, an empty word has no letter to go
  // by, and no row has the letter "P" or "x".
  for (const char* word : {"Panel(3)", "5/Day", "", "xyz"}) {
    ECalendar calendar;
    bool skip = false;
    EXPECT_FALSE(DataPortable::ParseFrequency(word, calendar, skip)) << word;
  }
}

TEST(PortableReader, UnknownFrequencyIsError1844) {
  WantOnly target;
  // The range line has the usual shape except for its first word, so the error comes from there,
  // before the comments or data are read.
  const std::string text = "\n\n X\n Panel(3) Data From 1:1 To 2:3\n\n" + std::string(79, '=') + "\n       1:1 1 2 3\n";
  EXPECT_EQ(testing::ErrorOf([&] { ReadPortable(text, target); }), 1844);
}

// The TSP writer's files in a fresh PATH folder.
class TspWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random number keeps test runs that go on at the same time out of each other's folders.
    folder_ = fs::temp_directory_path() / ("quob_tsp_" + std::to_string(std::random_device{}()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    std::snprintf(runtime::Settings().path, sizeof runtime::Settings().path, "%s", folder_.c_str());
  }
  void TearDown() override {
    // The setting is global, so it is cleared to keep later tests from using a folder that is
    // gone.
    runtime::Settings().path[0] = '\0';
    fs::remove_all(folder_);
  }
  std::vector<std::string> FileLines(const char* name) {
    // A file that does not exist gives no lines, which the callers' size check then reports.
    std::ifstream in(folder_ / name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  void Write(SeriesSource& source) {
    testing::CaptureUnit out;
    std::unique_ptr<EBaseCopy> writer = CreateDataWriter(kFormatTSP);
    ASSERT_NE(dynamic_cast<CopyTSP*>(writer.get()), nullptr);
    writer->unit = &out.unit;
    writer->header_lines = 2;
    writer->CopyAll(source);
    EXPECT_EQ(out.device->written, "");  // the unit given to COPY is not written to
  }
  fs::path folder_;
};

TEST_F(TspWriter, HeadLinesByCalendar) {
  SeriesSource source;
  source.series = {
      {"QTR", testing::PerYear(4, 1990, 1), Ramp(40), {}},
      {"MON", testing::PerYear(12, 1990, 1), Ramp(15), {"monthly", "two"}},
      {"ANN", testing::PerYear(1, 1960, 1), {1, NA, 3}, {}},
      {"UND", ECalendar{}, Ramp(25), {}},
  };
  Write(source);
  struct Case {
    const char* file;
    std::vector<std::string> head;
    std::size_t values;
    const char* first;
  };
  // Dated series open with the negative frequency and the first and last date: 40 quarters from
  // 1990.1 end in 1999.4, and 15 months from 1990.01 in 1991.03. An undated one has " 1" and its
  // number of values instead. Comments come first, each led by "c", and the values follow one to a
  // line.
  const Case cases[] = {
      {"QTR.DB", {"-4", "1990.1 1999.4"}, 40, " 1.250000"},
      {"MON.DB", {"cmonthly", "ctwo", "-12", "1990.01 1991.03"}, 15, " 1.250000"},
      {"ANN.DB", {"-1", "1960 1962"}, 3, " 1.000000"},
      {"UND.DB", {" 1", "25"}, 25, " 1.250000"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = FileLines(c.file);
    ASSERT_EQ(lines.size(), c.head.size() + c.values) << c.file;
    for (std::size_t i = 0; i < c.head.size(); ++i) EXPECT_EQ(lines[i], c.head[i]) << c.file;
    EXPECT_EQ(lines[c.head.size()], c.first) << c.file;
  }
  // After the two head lines, index 3 is the second value, the missing one, which is written as
  // this large number.
  EXPECT_EQ(FileLines("ANN.DB")[3], " 1.e+39");
}

TEST_F(TspWriter, AFileThatCannotBeCreatedIsError1803) {
  fs::create_directory(folder_ / "A.DB");  // a folder where the file should go
  SeriesSource source;
  source.series = {{"A", testing::PerYear(4, 1990, 1), Ramp(4), {}}};
  EXPECT_EQ(testing::ErrorOf([&] { Write(source); }), 1803);
  // Checked first because back() on an empty list is undefined.
  ASSERT_FALSE(testing::MessageCounter::texts().empty());
  EXPECT_NE(testing::MessageCounter::texts().back().find((folder_ / "A.DB").string()), std::string::npos);
}

}  // namespace
}  // namespace quob::datafiles

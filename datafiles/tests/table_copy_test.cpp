// The writer framework: the table driver's alignment of calendars, its layouts and date
// column, the series driver, header comments and checked output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafiles/base_copy.h"
#include "datafiles/delimited_text_writers.h"
#include "datafiles/free_binary_writers.h"
#include "datafiles/tests/calendar_cases.h"
#include "datafiles/tests/text_capture_unit.h"
#include "runtime/calendar/day_number.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"
#include "runtime/tests/unit_test_support.h"

namespace quob::datafiles {
namespace {

using runtime::ECalendar;
using testing::CaptureUnit;
using testing::PerYear;
using testing_support::ErrorNumberOf;

// Series held in vectors go through a writer's CopyAll, and the captured text is compared whole,
// so quotes, blanks and line ends count too. VectorSource plays the data side: SeriesCount rewinds
// it, NextSeries describes one series and leaves a pointer to it in CopyInfo, and ValueAt follows
// that pointer. Copy wraps this for tests that need only a picture and a line width; others set up
// the unit and writer themselves to reach date formats, comments, failures or recorded calls. NA
// stands for entries a series does not hold, which CSV tables down the page show as "".
const double NA = runtime::MissingValue();

ECalendar PerWeek(int days, int year, int month, int day) {
  return testing::DayCalendar(runtime::kPerWeek, days, year, month, day);
}

struct TestSeries {
  const char* name;
  ECalendar calendar;
  // Entry number of values[0], counted from 1 at the calendar's start; a value above 1 starts the
  // series later than its calendar.
  std::int64_t first;
  std::vector<double> values;
};

// Series held in vectors; entries first .. first + size - 1 are written.
class VectorSource : public ECopySource {
 public:
  std::vector<TestSeries> series;
  DataOptions layout;
  std::vector<std::string> comments;
  std::int64_t unwanted = -1;  //!< an entry the sample excludes

  // Rewinding here lets one source serve several CopyAll calls, as the refusal and failure tests
  // do. The comment position is not rewound, so comment lines are delivered only once.
  std::int64_t SeriesCount() override {
    next_ = 0;
    return static_cast<std::int64_t>(series.size());
  }
  // Must follow SeriesCount and be called at most that many times, as the index is not checked.
  void NextSeries(CopyInfo& info, SeriesInfo*) override {
    const TestSeries& s = series[next_++];
    info.calendar = s.calendar;
    info.first = info.defined_first = s.first;
    // For an empty series last comes out as first - 1; has_data is what marks it as empty.
    info.last = info.defined_last = s.first + static_cast<std::int64_t>(s.values.size()) - 1;
    info.has_data = s.values.empty() ? 0 : 1;
    // Points into the series vector, which must not change while a copy is running.
    info.source_data = &s;
    std::snprintf(info.name, sizeof info.name, "%s", s.name);
  }
  void ValueAt(std::int64_t n, CopyInfo& info) override {
    const auto* s = static_cast<const TestSeries*>(info.source_data);
    // Entries outside the vector answer NA instead of failing: with first = 3, entry 1 gives k =
    // -2, and entry 3 gives the first value.
    const std::int64_t k = n - s->first;
    info.value = k >= 0 && k < static_cast<std::int64_t>(s->values.size()) ? s->values[k] : NA;
  }
  bool Prepare(DataOptions& out) override {
    out = layout;
    return true;
  }
  bool EntryWanted(std::int64_t n) override { return n != unwanted; }
  bool CommentLine(char* buffer, std::size_t size) override {
    if (next_comment_ >= comments.size()) return false;
    std::snprintf(buffer, size, "%s", comments[next_comment_++].c_str());
    return true;
  }

 private:
  std::size_t next_ = 0;
  std::size_t next_comment_ = 0;
};

// Runs one copy through a fresh unit and writer, so nothing but the source carries over between
// calls.
template <class Writer>
std::string Copy(VectorSource& source, const char* picture = "%.0lf", std::int64_t across = 0) {
  CaptureUnit out;
  Writer writer;
  writer.unit = &out.unit;
  std::snprintf(writer.picture, sizeof writer.picture, "%s", picture);
  writer.picture_given = true;
  writer.across = across;
  writer.CopyAll(source);
  return out.device->written;
}

VectorSource MonthlyAndQuarterly(bool dates, std::int32_t orientation) {
  VectorSource source;
  source.series = {{"M", PerYear(12, 1990, 1), 1, {1, 2, 3, 4}}, {"Q", PerYear(4, 1990, 1), 1, {10, 20}}};
  source.layout.dates_in_data = dates ? 1 : 0;
  source.layout.orientation = orientation;
  return source;
}

TEST(TableCopy, MonthlyAndQuarterlyInOneCsvTable) {
  VectorSource source = MonthlyAndQuarterly(true, kDownPage);
  // A quarter's value sits in its first month: 1990:2 lands on 1990:04, and the months between
  // stay empty.
  EXPECT_EQ(Copy<CopyCSV>(source, "%lf"),
            "\"Date\",\"M\",\"Q\"\n"
            "\"1990:01\",1.000000,10.000000\n"
            "\"1990:02\",2.000000,\"\"\n"
            "\"1990:03\",3.000000,\"\"\n"
            "\"1990:04\",4.000000,20.000000\n");
}

TEST(TableCopy, AnnualValuesSitInTheFirstQuarter) {
  VectorSource source;
  source.series = {{"A", PerYear(1, 1990, 1), 1, {100, 200}},
                   {"Q", PerYear(4, 1990, 3), 1, {1, 2, 3, 4, 5, 6}}};
  source.layout.dates_in_data = 1;
  // The table spans the union of both ranges, from the annual start at 1990:01 to the last
  // quarterly value at 1991:04, though Q begins only at 1990:03.
  EXPECT_EQ(Copy<CopyCSV>(source),
            "\"Date\",\"A\",\"Q\"\n"
            "\"1990:01\",100,\"\"\n\"1990:02\",\"\",\"\"\n\"1990:03\",\"\",1\n\"1990:04\",\"\",2\n"
            "\"1991:01\",200,3\n\"1991:02\",\"\",4\n\"1991:03\",\"\",5\n\"1991:04\",\"\",6\n");
}

TEST(TableCopy, SeveralYearsPerEntryFillTheirOwnYears) {
  ECalendar five_years;
  five_years.calendar_class = runtime::kYearsPer;
  five_years.frequency = 5;
  five_years.start_year = 1990;
  VectorSource source;
  source.series = {{"F", five_years, 1, {100, 200}}, {"A", PerYear(1, 1991, 1), 1, {1, 2, 3, 4, 5}}};
  source.layout.dates_in_data = 1;
  // Entry 2 of a five-year calendar starting in 1990 is 1995, so 200 shares its row with the fifth
  // annual value.
  EXPECT_EQ(Copy<CopyCSV>(source),
            "\"Date\",\"F\",\"A\"\n\"1990:01\",100,\"\"\n\"1991:01\",\"\",1\n\"1992:01\",\"\",2\n"
            "\"1993:01\",\"\",3\n\"1994:01\",\"\",4\n\"1995:01\",200,5\n");
}

TEST(TableCopy, FiveAndSevenDayWeeksMakeADailyTable) {
  VectorSource source;
  // 1990:1:5 is a Friday: the five-day series has no entries on the weekend.
  source.series = {{"W5", PerWeek(5, 1990, 1, 5), 1, {1, 2}}, {"W7", PerWeek(7, 1990, 1, 5), 1, {1, 2, 3, 4}}};
  source.layout.dates_in_data = 1;
  EXPECT_EQ(Copy<CopyCSV>(source),
            "\"Date\",\"W5\",\"W7\"\n"
            "\"1990:01:05\",1,1\n\"1990:01:06\",\"\",2\n\"1990:01:07\",\"\",3\n\"1990:01:08\",2,4\n");
}

TEST(TableCopy, SeriesInRowsHoldOnlyTheirOwnEntries) {
  VectorSource source = MonthlyAndQuarterly(true, kAcrossPage);
  // Across the page a row is not padded with empty cells: Q gives two cells, and its 20 for the
  // second quarter comes directly after the 10.
  EXPECT_EQ(Copy<CopyCSV>(source),
            "\"\",\"1990:01\",\"1990:02\",\"1990:03\",\"1990:04\"\n"
            "\"M\",1,2,3,4\n"
            "\"Q\",10,20\n");
}

TEST(TableCopy, IncommensurableFrequenciesAreRefused) {
  VectorSource source;
  source.series = {{"Q", PerYear(4, 1990, 1), 1, {1}}, {"S", PerYear(6, 1990, 1), 1, {1}}};
  // Neither 4 nor 6 divides the other, so there is no common table calendar among the two.
  EXPECT_EQ(ErrorNumberOf([&] { Copy<CopyCSV>(source); }), 1838);
  // An undated series next to a dated one is refused with the same error.
  source.series[1] = {"U", ECalendar{}, 1, {1}};
  EXPECT_EQ(ErrorNumberOf([&] { Copy<CopyCSV>(source); }), 1838);
}

// Free format that also records where the driver asked for line breaks.
class BreakRecorder : public CopyFree {
 public:
  bool LineBreak(std::int64_t row, std::int64_t column) override {
    breaks.push_back(std::to_string(row) + ":" + std::to_string(column));
    // Passing the call on keeps the output that of plain CopyFree, so text and breaks can be
    // checked in one run.
    return CopyFree::LineBreak(row, column);
  }
  std::vector<std::string> breaks;
};

TEST(TableCopy, AcrossBreaksEveryFourValues) {
  VectorSource source;
  const ECalendar undated;
  for (const char* name : {"A", "B", "C", "D", "E", "F"}) {
    // Entry 1 is the letter's place, 1 for A up to 6 for F, and entry 2 is 0, so the two rows are
    // easy to tell apart.
    source.series.push_back({name, undated, 1, {static_cast<double>(name[0] - 'A' + 1), 0}});
  }
  CaptureUnit out;
  BreakRecorder writer;
  writer.unit = &out.unit;
  // The picture is itself the format string here, so %% is needed to store a single percent sign;
  // Copy passes its picture through %s and needs none.
  std::snprintf(writer.picture, sizeof writer.picture, "%%.0lf");
  writer.picture_given = true;
  writer.across = 4;
  writer.CopyAll(source);
  EXPECT_EQ(out.device->written, "1 2 3 4 \n5 6 \n0 0 0 0 \n0 0 \n");
  // Six values at four to a line bring requests at columns 0 and 4 of each row, and none at 6.
  EXPECT_EQ(writer.breaks, (std::vector<std::string>{"1:0", "1:4", "2:0", "2:4"}));
}

TEST(TableCopy, UndatedDateColumnAndSampleGaps) {
  VectorSource source;
  source.series = {{"X", ECalendar{}, 1, {5, 6, 7}}};
  source.layout.dates_in_data = 1;
  source.unwanted = 2;
  // The excluded entry loses its whole row, and the later row keeps its own number, 000003, rather
  // than being renumbered.
  EXPECT_EQ(Copy<CopyCSV>(source), "\"Date\",\"X\"\n\"000001\",5\n\"000003\",7\n");
}

TEST(TableCopy, DateFormatPicture) {
  VectorSource source = MonthlyAndQuarterly(true, kDownPage);
  source.series.pop_back();
  CaptureUnit out;
  CopyTDF writer;
  writer.unit = &out.unit;
  writer.SetDateFormat("mm/yy");
  writer.CopyAll(source);
  EXPECT_EQ(out.device->written, "Date\tM\n01/90\t1\n02/90\t2\n03/90\t3\n04/90\t4\n");
}

TEST(TableCopy, NoSeriesWithDataIsWarning510AndWritesNothing) {
  VectorSource source;
  source.series = {{"E", PerYear(4, 1990, 1), 1, {}}};
  // Cleared first because the warning lets CopyAll return normally: the number left here is the
  // only sign of it.
  runtime::LastErrorNumber = 0;
  EXPECT_EQ(Copy<CopyCSV>(source), "");
  EXPECT_EQ(runtime::LastErrorNumber, 510);
}

TEST(TableCopy, FailedWritesAreErrors) {
  VectorSource source = MonthlyAndQuarterly(true, kDownPage);
  CaptureUnit out;
  out.device->fail = true;
  CopyCSV writer;
  writer.unit = &out.unit;
  // The table driver and the binary writer below must both report the failed device.
  EXPECT_EQ(ErrorNumberOf([&] { writer.CopyAll(source); }), 1855);
  CopyBinary binary;
  binary.unit = &out.unit;
  EXPECT_EQ(ErrorNumberOf([&] { binary.CopyAll(source); }), 1855);
}

TEST(TableCopy, AFullDiskIsAnErrorWhenTheFileIsClosed) {
  runtime::UNIT unit("FULL");
  // On Linux /dev/full opens normally but refuses written data for lack of space, so a small
  // buffered table may meet the error only when it is flushed.
  if (unit.device->Open("T", "/dev/full", runtime::kModeWrite | runtime::kModeNoRetry, 0) <= 0) {
    GTEST_SKIP() << "no /dev/full";
  }
  VectorSource source = MonthlyAndQuarterly(true, kDownPage);
  CopyCSV writer;
  writer.unit = &unit;
  EXPECT_EQ(ErrorNumberOf([&] { writer.CopyAll(source); }), 1855);
}

TEST(TableCopy, FreeFormatRowsStartEachLineWithItsDate) {
  VectorSource source;
  source.series = {{"M", PerYear(12, 1990, 1), 1, {1, 2, 3, 4, 5, 6}}};
  source.layout.dates_in_data = 1;
  source.layout.orientation = kAcrossPage;
  // The line width of 4 counts values and not the date, so the second line starts at the fifth
  // month, 1990:05.
  EXPECT_EQ(Copy<CopyFree>(source, "%.0lf", 4), "1990:01 1 2 3 4 \n1990:05 5 6 \n");
}

TEST(TableCopy, PanelRowsRunThroughEachIndividual) {
  ECalendar panel = PerYear(1, 1990, 1);
  panel.panel_kind = runtime::kPanel;
  // Two entries per individual: 1 and 2 belong to the first, 3 and 4 to the second, so the dates
  // start again at 1990:01. R begins at entry 3 and therefore meets P's 21.
  panel.panel_record_length = 2;
  VectorSource source;
  source.series = {{"P", panel, 1, {11, 12, 21, 22}}, {"R", panel, 3, {5}}};
  source.layout.dates_in_data = 1;
  EXPECT_EQ(Copy<CopyCSV>(source),
            "\"Date\",\"P\",\"R\"\n\"1990:01\",11,\"\"\n\"1991:01\",12,\"\"\n"
            "\"1990:01\",21,5\n\"1991:01\",22,\"\"\n");
}

// A series writer that records what the driver hands it.
class SeriesRecorder : public ESeriesCopy {
 public:
  void BeginFile(ECopySource&) override { log += "file;"; }
  void BeginSeries(const CopyInfo& info, const SeriesInfo& comments) override {
    // Logged as name(count:comment1|comment2), so the count and the texts can be checked
    // separately.
    log += std::string(info.name) + "(" + std::to_string(comments.comment_lines) + ":" + comments.comment1 + "|" +
           comments.comment2 + ")";
  }
  void WriteValue(const CopyInfo& info) override { log += " " + std::to_string(static_cast<int>(info.value)); }
  void EndSeries(const CopyInfo&) override { log += ";"; }
  void EndFile() override { log += "end"; }
  std::string log;
};

TEST(SeriesCopy, WritesEveryEntryAndPassesOverEmptySeries) {
  VectorSource source;
  source.series = {{"A", PerYear(4, 1990, 1), 2, {1, 2, 3}}, {"E", PerYear(4, 1990, 1), 1, {}},
                   {"B", ECalendar{}, 1, {9}}};
  source.comments = {"first", "second", "third"};
  source.unwanted = 3;  // the series driver does not consult the sample
  SeriesRecorder writer;
  writer.header_lines = 3;
  runtime::LastErrorNumber = 0;
  writer.CopyAll(source);
  EXPECT_EQ(runtime::LastErrorNumber, 510);
  // E leaves no trace in the log, only warning 510. A starts at entry 2, so its value 2 is the
  // excluded entry 3 and is still written. B is given a count of 2 with both texts empty.
  EXPECT_EQ(writer.log, "file;A(2:first|second) 1 2 3;B(2:|) 9;end");
}

TEST(FreeCopy, HeaderCommentsComeFirst) {
  VectorSource source;
  source.series = {{"X", ECalendar{}, 1, {1, 2}}};
  source.comments = {"a comment"};
  CaptureUnit out;
  CopyFree writer;
  writer.unit = &out.unit;
  writer.header_lines = 1;
  std::snprintf(writer.picture, sizeof writer.picture, "%%.1lf");
  writer.picture_given = true;
  writer.CopyAll(source);
  // The comment line stands unquoted ahead of the names, and each value is followed by a blank
  // even at the end of a line.
  EXPECT_EQ(out.device->written, "a comment\nX \n1.0 \n2.0 \n");
  EXPECT_EQ(out.device->closes, 0);  // free format leaves the unit open
}

}  // namespace
}  // namespace quob::datafiles

// The native reader: series written with the native writer through the copy driver and read
// back through the reader factory; an old-layout file; a file that is not native.
#include "datafiles/native_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "datafiles/native_writer.h"
#include "datafiles/reader_factory.h"
#include "datafiles/tests/calendar_cases.h"
#include "datafiles/tests/native_byte_unit.h"
#include "datafiles/tests/reader_test_support.h"
#include "runtime/calendar/day_number.h"
#include "runtime/missing_value.h"

namespace quob::datafiles {
namespace {

using runtime::ECalendar;
using testing::ByteUnit;

const double NA = runtime::MissingValue();

ECalendar PerYear(int frequency, int year, int period) { return testing::PerYear(frequency, year, period, 0); }

ECalendar Daily(int year, int month, int day) { return testing::DayCalendar(runtime::kDaysPer, 1, year, month, day); }

// One series of the copy source: values of entries 1..n, written from first to last.
struct SourceSeries {
  // Entry numbers count from 1 and last is included; a series without data has no values and the
  // range 1 to 0.
  std::string name;
  ECalendar calendar;
  std::vector<double> values;
  std::int64_t first, last;
  std::vector<std::string> comments;
};

// The copy source of the round trip: hands out the series and, per series, its comment lines.
class SeriesSource : public ECopySource {
 public:
  std::vector<SourceSeries> series;
  // Also goes back to the first series, so it has to be called before the NextSeries calls of each
  // pass. NextSeries does not check for the end and may be called at most as often as the count
  // returned here.
  std::int64_t SeriesCount() override {
    next_ = 0;
    return static_cast<std::int64_t>(series.size());
  }
  void NextSeries(CopyInfo& info, SeriesInfo*) override {
    // Points into the series vector, which must not change during a copy. ValueAt and CommentLine
    // depend on this pointer and so need a NextSeries call first.
    current_ = &series[next_++];
    comment_ = 0;
    // A name too long for the field is cut and still terminated.
    std::snprintf(info.name, sizeof info.name, "%s", current_->name.c_str());
    info.calendar = current_->calendar;
    info.first = current_->first;
    info.last = current_->last;
    info.has_data = current_->values.empty() ? 0 : 1;
  }
  void ValueAt(std::int64_t n, CopyInfo& info) override {
    // Entry n is at index n - 1, so a range starting at 3 begins with values[2].
    info.value = current_->values[static_cast<std::size_t>(n - 1)];
  }
  bool CommentLine(char* buffer, std::size_t size) override {
    // The end is signalled by false, with the buffer left as it was. NextSeries resets the
    // counter, so each series starts with its own first line.
    if (comment_ >= current_->comments.size()) return false;
    std::snprintf(buffer, size, "%s", current_->comments[comment_++].c_str());
    return true;
  }

 private:
  std::size_t next_ = 0;
  std::size_t comment_ = 0;
  const SourceSeries* current_ = nullptr;
};

// What the target was told at the end of each series.
struct Delivered {
  ECalendar calendar;
  SeriesInfo info;
};

class KeepingTarget : public testing::RecordingTarget {
 public:
  std::map<std::string, Delivered> delivered;
  void EndSeries(TransferRecord& r, const ECalendar& calendar, const SeriesInfo* info) override {
    RecordingTarget::EndSeries(r, calendar, info);
    // Keeps copies for checking after the read. A null info is stored as a default SeriesInfo, and
    // a repeated name replaces the earlier entry.
    delivered[r.name] = {calendar, info != nullptr ? *info : SeriesInfo{}};
  }
};

void ExpectSameCalendar(const ECalendar& a, const ECalendar& b) {
  EXPECT_EQ(a.calendar_class, b.calendar_class);
  EXPECT_EQ(a.frequency, b.frequency);
  EXPECT_EQ(a.start_year, b.start_year);
  EXPECT_EQ(a.start_period, b.start_period);
  EXPECT_EQ(a.panel_kind, b.panel_kind);
  // The start number is compared only when the expected calendar counts by days.
  if (b.UsesDayNumbers()) {
    EXPECT_EQ(a.start_number, b.start_number);
  }
}

// Entries after the series' last value hold nothing but the missing value.
void ExpectNothingAfter(KeepingTarget& target, const std::string& name, std::size_t count) {
  for (const auto& [entry, value] : target.values[name]) {
    if (entry > static_cast<std::int64_t>(count)) {
      EXPECT_FALSE(runtime::IsValidValue(value)) << entry;
    }
  }
}

// Reads a native file's bytes through the reader the factory makes for code 101.
void ReadBack(const std::vector<unsigned char>& bytes, KeepingTarget& target) {
  ByteUnit unit(bytes);
  std::unique_ptr<EBaseRead> reader(CreateDataReader(101));
  // Also fails on a null reader. ASSERT leaves only this function and not the calling test, so
  // callers check the delivered order before they go on.
  ASSERT_NE(dynamic_cast<DataQUOB*>(reader.get()), nullptr);
  EXPECT_STREQ(reader->Keyword(), "QUOB");
  reader->SetUnit(&unit.unit);
  reader->ReadAll(target);
}

std::vector<double> Ramp(int n, double from) {
  std::vector<double> v(static_cast<std::size_t>(n));
  // Steps of one half are exact in binary, so the values can be compared for equality after the
  // round trip.
  for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = from + 0.5 * i;
  return v;
}

TEST(NativeReader, ReadsBackWhatTheCopyDriverWrote) {
  ResetDefaultQUOBCursor();
  SeriesSource source;
  // 62 values fill two data records of 31 each, and entry 10 is made missing to check a gap inside
  // a series.
  std::vector<double> rate = Ramp(62, 3.0);
  rate[9] = NA;
  source.series = {
      {"gdp", PerYear(4, 1990, 1), Ramp(8, 100), 3, 8, {"Gross domestic product", "Billions"}},
      {"Rate", PerYear(12, 1995, 1), rate, 1, 62, {"Interest rate"}},
      {"nothing", PerYear(12, 1995, 1), {}, 1, 0, {}},
      {"daily", Daily(2001, 3, 5), Ramp(5, -1), 1, 5, {}},
  };
  ByteUnit written;
  CopyQUOB writer;
  writer.unit = &written.unit;
  writer.header_lines = 2;  // two comment lines per series, empty where the source has none
  testing::MessageCounter quiet;  // the series without data is passed over with warning 510
  writer.CopyAll(source);

  KeepingTarget target;
  ReadBack(written.device->bytes, target);
  // The names come back in capitals, and the series without data is not in the file.
  ASSERT_EQ(target.order, (std::vector<std::string>{"GDP", "RATE", "DAILY"}));
  struct Expected {
    const char* name;
    ECalendar calendar;  // started at the first entry written
    std::vector<double> values;
    int comment_lines;
    const char* comment1;
    const char* comment2;
  };
  // GDP was copied from entry 3 on, so it starts in the third quarter of 1990 with 100 + 0.5 * 2 =
  // 101.
  const Expected cases[] = {
      {"GDP", PerYear(4, 1990, 3), {101, 101.5, 102, 102.5, 103, 103.5}, 2, "Gross domestic product", "Billions"},
      {"RATE", PerYear(12, 1995, 1), rate, 2, "Interest rate", ""},
      {"DAILY", Daily(2001, 3, 5), Ramp(5, -1), 2, "", ""},
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.name);
    const Delivered& d = target.delivered[c.name];
    ExpectSameCalendar(d.calendar, c.calendar);
    EXPECT_STREQ(d.info.name, c.name);
    EXPECT_EQ(d.info.comment_lines, c.comment_lines);
    EXPECT_STREQ(d.info.comment1, c.comment1);
    EXPECT_STREQ(d.info.comment2, c.comment2);
    ExpectNothingAfter(target, c.name, c.values.size());
    for (std::size_t k = 0; k < c.values.size(); ++k) {
      // Entries are numbered again from 1 on reading: entry 1 of GDP is entry 3 of the source.
      const double got = target.At(c.name, static_cast<std::int64_t>(k) + 1);
      if (runtime::IsValidValue(c.values[k])) {
        EXPECT_EQ(got, c.values[k]) << k;
      } else {
        // A missing value is recognised by the validity test instead of by equality.
        EXPECT_FALSE(runtime::IsValidValue(got)) << k;
      }
    }
  }
}

TEST(NativeReader, StopsAfterTheSeriesTheTargetWants) {
  ResetDefaultQUOBCursor();
  SeriesSource source;
  for (const char* name : {"A", "B", "C"}) source.series.push_back({name, PerYear(1, 2000, 1), Ramp(3, 1), 1, 3, {}});
  ByteUnit written;
  CopyQUOB writer;
  writer.unit = &written.unit;
  writer.CopyAll(source);
  KeepingTarget target;
  // The target asks for two of the three series, so C must not be delivered although it is in the
  // file.
  target.wanted = 2;
  ReadBack(written.device->bytes, target);
  EXPECT_EQ(target.order, (std::vector<std::string>{"A", "B"}));
}

TEST(NativeReader, AFileThatIsNotNativeIsError1827) {
  // 512 bytes are enough for a header record, so the file is refused for its contents and not for
  // its length.
  ByteUnit unit(std::vector<unsigned char>(512, 'x'));
  std::unique_ptr<EBaseRead> reader(CreateDataReader(101));
  reader->SetUnit(&unit.unit);
  KeepingTarget target;
  EXPECT_EQ(testing::ErrorOf([&] { reader->ReadAll(target); }), 1827);
  // The error has to come before any series is delivered.
  EXPECT_TRUE(target.order.empty());
}

// The old-layout fixture (made by make_old_native.py) read through the reader: 8-character
// names, converted calendars, values and comments as the script wrote them.
TEST(NativeReader, ReadsAnOldLayoutFile) {
  ResetDefaultQUOBCursor();
  std::ifstream file(QUOB_SOURCE_DIR "/datafiles/tests/fixtures/old_native_v3.quo", std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Stops here if the fixture could not be opened, which would otherwise look like an empty file.
  ASSERT_FALSE(bytes.empty());
  KeepingTarget target;
  ReadBack(bytes, target);
  ASSERT_EQ(target.order.size(), 4u);
  std::istringstream expected(testing::ReadFixture("old_native_v3_expected.txt"));
  for (const std::string& got : target.order) {
    std::string name, line;
    int cls, freq, start, pk, rl, dg, year, period, day, count, ncom;
    // Fields without a check below, such as rl and dg, are still read to keep the stream in step.
    expected >> name >> cls >> freq >> start >> pk >> rl >> dg >> year >> period >> day >> count >> ncom;
    SCOPED_TRACE(name);
    EXPECT_EQ(got, name);
    const Delivered& d = target.delivered[name];
    EXPECT_EQ(d.calendar.calendar_class, cls);
    EXPECT_EQ(d.calendar.frequency, freq);
    EXPECT_EQ(d.calendar.start_number, start);
    EXPECT_EQ(d.calendar.panel_kind, pk);
    EXPECT_EQ(d.calendar.start_year, year);
    EXPECT_EQ(d.calendar.start_period, period);
    ExpectNothingAfter(target, name, static_cast<std::size_t>(count));
    for (int k = 1; k <= count; ++k) {
      double v;
      expected >> v;
      EXPECT_EQ(target.At(name, k), v) << k;
    }
    // Skips the line end left after the last number, so that the comment lines are read from their
    // start.
    std::getline(expected, line);
    EXPECT_EQ(d.info.comment_lines, ncom);
    // The target gets at most two comment lines, so the loop relies on ncom being no more than 2
    // in the fixture.
    const char* comments[2] = {d.info.comment1, d.info.comment2};
    for (int i = 0; i < ncom; ++i) {
      std::getline(expected, line);
      EXPECT_EQ(line, comments[i]);
    }
  }
}

}  // namespace
}  // namespace quob::datafiles

// The Haver reader against the test stand-in of the DLX library: the frequency table, and
// two readers of two databases read in turn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "datafiles/shared_text.h"
#include "platform/shared_library.h"
#include "runtime/calendar/day_number.h"
#include "runtime/missing_value.h"
#include "runtime/settings/settings_table.h"
#include "services/haver_reader.h"

namespace quob::services {
namespace {

// The fake library is loaded by its full name first, so the reader's load by name finds it
// even where dlopen does not see this program's run path (the sanitizer builds intercept it).
const bool fake_loaded =
    platform::OpenSharedLibrary(QUOB_BIN_DIR "/../fakes/haver/libdlxapi.so", nullptr) != nullptr;

// Start codes and the dates Python's datetime gives (1120106: 2012-01-06, a Friday).
TEST(HaverCalendar, StartCodes) {
  const struct {
    int frequency;
    std::int32_t start;
    bool known;
    std::int16_t calendar_class;
    std::int32_t periods;
    int year, period, day;
  } cases[] = {
      {40, 11203, true, runtime::kPerYear, 12, 2012, 3, 0},  {30, 1124, true, runtime::kPerYear, 4, 2012, 4, 0},
      {10, 85, true, runtime::kPerYear, 1, 1985, 1, 0},      {10, 0x10055, true, runtime::kPerYear, 1, 1985, 1, 0},
      {56, 1120106, true, runtime::kDaysPer, 7, 2012, 1, 6}, {60, 1120109, true, runtime::kPerWeek, 5, 2012, 1, 9},
      {99, 1124, false, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    runtime::ECalendar calendar;
    ASSERT_EQ(CalendarFromDLX(c.frequency, c.start, calendar), c.known);
    if (!c.known) continue;
    EXPECT_EQ(calendar.calendar_class, c.calendar_class);
    EXPECT_EQ(calendar.frequency, c.periods);
    const runtime::EDate date = calendar.EntryToDate(1);
    EXPECT_EQ(runtime::FullYear(date.year), c.year);
    EXPECT_EQ(date.period, c.period);
    if (c.day != 0) {
      EXPECT_EQ(date.day, c.day);
    }
  }
}

class NamedTarget : public datafiles::EDataTarget {
 public:
  explicit NamedTarget(const char* name) : name_(name) {}
  std::int64_t SeriesWanted() override { return 1; }
  bool RequestedName(std::int64_t i) override {
    if (i != 0) return false;
    datafiles::SetSharedText(name_);
    return true;
  }

 private:
  const char* name_;
};

void Write(const std::string& path, const char* text) { std::ofstream(path) << text; }

// The library acts on the database opened last: each reader still reads its own.
TEST(HaverReader, TwoRootsReadInTurn) {
  const std::string a = ::testing::TempDir() + "haver_a.csv", b = ::testing::TempDir() + "haver_b.csv";
  Write(a, "X,10,100,First root,1,2,3\n");
  Write(b, "X,10,100,Second root,10,1e9,30\n");
  setenv("FAKE_DLX_LOG", (::testing::TempDir() + "dlx_calls.log").c_str(), 1);
  NamedTarget target("X");
  DataDLX first, second;
  first.target = &target;
  second.target = &target;
  std::snprintf(runtime::Settings().haver, sizeof runtime::Settings().haver, "%s", a.c_str());
  ASSERT_TRUE(first.Open());
  std::snprintf(runtime::Settings().haver, sizeof runtime::Settings().haver, "  %s", b.c_str());
  ASSERT_TRUE(second.Open());
  datafiles::SeriesInfo info_a, info_b;
  ASSERT_TRUE(first.NextSeries());
  ASSERT_TRUE(second.NextSeries());
  ASSERT_TRUE(first.GetSeriesInfo(info_a));
  ASSERT_TRUE(second.GetSeriesInfo(info_b));
  EXPECT_STREQ(info_a.comment1, "First root");
  EXPECT_STREQ(info_b.comment1, "Second root");
  ASSERT_TRUE(first.BeginSeriesData());
  ASSERT_TRUE(second.BeginSeriesData());
  const double expected_a[] = {1, 2, 3};
  for (double x : expected_a) {
    first.ReadNextValue();
    EXPECT_EQ(first.GetValue(), x);
  }
  second.ReadNextValue();
  EXPECT_EQ(second.GetValue(), 10);
  second.ReadNextValue();
  EXPECT_FALSE(runtime::IsValidValue(second.GetValue()));
  second.ReadNextValue();
  EXPECT_EQ(second.GetValue(), 30);
  second.ReadNextValue();  // past the end: missing, nothing read outside
  EXPECT_FALSE(runtime::IsValidValue(second.GetValue()));
  first.Close();
  second.Close();
  runtime::ResetSettings();
}

}  // namespace
}  // namespace quob::services

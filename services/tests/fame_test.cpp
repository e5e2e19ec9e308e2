// The FAME layer against the test stand-in of its library: binding and status texts, the
// reader's and the writer's frequency tables, and FAME's missing values.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "runtime/calendar/day_number.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"
#include "services/fame_library.h"
#include "services/fame_name_map.h"
#include "services/fame_reader.h"
#include "services/fame_writer.h"

namespace quob::services {
namespace {

// Compares the FAME layer's path building, binding, status texts, value decoding, frequency
// conversion and name map with tables of expected results. Error cases run through Raised, which
// installs Capture as the error callback: the error number is returned and the text is left in
// g_text until the next Raised call clears it. Tests that need the library call UseFake before
// LoadFAMELibrary, because it sets the environment variables that lead to the fake installation
// and to a log named after the running test.
std::string g_text;

int Capture(const char* text) {
  g_text = text;
  return 0;
}

// The error number and text a call raises; 0 when it raises none.
template <class F>
std::int64_t Raised(F call) {
  // Both results are reset first, so a call that raises nothing yields 0 and an empty text instead
  // of leftovers from the call before.
  g_text.clear();
  runtime::LastErrorNumber = 0;
  const runtime::ErrorCallback previous = runtime::SetErrorCallback(&Capture);
  try {
    // An int thrown by the call is swallowed, so the previous callback is put back and the number
    // still reaches the caller.
    call();
  } catch (int) {
  }
  runtime::SetErrorCallback(previous);
  return runtime::LastErrorNumber;
}

// Tests run at once in processes of their own: each keeps its log under its own name.
std::string LogPath() {
  return ::testing::TempDir() + "fame_calls_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
         ".log";
}

std::string ReadLog() {
  std::ifstream in(LogPath());
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void UseFake() {
  // A log left by an earlier run is removed, because the binding test compares the whole text of
  // the log.
  std::remove(LogPath().c_str());
  // The last argument, 1, lets setenv replace a value that is already there, such as the temporary
  // folder the binding test has put into FAME.
  setenv("FAKE_CHLI_LOG", LogPath().c_str(), 1);
  setenv("FAME", QUOB_FAKE_FAME, 1);
}

TEST(FAMELibrary, PathOfTheInstallation) {
  // A slash is expected only where the folder needs one: "/opt/fame" gains one before 64, while a
  // folder ending in a slash or a colon, or an empty one, is joined as it stands.
  const struct {
    const char* folder;
    const char* path;
  } cases[] = {
      {"/opt/fame", "/opt/fame/64/libchli.so"}, {"/opt/fame/", "/opt/fame/64/libchli.so"},
      {"c:", "c:64/libchli.so"},                {"", "64/libchli.so"},
  };
  for (const auto& c : cases) {
    char path[600];
    FAMELibraryPath(c.folder, path, sizeof path);
    EXPECT_STREQ(path, c.path) << c.folder;
  }
}

TEST(FAMELibrary, MissingVariableThenMissingLibraryThenBoundOnce) {
  // A failed load must not stick: after two failures with error 1901, the first for the variable
  // and the second for the library, the load with the fake in place has to succeed.
  unsetenv("FAME");
  EXPECT_EQ(Raised([] { LoadFAMELibrary(); }), 1901);
  EXPECT_NE(g_text.find("FAME Environment Variable Not Defined"), std::string::npos) << g_text;
  setenv("FAME", ::testing::TempDir().c_str(), 1);
  EXPECT_EQ(Raised([] { LoadFAMELibrary(); }), 1901);
  EXPECT_NE(g_text.find("FAME Not Installed"), std::string::npos) << g_text;
  UseFake();
  // Two threads at once start the library once.
  bool a = false, b = false;
  std::thread first([&] { a = LoadFAMELibrary(); });
  std::thread second([&] { b = LoadFAMELibrary(); });
  first.join();
  second.join();
  EXPECT_TRUE(a && b);
  EXPECT_TRUE(LoadFAMELibrary());
  // Three successful calls asked for the library, two of them racing, yet the log must hold a
  // single start sequence.
  EXPECT_EQ(ReadLog(), "cfmini\ncfmopwk\ncfmfame overwrite on\n");
}

TEST(FAMELibrary, StatusTexts) {
  // Numbers without a text of their own get the generic sentence with the number in it, so 7 reads
  // "Unknown status code: 7."
  for (int status : {7, 11, 12, 19, 118, 142}) {
    EXPECT_EQ(FAMEStatusText(status), "Unknown status code: " + std::to_string(status) + ".");
  }
  EXPECT_STREQ(FAMEStatusText(22), "The file is not a FAME data base.");
  EXPECT_STREQ(FAMEStatusText(511), "HLI internal failure.");
  // Status 0 is success and raises nothing. Another status raises 1901 with a report that names
  // the function, the number and its text.
  EXPECT_EQ(Raised([] { CheckFAMEStatus("cfmopdb", 0); }), 0);
  EXPECT_EQ(Raised([] { CheckFAMEStatus("cfmdlen", 23); }), 1901);
  EXPECT_NE(g_text.find("Function: cfmdlen"), std::string::npos) << g_text;
  EXPECT_NE(g_text.find("Status: 23"), std::string::npos) << g_text;
  EXPECT_NE(g_text.find("Trying to read or update a file that does not exist."), std::string::npos) << g_text;
  UseFake();
  // The library has to be loaded for the next check, since the message expected for status 513 is
  // worded by the fake library itself.
  ASSERT_TRUE(LoadFAMELibrary());
  EXPECT_EQ(Raised([] { CheckFAMEStatus("cfmwhat", 513); }), 1901);
  EXPECT_NE(g_text.find("Message: The fake library failed inside on request.\n"), std::string::npos) << g_text;
}

// Each thread's status texts are its own.
TEST(FAMELibrary, StatusTextsOfTwoThreads) {
  // Each thread writes its own element, and both are read after the joins, so the flags need no
  // lock.
  bool same[2] = {true, true};
  auto run = [&](int status, bool& ok) {
    const std::string expected = "Unknown status code: " + std::to_string(status) + ".";
    // Many rounds give the threads time to overlap. If they shared one text buffer, the thread
    // asking for 7 could read the sentence for 1000.
    for (int i = 0; i < 2000; ++i) {
      const char* text = FAMEStatusText(status);
      if (expected != text) ok = false;
    }
  };
  // std::thread copies its arguments, and such a copy cannot bind to bool&; std::ref passes the
  // flag itself.
  std::thread first(run, 7, std::ref(same[0]));
  std::thread second(run, 1000, std::ref(same[1]));
  first.join();
  second.join();
  EXPECT_TRUE(same[0] && same[1]);
}

TEST(FAMEValues, MissingCodesOfEachType) {
  // ReadFAMEValue returns true for a missing value. The lambdas turn that into MissingValue(), so
  // one double carries both outcomes. The first argument selects the type: 5 decodes eight bytes
  // as a double, 1 four bytes as a float, and 3 four bytes as an integer truth value.
  auto precision = [](double x) {
    double v = 0;
    unsigned char bytes[8];
    std::memcpy(bytes, &x, 8);
    return ReadFAMEValue(5, bytes, &v) ? runtime::MissingValue() : v;
  };
  auto numeric = [](float x) {
    double v = 0;
    unsigned char bytes[4];
    std::memcpy(bytes, &x, 4);
    return ReadFAMEValue(1, bytes, &v) ? runtime::MissingValue() : v;
  };
  auto boolean = [](std::int32_t x) {
    double v = 0;
    unsigned char bytes[4];
    std::memcpy(bytes, &x, 4);
    return ReadFAMEValue(3, bytes, &v) ? runtime::MissingValue() : v;
  };
  // The three numeric codes agree in their first six digits, so they have to be told apart from
  // data by close comparison. A NaN and the pattern kFAMEMissingBits count as missing too.
  for (double x : {1.7014134571974606e38, 1.701415079790229e38, 1.7014167023829972e38, std::nan(""),
                   std::bit_cast<double>(kFAMEMissingBits)})
    EXPECT_FALSE(runtime::IsValidValue(precision(x))) << x;
  EXPECT_EQ(precision(2.5), 2.5);
  for (float x : {1.7014135e38f, 1.701415e38f, 1.7014167e38f, std::nanf("")})
    EXPECT_FALSE(runtime::IsValidValue(numeric(x))) << x;
  EXPECT_EQ(numeric(0.5f), 0.5);
  for (std::int32_t x : {253, 254, 255}) EXPECT_FALSE(runtime::IsValidValue(boolean(x))) << x;
  EXPECT_EQ(boolean(1), 1.0);
  EXPECT_EQ(boolean(0), 0.0);
}

runtime::ECalendar Calendar(std::int16_t calendar_class, std::int32_t frequency, int year, int period, int day) {
  runtime::ECalendar c;
  c.calendar_class = calendar_class;
  c.frequency = frequency;
  c.SetStartDate(runtime::EDate{static_cast<std::int16_t>(year), static_cast<std::int16_t>(period),
                                static_cast<std::uint16_t>(day), 0});
  // A per-year calendar is given here by year and period, with day 0, so the start number is
  // cleared whatever SetStartDate left in it.
  if (calendar_class == runtime::kPerYear) c.start_number = 0;
  return c;
}

// The writer's frequencies, and the reader's calendar of each starting where the series did.
// Weekdays of the dates (Python datetime.date(...).weekday()): 2021-05-21 Friday,
// 2024-06-17 Monday, 2023-01-06 Friday.
TEST(FAMEFrequencies, WrittenAndReadBack) {
  UseFake();
  ASSERT_TRUE(LoadFAMELibrary());
  const struct {
    const char* what;
    runtime::ECalendar calendar;
    int frequency;
    int first_year;
    // The class read back can differ from the one written. One day a week from a Monday is written
    // as 17 and returns as kDaysPer with 7; seven days a week is written as 8 and returns as
    // kDaysPer with 1.
    std::int16_t read_class;
    std::int32_t read_frequency;
  } cases[] = {
      {"quarterly from 85", Calendar(runtime::kPerYear, 4, 85, 2, 0), 162, 1985, runtime::kPerYear, 4},
      {"monthly", Calendar(runtime::kPerYear, 12, 1999, 3, 0), 129, 1999, runtime::kPerYear, 12},
      {"annual", Calendar(runtime::kPerYear, 1, 2001, 1, 0), 203, 2001, runtime::kPerYear, 1},
      {"semiannual", Calendar(runtime::kPerYear, 2, 2001, 2, 0), 209, 2001, runtime::kPerYear, 2},
      {"weekly from a Friday", Calendar(runtime::kDaysPer, 7, 2021, 5, 21), 21, 2021, runtime::kDaysPer, 7},
      {"daily", Calendar(runtime::kDaysPer, 1, 2021, 5, 21), 8, 2021, runtime::kDaysPer, 1},
      {"business daily", Calendar(runtime::kPerWeek, 5, 2021, 5, 21), 9, 2021, runtime::kPerWeek, 5},
      {"one day a week from a Monday", Calendar(runtime::kPerWeek, 1, 2024, 6, 17), 17, 2024, runtime::kDaysPer, 7},
      {"seven days a week", Calendar(runtime::kPerWeek, 7, 2024, 6, 17), 8, 2024, runtime::kDaysPer, 1},
      {"biweekly from a Friday", Calendar(runtime::kDaysPer, 14, 2023, 1, 6), 0, 2023, runtime::kDaysPer, 14},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const FAMEStart start = FAMEFrequencyFromCalendar(c.calendar, 1);
    // A 0 in the table leaves the code itself unchecked, as for the biweekly case, which is judged
    // by its round trip through the reader.
    if (c.frequency != 0) {
      EXPECT_EQ(start.frequency, c.frequency);
    }
    EXPECT_EQ(start.first_year, c.first_year);
    const runtime::ECalendar read = CalendarFromFAME(start.frequency, start.first_year, start.first_period);
    EXPECT_EQ(read.calendar_class, c.read_class);
    EXPECT_EQ(read.frequency, c.read_frequency);
    // Entry 1 has to fall on the same date in both calendars. The years are compared through
    // FullYear because a calendar may hold two digits: the 85 of the first case must equal 1985.
    const runtime::EDate written = c.calendar.EntryToDate(1), back = read.EntryToDate(1);
    EXPECT_EQ(runtime::FullYear(back.year), runtime::FullYear(written.year));
    EXPECT_EQ(back.period, written.period);
    // Per-year calendars are settled by year and period, so the day is compared for the other
    // classes only.
    if (c.read_class != runtime::kPerYear) {
      EXPECT_EQ(back.day, written.day);
    }
  }
  // Classes without a FAME frequency are case series, whatever was written before them.
  FAMEFrequencyFromCalendar(Calendar(runtime::kPerYear, 12, 1999, 3, 0), 1);
  for (std::int16_t calendar_class : {runtime::kYearsPer, runtime::kMapped, runtime::kUndated}) {
    runtime::ECalendar c;
    c.calendar_class = calendar_class;
    c.frequency = 5;
    EXPECT_EQ(FAMEFrequencyFromCalendar(c, 3).frequency, 232);
    // For a case series the entry number itself becomes the first period, so writing from entry 3
    // gives 3.
    EXPECT_EQ(FAMEFrequencyFromCalendar(c, 3).first_period, 3);
  }
  // The class alone does not decide: kPerWeek with 1, 5 or 7 days got codes above, but three days
  // a week becomes a case series.
  EXPECT_EQ(FAMEFrequencyFromCalendar(Calendar(runtime::kPerWeek, 3, 2024, 6, 17), 1).frequency, 232);
  // The reader's table of classes.
  const struct {
    int frequency;
    std::int16_t calendar_class;
    std::int32_t periods;
  } table[] = {{32, runtime::kPerYear, 36},  {128, runtime::kPerYear, 24}, {144, runtime::kPerYear, 6},
               {160, runtime::kPerYear, 4},  {192, runtime::kPerYear, 1},  {204, runtime::kPerYear, 2},
               {232, runtime::kIrregular, 0}, {500, runtime::kIrregular, 0}};
  // Several codes may share a number of periods: 160 gives 4 a year, as 162 did above. The
  // unlisted code 500 falls back to kIrregular with 0, like 232.
  for (const auto& row : table) {
    const runtime::ECalendar c = CalendarFromFAME(row.frequency, 2000, 1);
    EXPECT_EQ(c.calendar_class, row.calendar_class) << row.frequency;
    EXPECT_EQ(c.frequency, row.periods) << row.frequency;
  }
}

// "GDP US.GDP.Q" maps gdp to US.GDP.Q, a one-field line maps a name to itself, blank lines
// are skipped, and of two entries of a name the first wins.
TEST(FAMENameMap, LinesOfTheMap) {
  FAMENameMap map;
  map.Read("GDP US.GDP.Q\n\n   \ncpi\ngdp OTHER\r\nrate,us.rate.m, extra\n");
  EXPECT_STREQ(map.Find("gdp"), "US.GDP.Q");
  EXPECT_STREQ(map.Find("GDP   "), "US.GDP.Q");
  EXPECT_STREQ(map.Find("CPI"), "CPI");
  // Names are found without regard to case, targets come back in upper case, and the third field
  // of the line is ignored.
  EXPECT_STREQ(map.Find("Rate"), "US.RATE.M");
  // OTHER stands only as the target of the losing gdp line. Targets are not keys, so looking it up
  // gives null.
  EXPECT_EQ(map.Find("other"), nullptr);
  EXPECT_EQ(map.Find(""), nullptr);
}

}  // namespace
}  // namespace quob::services

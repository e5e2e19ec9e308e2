// The FRED reader's pieces: the frequency table and the attribute values of reply lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "datafiles/shared_text.h"
#include "platform/testing/local_http_server.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"
#include "runtime/settings/settings_table.h"
#include "services/fred_reader.h"
#include "services/xml_attribute.h"

namespace quob::services {
namespace {

// Checks the FRED reader from its small parts up to whole requests. The frequency table and the
// attribute parser are called directly; the request test runs a DataFRED reader against a local
// HTTP server, which lets it compare the request line sent and choose the reply. That test changes
// the process-wide settings and the alert hook, and puts both back at the end so that tests after
// it start from the usual state.
TEST(FREDCalendar, FrequencyCodes) {
  const struct {
    const char* code;
    bool known;
    int calendar_class;
    int frequency;
  } cases[] = {
      {"A", true, runtime::kPerYear, 1},   {"Q", true, runtime::kPerYear, 4},  {"M", true, runtime::kPerYear, 12},
      {"SA", true, runtime::kPerYear, 2},  {"sa", true, runtime::kPerYear, 2}, {"W", true, runtime::kDaysPer, 7},
      {"WEF", true, runtime::kDaysPer, 7}, {"D", true, runtime::kPerWeek, 5},  {"BW", true, runtime::kDaysPer, 14},
      {"S", false, 0, 0},                  {"X", false, 0, 0},                 {"", false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    runtime::ECalendar calendar;
    // W and WEF also expect 7, so for them the class shows that the calendar was written: it
    // starts as kPerYear and must become kDaysPer.
    calendar.calendar_class = runtime::kPerYear;
    calendar.frequency = 7;
    ASSERT_EQ(FREDCalendarOf(c.code, calendar), c.known);
    if (c.known) {
      EXPECT_EQ(calendar.calendar_class, c.calendar_class);
      EXPECT_EQ(calendar.frequency, c.frequency);
    } else {
      EXPECT_EQ(calendar.frequency, 7);  // untouched
    }
  }
}

TEST(XmlAttributeValue, FoundWithoutCaseAndCutToLength) {
  const std::string line = R"(<series ID="GNPCA" title='Real GNP' observation_start="1929-01-01" empty="">)";
  EXPECT_EQ(XmlAttribute(line, "id"), "GNPCA");
  EXPECT_EQ(XmlAttribute(line, "title"), "Real GNP");
  EXPECT_EQ(XmlAttribute(line, "start"), "");  // only whole names after a blank
  EXPECT_EQ(XmlAttribute(line, "empty"), "");
  EXPECT_EQ(XmlAttribute(line, "missing"), "");
  char cut[5];
  // The text handed over starts at the blank before the name. A limit of 4 needs five bytes:
  // "1929-01-01" is cut to "1929" and a terminator.
  CopyXmlAttribute(cut, line.c_str() + line.find(" observation_start="), 4);
  EXPECT_STREQ(cut, "1929");
}

// Requests the one name it holds.
class OneNameTarget : public datafiles::EDataTarget {
 public:
  // Just the pointer is kept, so the text must outlive the target; the string literals used below
  // do.
  explicit OneNameTarget(const char* name) : name_(name) {}
  bool RequestedName(std::int64_t i) override {
    // Index 0 is the whole list, and false for another index ends it. The name itself travels
    // through the shared text.
    if (i != 0) return false;
    datafiles::SetSharedText(name_);
    return true;
  }

 private:
  const char* name_;
};

std::string g_alert;

// The id and the key each reach the service as one escaped value; a failed request's alert
// shows the key masked.
TEST(FREDRequests, IdsAndKeysAreEscapedAndTheKeyMasked) {
  testing_support::LocalHttpServer server;
  std::snprintf(runtime::Settings().fred_service, sizeof runtime::Settings().fred_service, "%s",
                server.Url("").c_str());
  // A raw blank or ampersand would break up the query, so "k &y" has to be sent as k%20%26y.
  std::strcpy(runtime::Settings().fred, "k &y");
  auto previous = runtime::GetApplicationHooks().alert_box;
  runtime::GetApplicationHooks().alert_box = [](const char* text) { g_alert = text; };
  {
    OneNameTarget target("A&B C");
    DataFRED reader;
    reader.target = &target;
    ASSERT_TRUE(reader.Open());
    ASSERT_TRUE(reader.NextSeries());
    datafiles::SeriesInfo info;
    runtime::LastErrorNumber = 0;
    // No route exists yet, so the request fails, but the server has still recorded it for the
    // check below.
    EXPECT_FALSE(reader.GetSeriesInfo(info));
    EXPECT_EQ(runtime::LastErrorNumber, 1830);
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(server.LastRequest().rfind("GET /fred/series?series_id=A%26B%20C&api_key=k%20%26y HTTP/1.1", 0), 0u)
        << server.LastRequest();
  }
  server.Route("/fred/series?series_id=S1&api_key=k%20%26y",
               {200, "<series id=\"S1\" frequency_short=\"SA\" observation_start=\"2020-01-01\" "
                     "observation_end=\"2020-07-01\"/>", ""});
  {
    OneNameTarget target("S1");
    DataFRED reader;
    reader.target = &target;
    ASSERT_TRUE(reader.Open());
    ASSERT_TRUE(reader.NextSeries());
    datafiles::SeriesInfo info;
    ASSERT_TRUE(reader.GetSeriesInfo(info));  // the header line has no line feed
    EXPECT_EQ(reader.source_calendar.frequency, 2);
    // SA means two periods a year, so January to July 2020 covers two values, one for each half.
    EXPECT_EQ(reader.options.value_count, 2);
    g_alert.clear();
    // The observations have no route, so this request fails and raises the alert. The key is then
    // searched for in its plain and its escaped form.
    EXPECT_FALSE(reader.BeginSeriesData());
    EXPECT_NE(g_alert.find("api_key=********"), std::string::npos) << g_alert;
    EXPECT_EQ(g_alert.find("k &y"), std::string::npos) << g_alert;
    EXPECT_EQ(g_alert.find("k%20%26y"), std::string::npos) << g_alert;
    // After the failed data request a read still succeeds, but the value it delivers is missing.
    ASSERT_TRUE(reader.ReadNextValue());
    EXPECT_FALSE(runtime::IsValidValue(reader.GetValue()));
  }
  runtime::GetApplicationHooks().alert_box = previous;
  runtime::ResetSettings();
}

}  // namespace
}  // namespace quob::services

// The FRED reader's pieces: the frequency table and the attribute values of reply lines.
#include <gtest/gtest.h>

#include "services/fred_reader.h"
#include "services/xml_attribute.h"

namespace quob::services {
namespace {

TEST(FREDCalendar, FrequencyCodes) {
  const struct {
    const char* code;
    bool known;
    int calendar_class;
    int frequency;
  } cases[] = {
      {"A", true, runtime::kPerYear, 1},   {"Q", true, runtime::kPerYear, 4},  {"M", true, runtime::kPerYear, 12},
      {"SA", true, runtime::kPerYear, 2},  {"sa", true, runtime::kPerYear, 2}, {"W", true, runtime::kPerWeek, 1},
      {"WEF", true, runtime::kPerWeek, 1}, {"D", true, runtime::kPerWeek, 5},  {"BW", true, runtime::kDaysPer, 14},
      {"S", false, 0, 0},                  {"X", false, 0, 0},                 {"", false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    runtime::ECalendar calendar;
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
  CopyXmlAttribute(cut, line.c_str() + line.find(" observation_start="), 4);
  EXPECT_STREQ(cut, "1929");
}

}  // namespace
}  // namespace quob::services

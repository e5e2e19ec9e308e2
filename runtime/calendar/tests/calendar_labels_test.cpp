// Entry labels, frequency names, range texts and the stored forms of calendar schemes.
#include "runtime/calendar/calendar_labels.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <cstring>
#include <string>

#include "runtime/calendar/calendar.h"
#include "runtime/calendar/day_number.h"

namespace quob::runtime {
namespace {

// Checks labels, descriptions, range texts, the two stored forms and the reading of date fields
// against fixed expected values. The schemes come from two small builders, one for period-based
// schemes that keeps the default start and one for day-based schemes that goes through
// SetStartDate; tests then set panel or mapping fields by hand. Round trips write a scheme, read
// it into another and compare the two through SameCalendar. The clock test can check only the
// shape and the ranges, as its values change from run to run.
ECalendar PerYear(int frequency) {
  ECalendar c;
  c.calendar_class = kPerYear;
  c.frequency = frequency;
  c.start_number = 0;
  return c;
}

// SetStartDate fills start_number together with the date fields, and the stored-form tests rely on
// that day number. The month travels in the period field of EDate.
ECalendar Daily(CalendarClass cls, int frequency, int year, int month, int day) {
  ECalendar c;
  c.calendar_class = cls;
  c.frequency = frequency;
  c.SetStartDate(EDate{static_cast<std::int16_t>(year), static_cast<std::int16_t>(month),
                       static_cast<std::uint16_t>(day), 0});
  return c;
}

// EntryLabel returns a pointer into the local buffer, so the text is copied into a std::string
// before the buffer goes away.
std::string Label(const ECalendar& c, std::int64_t n, bool dates = true) {
  char buffer[kCalendarLabelSize];
  return c.EntryLabel(n, buffer, dates);
}

TEST(CalendarLabels, DateLabels) {
  // Ten-year periods from 1950: entry 3 lies two periods on, in 1970.
  ECalendar years;
  years.calendar_class = kYearsPer;
  years.frequency = 10;
  years.start_year = 1950;
  ECalendar undated;
  struct Case {
    ECalendar cal;
    std::int64_t n;
    bool dates;
    const char* label;
  };
  // The default start is period 1 of 2000, so entry 3 is 2000:03 at 4 or 12 periods a year but
  // 2002:01 at one a year. With five-day weeks from Monday 3 January, entry 6 skips the weekend
  // and falls on the 10th.
  const Case cases[] = {
      {PerYear(4), 3, true, "2000:03"},          {PerYear(12), 3, true, "2000:03"},
      {PerYear(1), 3, true, "2002:01"},          {Daily(kPerWeek, 5, 2000, 1, 3), 6, true, "2000:01:10"},
      {undated, 12, true, "12"},                 {PerYear(4), 12, false, "12"},
      {years, 3, true, "1970:01"},               {Daily(kDaysPer, 7, 2000, 1, 9), 2, true, "2000:01:16"},
  };
  for (const Case& c : cases) EXPECT_EQ(Label(c.cal, c.n, c.dates), c.label);
}

TEST(CalendarLabels, PanelAndIntradayLabels) {
  ECalendar panel = PerYear(4);
  panel.panel_kind = kPanel;
  panel.panel_record_length = 8;
  char buffer[kCalendarLabelSize];
  // Entry 10 with 8 quarters per individual is quarter 2 of individual 2. The buffer keeps the
  // padding of the six-wide number while the returned pointer skips it, so both are checked.
  const char* p = panel.EntryLabel(10, buffer, true);
  EXPECT_STREQ(buffer, "     2//2000:02");
  EXPECT_STREQ(p, "2//2000:02");
  ECalendar undated_panel;
  undated_panel.panel_kind = kPanel;
  undated_panel.panel_record_length = 100;
  undated_panel.digits = 3;
  // Record (205 - 1) % 100 + 1 = 5 of individual (205 - 1) / 100 + 1 = 3, padded to three digits.
  EXPECT_EQ(Label(undated_panel, 205), "3//005");
  ECalendar hours = Daily(kDaysPer, 1, 2000, 1, 3);
  hours.panel_kind = kIntraday;
  hours.panel_record_length = 24;
  hours.digits = 2;
  // Entry 30 is record 6 of the second day, since the first day takes 24 records.
  EXPECT_EQ(Label(hours, 30), "2000:01:04//06");
  // Without dates the panel kind plays no part and the bare entry number comes out.
  EXPECT_EQ(Label(hours, 30, false), "30");
}

TEST(CalendarLabels, Descriptions) {
  ECalendar q_panel = PerYear(4);
  q_panel.panel_kind = kPanel;
  q_panel.panel_record_length = 10;
  ECalendar hours = Daily(kDaysPer, 1, 2000, 1, 3);
  hours.panel_kind = kIntraday;
  hours.panel_record_length = 24;
  ECalendar years;
  years.calendar_class = kYearsPer;
  years.frequency = 5;
  ECalendar mapped;
  mapped.calendar_class = kMapped;
  const double table[] = {730120};
  // The same class is described in two ways: without a table it is "Undated", with one it is
  // "Irregular".
  ECalendar mapped_table = mapped;
  mapped_table.mapping_table = table;
  mapped_table.mapping_count = 1;
  struct Case {
    ECalendar cal;
    const char* short_name;
    const char* long_name;
  };
  // Named frequencies and general ones stand side by side, and "Weekly" is reached from two
  // classes: PerWeek with frequency 1 and DaysPer with frequency 7.
  const Case cases[] = {
      {q_panel, "Q", "Panel(10) of Quarterly"},
      {PerYear(1), "A", "Annual"},
      {PerYear(2), "S", "Semi-Annual"},
      {PerYear(12), "M", "Monthly"},
      {PerYear(52), "i", "52/Year"},
      {Daily(kPerWeek, 5, 2000, 1, 3), "D", "Daily(5)"},
      {Daily(kPerWeek, 1, 2000, 1, 3), "W", "Weekly"},
      {Daily(kDaysPer, 1, 2000, 1, 3), "7", "Daily(7)"},
      {Daily(kDaysPer, 7, 2000, 1, 3), "W", "Weekly"},
      {Daily(kDaysPer, 14, 2000, 1, 3), "B", "BiWeekly"},
      {Daily(kDaysPer, 3, 2000, 1, 3), "i", "3-Day"},
      {hours, "7", "24/Day of Daily(7)"},
      {years, "i", "5-Year"},
      {ECalendar{}, "U", "Undated"},
      {mapped, "U", "Undated"},
      {mapped_table, "i", "Irregular"},
  };
  char buffer[kCalendarLabelSize];
  for (const Case& c : cases) {
    EXPECT_STREQ(c.cal.Describe(buffer, true), c.short_name) << c.long_name;
    EXPECT_STREQ(c.cal.Describe(buffer, false), c.long_name);
  }
}

TEST(CalendarLabels, RangeTexts) {
  const ECalendar monthly = PerYear(12);
  char buffer[128];
  // Twenty-four months from January 2000 end in December 2001; the last argument picks the form of
  // the text.
  EXPECT_STREQ(monthly.RangeText(buffer, sizeof buffer, 1, 24, 2), "Monthly Data From 2000:01 To 2001:12");
  EXPECT_STREQ(monthly.RangeText(buffer, sizeof buffer, 1, 24, 0), "2000:01  2001:12");
  // The short name is followed by the same gap that separates the two labels.
  EXPECT_STREQ(monthly.RangeText(buffer, sizeof buffer, 1, 24, 1), "M  2000:01  2001:12");
  const ECalendar daily = Daily(kDaysPer, 1, 2000, 1, 3);
  // Ten-character labels bring the gap down to one blank.
  EXPECT_STREQ(daily.RangeText(buffer, sizeof buffer, 1, 3, 0), "2000:01:03 2000:01:05");
  ECalendar panel = PerYear(4);
  panel.panel_kind = kPanel;
  panel.panel_record_length = 8;
  // The six blanks in the middle are one blank of gap and five of padding before the 3. Entry 24
  // is the eighth quarter of individual 3, 2001:04.
  EXPECT_STREQ(panel.RangeText(buffer, sizeof buffer, 1, 24, 0), "     1//2000:01      3//2001:04");
}

TEST(CalendarLabels, ClassNames) {
  const char* names[] = {"Undated", "Irregular", "PerYear", "PerWeek", "DaysPer", "YearsPer", "Mapped"};
  for (int c = 0; c < 7; ++c) EXPECT_STREQ(CalendarClassName(c), names[c]);
  // One code past each end of the valid range.
  EXPECT_STREQ(CalendarClassName(7), "Undated");
  EXPECT_STREQ(CalendarClassName(-1), "Undated");
}

// Mapping tables are compared by count alone, because ReadJSON places its table in new memory;
// elements need a check of their own.
bool SameCalendar(const ECalendar& a, const ECalendar& b) {
  return a.start_number == b.start_number && a.panel_kind == b.panel_kind &&
         a.panel_record_length == b.panel_record_length && a.calendar_class == b.calendar_class &&
         a.frequency == b.frequency && a.digits == b.digits && a.start_year == b.start_year &&
         a.start_period == b.start_period && a.start_day == b.start_day && a.mapping_count == b.mapping_count;
}

TEST(CalendarJson, WriteThenReadGivesTheSameCalendar) {
  ECalendar q_panel = PerYear(4);
  // The start differs from the default 2000:01, so a key lost on the way would show.
  q_panel.start_year = 1987;
  q_panel.start_period = 3;
  q_panel.panel_kind = kPanel;
  q_panel.panel_record_length = 40;
  q_panel.digits = 2;
  ECalendar hours = Daily(kDaysPer, 1, 2000, 1, 3);
  hours.panel_kind = kIntraday;
  hours.panel_record_length = 24;
  hours.digits = 2;
  ECalendar irregular;
  irregular.calendar_class = kIrregular;
  // Irregular has no class-specific keys, so its start number travels through "special" alone.
  irregular.start_number = 7;
  // The half day in the middle shows that elements stay doubles and are not cut to whole days.
  const double table[] = {730120, 730121.5, 730200};
  ECalendar mapped;
  mapped.calendar_class = kMapped;
  mapped.mapping_table = table;
  mapped.mapping_count = 3;
  ECalendar years;
  years.calendar_class = kYearsPer;
  years.frequency = 4;
  years.start_year = 1900;
  const ECalendar calendars[] = {ECalendar{}, irregular, q_panel, hours, Daily(kPerWeek, 5, 1999, 12, 30), years,
                                 mapped};
  for (const ECalendar& c : calendars) {
    Json::Value object(Json::objectValue);
    c.WriteJSON(object);
    ECalendar back;
    back.ReadJSON(object);
    EXPECT_TRUE(SameCalendar(c, back)) << object.toStyledString();
  }
  Json::Value object(Json::objectValue);
  mapped.WriteJSON(object);
  ECalendar back;
  back.ReadJSON(object);
  // An ASSERT, because the next line reads through the pointer.
  ASSERT_NE(back.mapping_table, nullptr);
  EXPECT_EQ(back.mapping_table[1], 730121.5);
  EXPECT_EQ(object["mapping"].size(), 3u);
}

TEST(CalendarJson, KeysAndPanelNames) {
  ECalendar c = Daily(kPerWeek, 5, 2000, 1, 3);
  // Kind 3 has no name of its own: it is stored as "Linear" and comes back as no panel, while the
  // record length survives.
  c.panel_kind = 3;
  c.panel_record_length = 6;
  Json::Value object(Json::objectValue);
  c.WriteJSON(object);
  EXPECT_EQ(object["class"].asString(), "PerWeek");
  EXPECT_EQ(object["julian"].asInt(), DayNumber(2000, 1, 3));
  // Day-based classes store the start number twice, under "julian" and "special".
  EXPECT_EQ(object["special"].asInt(), DayNumber(2000, 1, 3));
  EXPECT_EQ(object["pclass"].asString(), "Linear");
  EXPECT_FALSE(object.isMember("period"));
  ECalendar back;
  back.ReadJSON(object);
  EXPECT_EQ(back.panel_kind, kNoPanel);
  EXPECT_EQ(back.panel_record_length, 6);
  Json::Value quarterly(Json::objectValue);
  PerYear(4).WriteJSON(quarterly);
  EXPECT_EQ(quarterly["period"].asInt(), 1);
  // Period-based classes have no day keys, and a scheme without a panel kind writes no "pclass".
  EXPECT_FALSE(quarterly.isMember("julian"));
  EXPECT_FALSE(quarterly.isMember("pclass"));
}

TEST(CalendarJson, BadObjectsFailAndLeaveTheCalendar) {
  Json::Value no_class(Json::objectValue);
  no_class["extra"] = 4;
  Json::Value number_class(Json::objectValue);
  number_class["class"] = 2;
  Json::Value bad_mapping(Json::objectValue);
  bad_mapping["class"] = "Mapped";
  bad_mapping["mapping"].append(730120);
  bad_mapping["mapping"].append("x");
  Json::Value far_mapping(Json::objectValue);
  far_mapping["class"] = "Mapped";
  far_mapping["mapping"].append(1e300);
  Json::Value not_object(Json::arrayValue);
  // The objects fail at different points: no class, a class that is not text, an element that is
  // not a number, a day out of range, and an array in place of an object.
  for (const Json::Value* v : {&no_class, &number_class, &bad_mapping, &far_mapping, &not_object}) {
    ECalendar c = PerYear(12);
    EXPECT_THROW(c.ReadJSON(*v), Json::Exception);
    // The frequency set before the call must still be there after the throw.
    EXPECT_EQ(c.frequency, 12);
  }
  // An unknown class reads as Undated; a Mapped form without a mapping has no table.
  Json::Value unknown(Json::objectValue);
  // "Weekly" is a frequency name and not a class name, so it matches no class.
  unknown["class"] = "Weekly";
  ECalendar c = PerYear(12);
  c.ReadJSON(unknown);
  EXPECT_EQ(c.calendar_class, kUndated);
  // The missing "extra" reads as 0 and replaces the 12, since a successful read replaces the whole
  // scheme.
  EXPECT_EQ(c.frequency, 0);
  Json::Value empty_mapping(Json::objectValue);
  empty_mapping["class"] = "Mapped";
  empty_mapping["mapping"] = Json::Value(Json::arrayValue);
  c.ReadJSON(empty_mapping);
  EXPECT_EQ(c.mapping_table, nullptr);
  EXPECT_TRUE(c.IsUndatedKind());
}

TEST(CalendarSavedRecord, RoundTripAndTag) {
  ECalendar c = Daily(kDaysPer, 7, 2001, 5, 6);
  c.panel_kind = kPanel;
  c.panel_record_length = 1000;
  std::int64_t record[kSavedCalendarSize];
  c.ToSavedRecord(record);
  // Fixed positions are checked because a round trip alone would not notice two slots swapped on
  // both sides.
  EXPECT_EQ(record[0], 52719);
  EXPECT_EQ(record[1], DayNumber(2001, 5, 6));
  EXPECT_EQ(record[4], kDaysPer);
  ECalendar back;
  ASSERT_TRUE(back.FromSavedRecord(record));
  EXPECT_EQ(back.digits, 4);
  // Reading derived 4 digits from the length 1000, while c still holds its default, so the field
  // is made equal before the comparison.
  back.digits = c.digits;
  EXPECT_TRUE(SameCalendar(c, back));
  // One below a power of ten must give one digit fewer than 1000 did; the length 0 further down
  // counts as one digit.
  record[3] = 999;
  back.FromSavedRecord(record);
  EXPECT_EQ(back.digits, 3);
  record[3] = 0;
  back.FromSavedRecord(record);
  EXPECT_EQ(back.digits, 1);
  record[0] = 52718;
  ECalendar untouched = PerYear(4);
  EXPECT_FALSE(untouched.FromSavedRecord(record));
  // A wrong tag must leave the compared fields as they were built.
  EXPECT_TRUE(SameCalendar(untouched, PerYear(4)));
}

TEST(CalendarLabels, DatePictureFieldsAndClock) {
  EXPECT_EQ(ReadDatePictureField({0, 3}, "1999/12/31"), 1999);
  // Columns count from 0 and the end column is included, so 5 to 6 picks out "12".
  EXPECT_EQ(ReadDatePictureField({5, 6}, "1999/12/31"), 12);
  EXPECT_EQ(ReadDatePictureField({-1, 3}, "1999"), 0);
  EXPECT_EQ(ReadDatePictureField({0, 3}, "abcd"), -1);
  EXPECT_EQ(ReadDatePictureField({20, 23}, "1999"), -1);
  // An end before the start makes the width 0, which gives -1; only a negative start gives 0.
  EXPECT_EQ(ReadDatePictureField({3, 2}, "1999"), -1);
  char date[16];
  char time[8];
  CurrentDateTime(date, sizeof date, time, sizeof time);
  int m = 0, d = 0, y = 0, h = -1, mi = -1;
  EXPECT_EQ(std::sscanf(date, "%2d/%2d/%4d", &m, &d, &y), 3);
  // The fixed length proves the leading zeros, which the scan would accept without.
  EXPECT_EQ(std::strlen(date), 10u);
  EXPECT_TRUE(m >= 1 && m <= 12 && d >= 1 && d <= 31 && y >= 2000);
  EXPECT_EQ(std::sscanf(time, "%2d:%2d", &h, &mi), 2);
  EXPECT_EQ(std::strlen(time), 5u);
}

}  // namespace
}  // namespace quob::runtime

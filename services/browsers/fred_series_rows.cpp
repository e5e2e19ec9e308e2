// The series list of a category or release, and the observations of one series.
#include "services/browsers/fred_series_rows.h"

#include <cstdio>
#include <cstdlib>

#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"
#include "runtime/text/string_utils.h"
#include "runtime/units/web_page.h"
#include "services/browsers/fred_reply_lines.h"
#include "services/fred_reader.h"

namespace quob::services::browsers {

namespace {

// Turns a category's or release's reply into rows, each with its own calendar and count, and later
// uses a row's calendar to place fetched observations in their slots. Both loaders read line by
// line and pass over what they can't use, so true means the request succeeded, not that anything
// was read.
inline constexpr int kWarningUnknownFrequency = 4842;

bool ReadDate(const std::string& text, int& year, int& month, int& day) {
  return std::sscanf(text.c_str(), "%d-%d-%d", &year, &month, &day) == 3;
}

}  // namespace

bool LoadFREDSeriesRows(const std::string& kind, const std::string& id, std::vector<FREDSeriesRow>& rows) {
  rows.clear();
  runtime::WebPage page;
  // The kind is used twice: "release" with id 13 asks "/fred/release/series" for release_id=13.
  const std::string address = FREDAddress("/fred/" + kind + "/series", (kind + "_id").c_str(), id);
  if (!page.Get(address.c_str(), false)) return false;
  std::string line;
  while (ReadReplyLine(page, line)) {
    if (runtime::FindSubstring(line.c_str(), "<series ", true) == nullptr) continue;
    FREDSeriesRow row;
    row.name = LineAttribute(line, "id", 31);
    row.title = LineAttribute(line, "title", 80);
    const std::string frequency = LineAttribute(line, "frequency_short", 2);
    if (!FREDCalendarOf(frequency.c_str(), row.calendar)) {
      // No calendar of its own: never dated by the series before it.
      runtime::ReportWarning(kWarningUnknownFrequency, row.name.c_str(), frequency.c_str());
      continue;
    }
    int year = 0, month = 0, day = 0;
    if (ReadDate(LineAttribute(line, "observation_start", 15), year, month, day)) {
      row.calendar.SetStartDate(runtime::EDate{static_cast<std::int16_t>(year), static_cast<std::int16_t>(month),
                                               static_cast<std::uint16_t>(day), 0});
      if (row.calendar.calendar_class == runtime::kPerYear) row.calendar.start_number = 0;
    }
    if (ReadDate(LineAttribute(line, "observation_end", 15), year, month, day)) {
      // The start date must already be in the calendar, because the count is the end date's entry
      // number: quarterly from 2000-01-01, the end 2001-10-01 is entry 8. An end before the start
      // counts as 0.
      const std::int64_t count = row.calendar.EntryOfYMD(year, month, day);
      row.count = count > 0 ? count : 0;
    }
    rows.push_back(std::move(row));
  }
  return true;
}

bool FetchFREDValues(const FREDSeriesRow& row, double* values, std::int64_t n) {
  // Filled before the request, so dates the reply leaves out stay missing too.
  for (std::int64_t i = 0; i < n; ++i) values[i] = runtime::MissingValue();
  runtime::WebPage page;
  const std::string address = FREDAddress("/fred/series/observations", "series_id", row.name);
  if (!page.Get(address.c_str(), false)) return false;
  std::string line;
  while (ReadReplyLine(page, line)) {
    if (runtime::FindSubstring(line.c_str(), "<observation ", true) == nullptr) continue;
    const std::string value = LineAttribute(line, "value", 29);
    int year = 0, month = 0, day = 0;
    if (!ReadDate(LineAttribute(line, "date", 15), year, month, day)) continue;
    const std::int64_t entry = row.calendar.EntryOfYMD(year, month, day);
    // Entries count from 1. With 8 quarters from 2000-01-01, 1999-10-01 comes before entry 1 and
    // 2002-01-01 is entry 9, so neither is written.
    if (entry < 1 || entry > n) continue;
    char* end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    // When no number can be read, as for ".", strtod leaves end at the start of the text.
    values[entry - 1] = !value.empty() && end != value.c_str() ? number : runtime::MissingValue();
  }
  return true;
}

}  // namespace quob::services::browsers

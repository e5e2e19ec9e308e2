// FRED series: the header request gives the calendar and the range, the observations
// request the values ("." and anything else that does not read is missing).
#include "services/fred_reader.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "datafiles/shared_text.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"
#include "runtime/settings/settings_table.h"
#include "runtime/text/string_utils.h"
#include "runtime/units/web_address.h"
#include "runtime/units/web_page.h"
#include "services/xml_attribute.h"

namespace quob::services {

namespace {

// Reads FRED series over the web, two requests to a series. Open fixes the service address,
// NextSeries takes the next requested id, and GetSeriesInfo turns the header reply into a calendar
// and a value count. BeginSeriesData relies on both to place the observations by date in an array,
// which ReadNextValue hands out one at a time. The methods share one page object and the current
// id, so they must run in that order for each series.
inline constexpr int kWarningNotFound = 1830;
inline constexpr int kWarningUnknownFrequency = 4842;
inline constexpr int kWarningNoKey = 4843;
inline constexpr int kWarningRequestFailed = 4844;
inline constexpr int kLinePiece = 511;

// Succeeds only when all three numbers were read. A partial read may already have changed year or
// month, so callers use them only on true.
bool ReadDate(const std::string& text, int& year, int& month, int& day) {
  return std::sscanf(text.c_str(), "%d-%d-%d", &year, &month, &day) == 3;
}

// The service answers an id it does not know with 400 (or 404); any other failure (a
// refused key, a certificate, no connection) is said as what it is.
bool UnknownSeriesReply(const char* error_text) {
  return std::strstr(error_text, "error: 400") != nullptr || std::strstr(error_text, "error: 404") != nullptr;
}

}  // namespace

// Takes the first row that fits, ignoring case: a starred row looks at the first letter alone, the
// others need the whole code. So "wef" falls under "W*" and gives weeks of seven days, "sa" gives
// two periods a year, and "SM" fits no row. On false the caller's calendar is left as it was; an
// empty code also ends there.
bool FREDCalendarOf(const char* code, runtime::ECalendar& calendar) {
  struct Row {
    const char* code;  // a whole code, or a first letter followed by '*'
    std::int16_t calendar_class;
    std::int32_t frequency;
  };
  // Weekly series are weeks of seven days from the first observation's own weekday (a week
  // ending Friday keeps its Fridays), not one entry a week dated by its Monday.
  static constexpr Row kTable[] = {
      {"SA", runtime::kPerYear, 2}, {"A*", runtime::kPerYear, 1}, {"Q*", runtime::kPerYear, 4},
      {"M*", runtime::kPerYear, 12}, {"W*", runtime::kDaysPer, 7}, {"D*", runtime::kPerWeek, 5},
      {"B*", runtime::kDaysPer, 14},
  };
  // Zero-filled, and the loop writes at most 15 characters, so the copy stays terminated however
  // long the code is.
  char upper[16] = {};
  for (std::size_t i = 0; i + 1 < sizeof upper && code[i] != '\0'; ++i)
    upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(code[i])));
  for (const Row& row : kTable) {
    const bool match = row.code[1] == '*' ? upper[0] == row.code[0] : std::strcmp(upper, row.code) == 0;
    if (match) {
      calendar = runtime::ECalendar{};
      calendar.calendar_class = row.calendar_class;
      calendar.frequency = row.frequency;
      calendar.panel_kind = runtime::kNoPanel;
      return true;
    }
  }
  return false;
}

DataFRED::DataFRED() { content_.page = std::make_unique<runtime::WebPage>(); }

// Defined here and not in the header, where WebPage is only declared: the unique_ptr needs the
// complete type to delete the page.
DataFRED::~DataFRED() = default;

datafiles::EBaseRead* MakeFREDReader(int) { return new DataFRED(); }

bool DataFRED::Open() {
  base_ = runtime::ServiceEndpoint(runtime::Settings().fred_service, "FREDSERVICE");
  position_ = 0;
  return true;
}

// The position moves on before the series is requested, so one that GetSeriesInfo turns down is
// not offered again. The name is copied out of the shared text, since both later requests need it.
bool DataFRED::NextSeries() {
  if (target == nullptr || !target->RequestedName(position_)) return false;
  ++position_;
  runtime::CopyStringN(requested_, datafiles::SharedText().text, sizeof requested_ - 1);
  return true;
}

// Both values are escaped, so a character such as & in an id cannot start another parameter. Open
// must have set the base address first.
std::string DataFRED::RequestAddress(const char* path, const char* id) const {
  using runtime::EscapeUrlPart;
  using runtime::UrlPart;
  return base_ + path + "?series_id=" + EscapeUrlPart(id, UrlPart::kQueryValue) +
         "&api_key=" + EscapeUrlPart(runtime::Settings().fred, UrlPart::kQueryValue);
}

// Joins pieces of the reply until one ends in a newline, so a tag longer than the buffer is still
// searched as one string. A last line without a newline is returned too; false means nothing was
// left.
bool DataFRED::ReadWholeLine(std::string& line) {
  line.clear();
  char piece[kLinePiece + 1];
  while (content_.page->ReadLine(piece, kLinePiece) != nullptr) {
    line += piece;
    if (!line.empty() && line.back() == '\n') return true;
  }
  return !line.empty();
}

bool DataFRED::GetSeriesInfo(datafiles::SeriesInfo& info) {
  runtime::WebPage& page = *content_.page;
  runtime::CopyStringN(info.name, requested_, 32);
  std::string line;
  bool found = false;
  // Checked before any request is made, so a missing key gets its own warning and not a refusal
  // from the service.
  if (runtime::Settings().fred[0] == '\0') {
    runtime::ReportWarning(kWarningNoKey, requested_);
    return false;
  }
  if (page.Get(RequestAddress("/fred/series", requested_).c_str(), true)) {
    while (ReadWholeLine(line)) {
      if (runtime::FindSubstring(line.c_str(), "<series ", true) != nullptr) {
        found = true;
        break;
      }
    }
  } else if (page.error_text[0] != '\0' && !UnknownSeriesReply(page.error_text)) {
    runtime::ReportWarning(kWarningRequestFailed, requested_, page.error_text);
    return false;
  }
  // Reached by a reply without a series element, by an id the service does not know, and by a
  // failure that left no error text; all three are reported as not found.
  if (!found) {
    runtime::ReportWarning(kWarningNotFound, requested_);
    return false;
  }
  const std::string id = XmlAttribute(line, "id");
  // The service's own spelling of the id names the series, but the observations request still uses
  // the requested one.
  if (!id.empty()) runtime::CopyStringN(info.name, id.c_str(), 32);
  runtime::CopyStringN(info.comment1, XmlAttribute(line, "title").c_str(), 80);
  info.comment_lines = 1;
  const std::string frequency = XmlAttribute(line, "frequency_short");
  runtime::ECalendar calendar;
  if (!FREDCalendarOf(frequency.c_str(), calendar)) {
    // No calendar of its own: never dated by the series before it.
    runtime::ReportWarning(kWarningUnknownFrequency, info.name, frequency.c_str());
    return false;
  }
  int year = 0, month = 0, day = 0;
  // The class and frequency are already set at this point, and the start date has to be in place
  // before the end date can be turned into an entry number below.
  if (ReadDate(XmlAttribute(line, "observation_start"), year, month, day)) {
    calendar.SetStartDate(runtime::EDate{static_cast<std::int16_t>(year), static_cast<std::int16_t>(month),
                                         static_cast<std::uint16_t>(day), 0});
    if (calendar.calendar_class == runtime::kPerYear) calendar.start_number = 0;
  }
  std::int64_t count = 0;
  // Entries count from 1, so the entry of the last date is also the number of values: an end date
  // on entry 12 gives 12. An end date that does not read leaves 0, a series without values.
  if (ReadDate(XmlAttribute(line, "observation_end"), year, month, day)) count = calendar.EntryOfYMD(year, month, day);
  source_calendar = calendar;
  options.value_count = count > 0 ? count : 0;
  page.data_length = 0;
  return true;
}

bool DataFRED::BeginSeriesData() {
  runtime::WebPage& page = *content_.page;
  const std::size_t n = static_cast<std::size_t>(options.value_count);
  // Filled with missing values first, so any period the reply leaves out stays missing without
  // shifting the ones after it.
  content_.values.assign(n, runtime::MissingValue());
  content_.cursor = 0;
  if (!page.Get(RequestAddress("/fred/series/observations", requested_).c_str(), false)) return false;
  std::string line;
  while (ReadWholeLine(line)) {
    if (runtime::FindSubstring(line.c_str(), "<observation ", true) == nullptr) continue;
    const std::string value = XmlAttribute(line, "value");
    int year = 0, month = 0, day = 0;
    if (!ReadDate(XmlAttribute(line, "date"), year, month, day)) continue;
    const std::int64_t entry = source_calendar.EntryOfYMD(year, month, day);
    // Guards the array index below: entry 1 goes to element 0 and entry n to element n - 1, while
    // a date outside the header's range is dropped. If two observations fall in one entry, the
    // later one stays.
    if (entry < 1 || entry > static_cast<std::int64_t>(n)) continue;
    char* end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    // strtod leaves end at the start of the text when it converts nothing, which is how "."
    // becomes missing. Text after a number is ignored.
    const bool read = !value.empty() && end != value.c_str();
    content_.values[static_cast<std::size_t>(entry - 1)] = read ? number : runtime::MissingValue();
  }
  page.data_length = 0;
  return true;
}

// Returns true even past the last value, giving missing values from there on, so the caller has to
// stop by the value count.
bool DataFRED::ReadNextValue() {
  if (content_.cursor >= content_.values.size()) {
    current_value = runtime::MissingValue();
    return true;
  }
  current_value = content_.values[content_.cursor++];
  return true;
}

}  // namespace quob::services

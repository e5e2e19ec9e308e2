// FAME series: the object's header gives the calendar and the range, then all of its values
// are read in one call and handed out one by one.
#include "services/fame_reader.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "datafiles/shared_text.h"
#include "runtime/calendar/day_number.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"
#include "runtime/text/string_utils.h"
#include "runtime/units/unit.h"
#include "services/fame_library.h"

namespace quob::services {

namespace {

// Pulls series out of a FAME database through the client library, with the open keys and the
// current series kept in one content_ record that the methods share. Open comes first, after
// SetConnection when a server is used; NextSeries or SelectSeries then puts a name into the
// record. GetSeriesInfo turns that name into type, range, count and calendar, BeginSeriesData
// fills the byte buffer from them, and ReadNextValue decodes one element per call. Run out of
// order, the later steps would size and decode the buffer with the previous series' type and
// count.
inline constexpr int kWarningNotFound = 1830;
inline constexpr int kErrorNotSeries = 1840;
inline constexpr int kStatusNoObject = 13;
inline constexpr int kIrregularFrequency = 232;

// Both ends of a code range are inclusive, and the codes within one range all give the same
// calendar.
struct FrequencyRow {
  int first;
  int last;
  std::int16_t calendar_class;
  std::int32_t frequency;
};

// The ranges do not overlap, so at most one row matches a code. Codes that share a row lose their
// difference: 160, 161 and 162 all become four periods a year.
constexpr FrequencyRow kFrequencies[] = {
    {8, 8, runtime::kDaysPer, 1},      {9, 9, runtime::kPerWeek, 5},      {16, 22, runtime::kDaysPer, 7},
    {32, 32, runtime::kPerYear, 36},   {64, 77, runtime::kDaysPer, 14},   {128, 128, runtime::kPerYear, 24},
    {129, 129, runtime::kPerYear, 12}, {144, 145, runtime::kPerYear, 6},  {160, 162, runtime::kPerYear, 4},
    {192, 203, runtime::kPerYear, 1},  {204, 209, runtime::kPerYear, 2},
};

// The bytes above 127 are written as char literals, so the comparison holds whether char is signed
// or not.
bool Trimmable(char c) { return c == ' ' || c == '\t' || c == '\xA0' || c == '\xFE'; }

// A comment line of a FAME text: cut to 79 characters, blanks at both ends removed.
std::string CommentOf(const std::string& text) {
  // The cut comes before the trimming, so leading blanks count towards the 79: a text of 100
  // letters after 3 blanks leaves 76 characters. Text that is all blanks gives an empty string.
  std::string line = text.substr(0, 79);
  std::size_t b = 0;
  while (b < line.size() && Trimmable(line[b])) ++b;
  std::size_t e = line.size();
  while (e > b && Trimmable(line[e - 1])) --e;
  return line.substr(b, e - b);
}

// Must agree with what ReadFAMEValue copies: a double for type 5, a float or a 32-bit integer
// otherwise. It sets both the buffer's size and the step from one value to the next.
std::size_t ElementSize(int type) { return type == 5 ? 8 : 4; }

}  // namespace

datafiles::EBaseRead* MakeFAMEReader(int) { return new DataFAME(); }

// Looks the code up in kFrequencies, then fills in the start in the form its class needs. Code 129
// with year 1990 and period 4 gives twelve periods a year starting at 1990 period 4. A code
// without a row stays irregular.
runtime::ECalendar CalendarFromFAME(int frequency, int first_year, int first_period) {
  runtime::ECalendar calendar;
  calendar.panel_kind = runtime::kNoPanel;
  calendar.panel_record_length = 0;
  calendar.calendar_class = runtime::kIrregular;
  calendar.frequency = 0;
  for (const FrequencyRow& row : kFrequencies) {
    if (frequency >= row.first && frequency <= row.last) {
      calendar.calendar_class = row.calendar_class;
      calendar.frequency = row.frequency;
    }
  }
  switch (calendar.calendar_class) {
    case runtime::kPerYear:
      calendar.SetStartDate(runtime::EDate{static_cast<std::int16_t>(first_year),
                                           static_cast<std::int16_t>(first_period), 0, 0});
      calendar.start_number = 0;
      break;
    case runtime::kPerWeek:
    case runtime::kDaysPer: {
      const FAMEFunctions& f = FAME();
      int status = 0, date = 0, year = 0, month = 0, day = 0;
      // For weekly and daily codes the period is a count within the year, not a month, so the
      // library first makes a date of it and then splits that date into year, month and day.
      f.cfmpdat(&status, frequency, &date, first_year, first_period);
      CheckFAMEStatus("cfmpdat", status);
      f.cfmdatd(&status, frequency, date, &year, &month, &day);
      CheckFAMEStatus("cfmdatd", status);
      calendar.SetStartDate(runtime::EDate{static_cast<std::int16_t>(year), static_cast<std::int16_t>(month),
                                           static_cast<std::uint16_t>(day), 0});
      break;
    }
    default:
      // Without dates the first period serves as the number of the first case, and the year and
      // day stay zero.
      calendar.start_year = 0;
      calendar.start_period = static_cast<std::int16_t>(first_period);
      calendar.start_day = 0;
      calendar.start_number = 1;
      break;
  }
  return calendar;
}

// True means missing, and *value is then left untouched, so the caller must have its own missing
// value ready. The bytes are copied out with memcpy because the buffer has no alignment promise
// for the element's type.
bool ReadFAMEValue(int type, const unsigned char* element, double* value) {
  if (type == 3) {
    std::int32_t b;
    std::memcpy(&b, element, sizeof b);
    // Booleans mark missing with three codes of their own: 254 is missing, while 1 is delivered as
    // 1.0.
    if (b >= 253 && b <= 255) return true;
    *value = b;
    return false;
  }
  if (type == 5) {
    double x;
    std::memcpy(&x, element, sizeof x);
    if (std::isnan(x) || x == 1.7014134571974606e38 || x == 1.701415079790229e38 || x == 1.7014167023829972e38)
      return true;
    *value = x;
    return false;
  }
  float x;
  std::memcpy(&x, element, sizeof x);
  if (std::isnan(x) || x == 1.7014135e38f || x == 1.701415e38f || x == 1.7014167e38f) return true;
  *value = x;
  return false;
}

DataFAME::~DataFAME() {
  // A read that an error ended leaves the database open: it is closed here, quietly.
  int status = 0;
  if (content_.open) FAME().cfmcldb(&status, content_.database_key);
  if (content_.connection_key >= 0) FAME().cfmclcn(&status, content_.connection_key);
}

// Does nothing for a null text or when the library cannot be loaded; connection_key then stays
// negative, and Open takes the name as a local database.
void DataFAME::SetConnection(const char* text) {
  if (text == nullptr || !LoadFAMELibrary()) return;
  std::string parts[4];
  std::string rest(text);
  // Only the first three bars split the text: whatever follows the third is the password, so a
  // password may itself contain bars. With "svc|host" the loop ends at the second part and the
  // user and password stay empty.
  for (int i = 0; i < 3; ++i) {
    const std::size_t bar = rest.find('|');
    if (bar == std::string::npos) {
      parts[i] = rest;
      rest.clear();
      break;
    }
    parts[i] = rest.substr(0, bar);
    rest.erase(0, bar + 1);
    if (i == 2) parts[3] = rest;
  }
  int status = 0;
  FAME().cfmopcn(&status, &content_.connection_key, parts[0].c_str(), parts[1].c_str(), parts[2].c_str(),
                 parts[3].c_str());
  // The password is dropped from memory at once; it is in no report.
  parts[3].assign(parts[3].size(), '\0');
  rest.assign(rest.size(), '\0');
  CheckFAMEStatus("cfmopcn", status);
}

bool DataFAME::Open() {
  map_.Load();
  if (!LoadFAMELibrary()) return false;
  CONTENT& c = content_;
  const FAMEFunctions& f = FAME();
  // The name is copied before the unit's device is closed, as the library opens the file by
  // itself.
  std::string name = unit_ != nullptr ? unit_->file_name : "";
  if (unit_ != nullptr) unit_->CloseDevice();
  int status = 0;
  if (c.connection_key < 0) {
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // Quotes go around a local file name only; with a connection the name is passed on as it was
    // given.
    name = "\"" + name + "\"";
    f.cfmopdb(&status, &c.database_key, name.c_str(), 1);
    CheckFAMEStatus("cfmopdb", status);
  } else {
    f.cfmopdc(&status, &c.database_key, name.c_str(), 1, c.connection_key);
    CheckFAMEStatus("cfmopdc", status);
  }
  c.open = true;
  f.cfminwc(&status, c.database_key, "?");
  position_ = 0;
  return true;
}

// Has two ways to the next name. When every series is wanted it walks the library's wildcard scan,
// without the name map; otherwise it takes the requested name at position_ and maps it. Either way
// content_.name gets the FAME name, while the shared text holds the name shown to the user.
bool DataFAME::NextSeries() {
  CONTENT& c = content_;
  if (target == nullptr) return false;
  if (target->SeriesWanted() == -1) {
    ++position_;
    for (;;) {
      char name[65];
      // The buffer starts as 64 blanks and a terminator, so the name can be measured and its
      // trailing blanks cut whatever length the library fills.
      std::memset(name, ' ', 64);
      name[64] = '\0';
      int status = 0, object_class = 0, type = 0, frequency = 0;
      FAME().cfmnxwc(&status, c.database_key, name, &object_class, &type, &frequency);
      if (status == kStatusNoObject) return false;
      CheckFAMEStatus("cfmnxwc", status);
      // The same test as in GetSeriesInfo: objects that would raise an error there are passed over
      // in a scan, but are reported when asked for by name.
      if (object_class != 1 || (type != 1 && type != 3 && type != 5) || frequency == 0) continue;
      std::size_t n = std::strlen(name);
      while (n > 0 && name[n - 1] == ' ') name[--n] = '\0';
      runtime::CopyStringN(c.name, name, 64);
      char shown[33];
      runtime::CopyStringN(shown, name, 32);
      datafiles::SetSharedText(shown);
      return true;
    }
  }
  if (!target->RequestedName(position_)) return false;
  ++position_;
  char requested[33];
  // RequestedName leaves the name in the shared text, from where it is copied before the lookup.
  // An unmapped name is used unchanged.
  runtime::CopyStringN(requested, datafiles::SharedText().text, 32);
  const char* mapped = map_.Find(requested);
  runtime::CopyStringN(c.name, mapped != nullptr ? mapped : requested, 64);
  return true;
}

void DataFAME::SelectSeries(const char* name) {
  runtime::CopyStringN(content_.name, name, 64);
  char shown[33];
  runtime::CopyStringN(shown, name, 32);
  datafiles::SetSharedText(shown);
}

// Count and position are cleared before anything can fail, so a series that is not found leaves no
// values of the one before to hand out.
bool DataFAME::GetSeriesInfo(datafiles::SeriesInfo& info) {
  CONTENT& c = content_;
  const FAMEFunctions& f = FAME();
  c.read = 0;
  c.count = 0;
  options.value_count = 0;
  int status = 0, description_length = 0, documentation_length = 0;
  // The text lengths are asked for first because cfmwhat writes into buffers that the caller must
  // have sized.
  f.cfmdlen(&status, c.database_key, c.name, &description_length, &documentation_length);
  if (status == kStatusNoObject) {
    runtime::ReportWarning(kWarningNotFound, c.name);
    return false;
  }
  CheckFAMEStatus("cfmdlen", status);
  std::string description(static_cast<std::size_t>(description_length > 0 ? description_length : 0), ' ');
  std::string documentation(static_cast<std::size_t>(documentation_length > 0 ? documentation_length : 0), ' ');
  description.push_back('\0');
  documentation.push_back('\0');
  int object_class = 0, basis = 0, observed = 0, fy = 0, fp = 0, ly = 0, lp = 0;
  int created[3] = {}, modified[3] = {};
  f.cfmwhat(&status, c.database_key, c.name, &object_class, &c.type, &c.frequency, &basis, &observed, &fy, &fp, &ly,
            &lp, &created[0], &created[1], &created[2], &modified[0], &modified[1], &modified[2], description.data(),
            documentation.data());
  CheckFAMEStatus("cfmwhat", status);
  // The reported name comes from the shared text, not from content_.name: for a mapped series it
  // is the system's name and not FAME's.
  runtime::CopyStringN(info.name, datafiles::SharedText().text, 32);
  info.comment_lines = 0;
  char* lines[2] = {info.comment1, info.comment2};
  for (const std::string* text : {&description, &documentation}) {
    const std::string line = CommentOf(std::string(text->c_str()));
    // Empty texts take no line: with no description, the documentation becomes the first comment.
    if (!line.empty()) runtime::CopyStringN(lines[info.comment_lines++], line.c_str(), 80);
  }
  if (object_class != 1 || (c.type != 1 && c.type != 3 && c.type != 5) || c.frequency == 0) {
    char found[96];
    std::snprintf(found, sizeof found, "object with class = %d,  type = %d,  frequency = %d", object_class, c.type,
                  c.frequency);
    runtime::ReportError(kErrorNotSeries, "legal QUOB time series from FAME data base", found);
  }
  // A start of -1 means that the object has no range, so there is nothing to read.
  if (fy == -1 || fp == -1) return false;
  // Case series are read from case 1 even if their first stored case is later, which keeps the
  // case numbers equal to the positions.
  if (c.frequency == kIrregularFrequency) fp = 1;
  // Goes in as -1 because both ends of the range are given; the library returns the number of
  // periods between them.
  int count = -1;
  f.cfmsrng(&status, c.frequency, &fy, &fp, &ly, &lp, c.range, &count);
  CheckFAMEStatus("cfmsrng", status);
  source_calendar = CalendarFromFAME(c.frequency, fy, fp);
  c.count = count > 0 ? count : 0;
  options.value_count = c.count;
  return true;
}

bool DataFAME::BeginSeriesData() {
  CONTENT& c = content_;
  // The buffer holds exactly the range asked for: the values handed out never come from
  // outside it, whatever the object holds now.
  c.values.assign(static_cast<std::size_t>(c.count) * ElementSize(c.type), 0);
  c.read = 0;
  if (c.count == 0) return true;
  int status = 0;
  // No missing-value table is passed, so FAME's own missing codes arrive in the buffer and
  // ReadFAMEValue has to recognise them.
  FAME().cfmrrng_f(&status, c.database_key, c.name, c.range, c.values.data(), 0, nullptr);
  CheckFAMEStatus("cfmrrng", status);
  return true;
}

// Returns true past the end as well, with a missing value; the caller knows the length from
// options.value_count.
bool DataFAME::ReadNextValue() {
  CONTENT& c = content_;
  current_value = runtime::MissingValue();
  if (c.read >= c.count) return true;
  double x = 0;
  const std::size_t size = ElementSize(c.type);
  if (!ReadFAMEValue(c.type, c.values.data() + static_cast<std::size_t>(c.read) * size, &x)) current_value = x;
  if (++c.read == c.count) c.values.clear();
  return true;
}

void DataFAME::Close() {
  CONTENT& c = content_;
  int status = 0;
  if (c.open) {
    // Cleared before the call, so that if the status check ends the method early the destructor
    // does not close the same key again. The connection key below is handled likewise, and goes
    // last because the database was opened through it.
    c.open = false;
    FAME().cfmcldb(&status, c.database_key);
    CheckFAMEStatus("cfmcldb", status);
  }
  if (c.connection_key >= 0) {
    const int key = c.connection_key;
    c.connection_key = -1;
    FAME().cfmclcn(&status, key);
    CheckFAMEStatus("cfmclcn", status);
  }
}

}  // namespace quob::services

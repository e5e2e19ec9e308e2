// The DEDIT file's entries: names, patterns, comments and workspace series stored in them.
#include "datafiles/dedit/dedit.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "language/sample.h"
#include "language/series.h"
#include "language/working_calendar.h"
#include "runtime/calendar/day_number.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::datafiles {
namespace {

// Marks a range end the caller left open; StoreMemorySeries fills it from the series, the sample
// or the default length.
constexpr std::int64_t kNotGiven = -32766;
constexpr std::int64_t kEmptyRange = -32765;

// Blank folds to NUL so that either one ends a name. The cast matters because toupper is undefined
// for negative char values.
char Fold(char c) { return c == ' ' ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// The character at position i of a 16-position name, NUL past its end.
char At(const char* s, int i, bool& ended) {
  // Once the end is reached the flag stays set, so loops over 16 positions never read beyond the
  // terminator of a shorter string.
  if (ended || s == nullptr || s[i] == '\0') {
    ended = true;
    return '\0';
  }
  return s[i];
}

// Must agree with SameDeditName: "gdp " and "GDP" give the same key, and nothing after a blank or
// position 16 counts.
std::string Key(const char* name) {
  std::string k;
  for (int i = 0; i < 16 && name[i] != '\0' && name[i] != ' '; ++i) k.push_back(Fold(name[i]));
  return k;
}

// The date of entry e + 1 of the working calendar (panel entries reduced) as a start date.
runtime::ECalendar CalendarFromEntry(std::int64_t first) {
  runtime::ECalendar c = language::WorkingCalendar();
  c.mapping_table = nullptr;
  c.mapping_count = 0;
  std::int64_t e = first - 1;
  // With a record length of 12, entry 13 has e = 12. In a panel 12 % 12 = 0 gives the first date
  // again, while intraday 12 / 12 = 1 gives the second day.
  if (c.panel_kind == runtime::kPanel) e %= c.RecordLength();
  else if (c.panel_kind == runtime::kIntraday) e /= c.RecordLength();
  runtime::ECalendar plain = c;
  plain.panel_kind = runtime::kNoPanel;
  const runtime::EDate d = plain.EntryToDate(e + 1);
  c.start_year = d.year;
  c.start_period = d.period;
  c.start_day = static_cast<std::int16_t>(d.day);
  // The mapping table is tested on the working calendar because the copy's pointer was cleared
  // above.
  const bool days = c.calendar_class == runtime::kPerWeek || c.calendar_class == runtime::kDaysPer ||
                    (c.calendar_class == runtime::kMapped && language::WorkingCalendar().mapping_table != nullptr);
  c.start_number = days ? static_cast<std::int32_t>(runtime::DayNumber(d.year, d.period, d.day)) : 1;
  return c;
}

}  // namespace

// ---- Names --------------------------------------------------------------------------------

bool SameDeditName(const char* a, const char* b) {
  bool ea = false, eb = false;
  for (int i = 0; i < 16; ++i) {
    const char x = Fold(At(a, i, ea)), y = Fold(At(b, i, eb));
    if (x != y) return false;
    if (x == '\0') return true;
  }
  return true;
}

// "GD*" accepts any name that begins with GD, and "G?P" accepts GDP. A "?" needs a real character,
// so "GD?" does not match GD.
bool DeditNameMatches(const char* pattern, const char* name) {
  if (pattern == nullptr) return true;
  bool ep = false, en = false;
  for (int i = 0; i < 16; ++i) {
    const char p = At(pattern, i, ep), n = At(name, i, en);
    if (p == '*') return true;
    const bool p_end = p == '\0' || p == ' ', n_end = n == '\0' || n == ' ';
    if (p_end && n_end) return true;
    if (p == '?' && !n_end) continue;
    if (Fold(p) != Fold(n)) return false;
  }
  return true;
}

// Blanks around the name are allowed but not inside it: in "A B" the scan stops at the blank,
// skips it and finds B instead of the end. Length is not checked here.
bool IsValidDeditName(const char* name) {
  std::size_t i = 0;
  while (name[i] == ' ') ++i;
  const auto first = static_cast<unsigned char>(name[i]);
  if (!(std::isalpha(first) || first == '_' || first == '%')) return false;
  for (++i; name[i] != '\0' && name[i] != ' '; ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (!(std::isalnum(c) || c == '$' || c == '%' || c == '_')) return false;
  }
  while (name[i] == ' ') ++i;
  return name[i] == '\0';
}

// ---- Entries ------------------------------------------------------------------------------

void DeditSeries::SetName(const char* text) {
  std::size_t n = 0;
  for (; text != nullptr && n < 16 && text[n] != '\0'; ++n)
    name[n] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[n])));
  while (n > 0 && name[n - 1] == ' ') --n;
  // At most 16 of the 17 bytes are filled, so clearing the rest always leaves a terminator. An
  // entry already in by_name_ must be renamed through RenameSeries, or its key goes stale.
  std::memset(name + n, 0, sizeof name - n);
}

void DeditSeries::SetComments(int n, const char* line1, const char* line2) {
  comment_count = n;
  if (n <= 0) return;
  const char* lines[2] = {line1, line2};
  for (int k = 0; k < 2; ++k) {
    std::memset(comments[k], 0, sizeof comments[k]);
    if (k < n && lines[k] != nullptr) std::memcpy(comments[k], lines[k], strnlen(lines[k], 80));
  }
  // The stored count is capped at the two lines there is room for, so 3 becomes 2.
  comment_count = std::min(n, 2);
}

double* DeditSeries::Reserve(std::int64_t n) {
  // Only added elements become missing; old values stay until overwritten. The pointer returned
  // lasts until the vector is next resized, and the count field is left to the caller.
  values.resize(static_cast<std::size_t>(n < 0 ? 0 : n), runtime::MissingValue());
  has_values = true;
  return values.data();
}

Dedit::~Dedit() {
  if (Unit() != nullptr) Unit()->Close();
  AttachUnit(nullptr, false);
}

DeditSeries* Dedit::FindSeries(const char* name) {
  auto [from, to] = by_name_.equal_range(Key(name));
  DeditSeries* found = nullptr;
  // Entries of equal name come out of the hash index in no useful order, so the lowest order
  // number decides. Deleted entries stay indexed until the save and must be passed over.
  for (auto it = from; it != to; ++it)
    if (!it->second->deleted && (found == nullptr || it->second->order < found->order)) found = it->second;
  return found;
}

DeditSeries* Dedit::NewSeries(const char* name) {
  // The list owns the entry on the heap, so the raw pointers in the index and with callers survive
  // growth of the vector. Duplicate names are not refused here.
  entries_.push_back(std::make_unique<DeditSeries>());
  DeditSeries* e = entries_.back().get();
  e->owner = this;
  e->order = next_order_++;
  e->SetName(name);
  by_name_.emplace(Key(e->name), e);
  return e;
}

// Finds the entry by its present name, so it has to run before that name changes or the entry is
// destroyed. Entries sharing the name keep their index records.
void Dedit::Unindex(DeditSeries* entry) {
  auto [from, to] = by_name_.equal_range(Key(entry->name));
  for (auto k = from; k != to; ++k)
    if (k->second == entry) {
      by_name_.erase(k);
      return;
    }
}

void Dedit::RenameSeries(DeditSeries* entry, const char* name) {
  Unindex(entry);
  entry->SetName(name);
  by_name_.emplace(Key(entry->name), entry);
}

void Dedit::RemoveSeries(DeditSeries* entry) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& p) { return p.get() == entry; });
  if (it == entries_.end()) runtime::ProgramBug("dedit", 346);
  Unindex(entry);
  // This destroys the entry, so pointers to it are dead from here on.
  entries_.erase(it);
}

void Dedit::MarkChanged(DeditSeries* entry) {
  entry->changed = true;
  changed_ = true;
}

void Dedit::DeleteEntry(DeditSeries* entry) {
  entry->values.clear();
  entry->values.shrink_to_fit();
  entry->has_values = false;
  // Record 0 means the file has never held the series, so there is nothing to delete at the save
  // and the entry goes at once. The caller's pointer is then invalid.
  if (entry->directory_record == 0) {
    RemoveSeries(entry);
    return;
  }
  entry->deleted = true;
  MarkChanged(entry);
}

// Settles the range first, then creates or overwrites the entry of that name, so a null return for
// an empty range leaves the file's entries as they were.
DeditSeries* Dedit::StoreMemorySeries(const char* given, const language::SERIES* series, std::int64_t start,
                                      std::int64_t end) {
  if (series == nullptr) runtime::ReportError(506);
  char name[17] = {};
  const char* from = given != nullptr && given[0] != '\0' ? given : series->Name();
  std::memcpy(name, from, strnlen(from, 16));
  language::SampleState& smpl = language::GetSampleState();
  language::ESample s;
  s.start = start;
  s.end = end;
  // Defaulted ends move to the series' first and last non-missing values.
  s.pending = true;
  language::ESample::FitToSeries(s, series, 0);
  if (s.start == kEmptyRange || s.end == kEmptyRange) return nullptr;
  const bool start_defaulted = start == kNotGiven, end_defaulted = end == kNotGiven;
  if (s.start == kNotGiven) s.start = smpl.smpl_set ? smpl.smpl_start : 1;
  if (s.end == kNotGiven) s.end = smpl.smpl_set ? smpl.smpl_end : smpl.default_length;
  if (s.end == kNotGiven) runtime::ReportError(513);
  if (smpl.default_length == kNotGiven) language::SetDefaultLengthFromSeries(s.end);
  if (s.end < s.start) {
    if (start_defaulted || end_defaulted) runtime::ReportError(510);
    runtime::ReportError(511, static_cast<long>(s.start), static_cast<long>(s.end));
  }
  if (!smpl.exclusion_list.empty()) language::ESample::FromExclusionList(s, smpl.exclusion_list.data());
  const std::int64_t count = language::ESample::Count(s);
  if (s.mask != nullptr && count == 0) runtime::ReportError(510);

  DeditSeries* entry = FindSeries(name);
  if (entry == nullptr) entry = NewSeries(name);
  // With a mask the kept entries need not be consecutive, so no start date would fit them; the
  // series gets an undated calendar from 1.
  if (s.mask != nullptr) {
    runtime::ECalendar c;
    c.digits = 1;
    c.start_year = 1;
    c.start_period = 0;
    c.start_day = 0;
    entry->calendar = c;
  } else {
    entry->calendar = CalendarFromEntry(s.start);
  }
  double* out = entry->Reserve(count);
  std::int64_t k = 0;
  // Packs the included values together: for 3 to 7 without 5, count is 4 and k ends at 4. Count
  // and Included must agree, or the loop would miss the reserved size.
  for (std::int64_t i = s.start; i <= s.end; ++i)
    if (s.Included(i)) out[k++] = series->Value(i);
  entry->count = count;
  MarkChanged(entry);
  return entry;
}

void Dedit::MarkSeries(const char* name_pattern) {
  // Sets the mark either way, so marks from an earlier command are cleared.
  for (const auto& e : entries_) e->marked = !e->deleted && DeditNameMatches(name_pattern, e->name);
}

void Dedit::MarkListed(const std::vector<std::string>& names) {
  for (const auto& e : entries_) e->marked = false;
  for (const std::string& n : names) {
    DeditSeries* e = FindSeries(n.c_str());
    if (e != nullptr) e->marked = true;
    else runtime::ReportWarning(kWarningNotOnDedit, n.c_str());
  }
}

std::vector<double> Dedit::LoadValues(DeditSeries* entry) {
  // Returns a copy and does not keep values read from the file in the entry, so has_values stays
  // false and a later call reads again.
  if (entry->has_values) return entry->values;
  std::vector<double> v(static_cast<std::size_t>(entry->count));
  if (entry->count > 0 && entry->directory_record != 0) {
    // The series must be selected before its data are read.
    SelectSeries(entry->directory_record);
    ReadSeriesData(static_cast<std::int32_t>(entry->count), v.data());
  }
  return v;
}

}  // namespace quob::datafiles

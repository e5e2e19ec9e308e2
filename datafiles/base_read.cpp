// The reader framework: shared reader state, the data target's defaults and accumulation, and
// the driver of the series-database readers.
#include "datafiles/base_read.h"

#include <cstring>

#include "datafiles/cell_grid.h"
#include "datafiles/shared_text.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"
#include "runtime/progress_hooks.h"
#include "runtime/text/string_utils.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_output.h"
#include "runtime/units/unit_source.h"

namespace quob::datafiles {
namespace {

inline constexpr int kWarningBadValue = 1809;
inline constexpr int kErrorSourceEnded = 1810;
inline constexpr int kWarningSourceShort = 1818;

// The target's entries as the accumulation sees them.
class TargetEntries final : public TransferEntries {
 public:
  // Holds references only, so it must not outlive the target or the record; the methods below
  // create one on the stack for each call.
  TargetEntries(EDataTarget& target, TransferRecord& record) : target_(target), record_(record) {}
  bool HasEntry(std::int64_t n) override { return target_.HasEntry(n); }
  bool EntryExcluded(std::int64_t n) override { return target_.EntryExcluded(n); }
  void StoreValue(std::int64_t n, double value) override { target_.StoreValue(n, record_, value); }
  // A negative entry count stands for a range that is not known yet.
  bool RangeKnown() override { return target_.EntryCount() >= 0; }

 private:
  EDataTarget& target_;
  TransferRecord& record_;
};

// The result points into the reader's calendars and is valid only while the reader lives. It is
// built again for each call, so a new transfer mode or calendar takes effect at the next value.
TransferSettings SettingsOf(const EBaseRead& reader) {
  TransferSettings settings;
  settings.mode = reader.options.transfer_mode;
  settings.selected = reader.options.selected_entry;
  settings.source = &reader.source_calendar;
  settings.target = &reader.options.target_calendar;
  return settings;
}

// ESeriesRead::ReadAll sets the back pointer. A target method that needs its reader before then is
// a program bug.
EBaseRead& ReaderOf(const EDataTarget& target) {
  if (target.reader == nullptr) runtime::ProgramBug(__FILE__, __LINE__);
  return *target.reader;
}

bool UnitAtEnd(runtime::UNIT* unit) {
  runtime::UNIT* resolved = runtime::ResolveUnitAlias(unit);
  // A unit that cannot be resolved counts as not at its end.
  return resolved != nullptr && resolved->at_end;
}

}  // namespace

// ---- EDataTarget -------------------------------------------------------------------

runtime::ECalendar EDataTarget::SourceCalendar() { return ReaderOf(*this).source_calendar; }
runtime::ECalendar EDataTarget::TargetCalendar() { return ReaderOf(*this).options.target_calendar; }
bool EDataTarget::SourceHasDates() { return ReaderOf(*this).options.dates_in_data != 0; }

// By default the target takes over the source's calendar as it is and accepts it.
bool EDataTarget::AcceptCalendar() {
  EBaseRead& r = ReaderOf(*this);
  r.options.target_calendar = r.source_calendar;
  return true;
}

// The reader's current_point must already belong to the value in the record, so SetCurrentDate
// comes first. The result is the target entry to continue with.
std::int64_t EDataTarget::Accumulate(std::int64_t s, TransferRecord& record) {
  EBaseRead& r = ReaderOf(*this);
  TargetEntries entries(*this, record);
  return AccumulateValue(entries, SettingsOf(r), r.current_point, s, record);
}

// Called after the last source value, for what the record still holds for entry s.
void EDataTarget::StoreAccumulated(std::int64_t s, TransferRecord& record) {
  TargetEntries entries(*this, record);
  datafiles::StoreAccumulated(entries, SettingsOf(ReaderOf(*this)), s, record);
}

// The one step AccumulateValue and StoreAccumulated take for such an entry, without the walk.
std::int64_t EDataTarget::CopyValue(std::int64_t s, TransferRecord& record) {
  // A negative weight marks the entry as spoiled: the value is passed over and missing is stored.
  // Otherwise a valid value replaces the accumulated one, and a missing value stores whatever was
  // accumulated, which is missing after the reset below. With weight 0 and value 3.5, entry s gets
  // 3.5.
  if (runtime::IsValidValue(record.value) && record.weight >= 0) {
    record.accumulated = record.value;
    record.weight = 1;
  }
  StoreValue(s, record, record.weight < 0 ? runtime::MissingValue() : record.accumulated);
  // Puts the record back to its empty state, the same one ReadSeries starts from, so nothing
  // carries over into the next entry.
  record.weight = 0;
  record.accumulated = runtime::MissingValue();
  return s + 1;
}

// Stores one value at a time into entries n to n + count - 1; a count of zero stores nothing.
void EDataTarget::StoreValues(std::int64_t n, TransferRecord& record, const double* values, std::int64_t count) {
  for (std::int64_t j = 0; j < count; ++j) StoreValue(n + j, record, values[j]);
}

// ---- EBaseRead ---------------------------------------------------------------------

EBaseRead::EBaseRead() = default;
EBaseRead::~EBaseRead() = default;

// Null goes back to mode 0, in which FindSheet takes the first sheet. Any other name, even an
// empty one, sets mode 1 and has to match.
void EBaseRead::SetSheet(const char* name) {
  if (name == nullptr) {
    sheet_mode = 0;
    sheet_name[0] = '\0';
    return;
  }
  sheet_mode = 1;
  runtime::CopyString255(sheet_name, name);
}

// False in mode 0 whatever the name, since no particular sheet was asked for.
bool EBaseRead::SheetMatches(const char* name) const {
  return sheet_mode == 1 && name != nullptr && runtime::CompareNoCase(name, sheet_name) == 0;
}

// With sheets Data and Rates, the name "rates" gives 1, no name gives 0 and "Other" gives -1. Of
// two sheets with the same name the first one wins.
std::int64_t EBaseRead::FindSheet() const {
  if (sheets_.empty()) return -1;
  if (sheet_mode == 0) return 0;
  for (std::size_t i = 0; i < sheets_.size(); ++i) {
    if (SheetMatches(sheets_[i].name)) return static_cast<std::int64_t>(i);
  }
  return -1;
}

void EBaseRead::AddSheet(const SheetRecord& sheet) { sheets_.push_back(sheet); }

void EBaseRead::SetDateForm(const char* picture) {
  // Null keeps the present form, unlike SetSheet, where null resets the choice.
  if (picture == nullptr) return;
  SetDateFormPicture(options.date_form, picture);
  ParseDateForm(options.date_form);
}

void EBaseRead::ReparseDateForm() {
  if (options.date_form.picture[0] == '\0') return;
  // Drops the earlier parse result so that the stored picture is parsed from the start.
  options.date_form.kind = kDateFormNotParsed;
  ParseDateForm(options.date_form);
}

void EBaseRead::PrintVerboseLine(const char* text) { runtime::FormatOutput("%s", text); }

// Needs both calendars in their final state and has to run before the first Accumulate, which
// takes the mode from the options. The description is put together only for verbose output.
void EBaseRead::ChooseTransfer() {
  options.transfer_mode = ChooseTransferMode(source_calendar, options.target_calendar, options.compaction);
  if (!options.verbose) return;
  char line[512];
  DescribeTransfer(line, sizeof line, options.transfer_mode, options.selected_entry, source_calendar,
                   options.target_calendar);
  PrintVerbose("%s", line);
}

void EBaseRead::SetCurrentDate(std::int64_t n) { current_point = EntryPoint(source_calendar, n); }

std::int64_t EBaseRead::TargetEntryOf(std::int64_t n) const {
  return datafiles::TargetEntryOf(n, source_calendar, options.target_calendar);
}

// ---- ESeriesRead -------------------------------------------------------------------

void ESeriesRead::ReadAll(EDataTarget& t) {
  SeriesInfo info;
  TransferRecord record;
  // When opening fails, the target is not touched: there is no Close, no Finish and no progress
  // display.
  if (!Open()) return;
  target = &t;
  // Set before any method of the target is called, because the default ones reach the calendars
  // and options through it.
  t.reader = this;
  const bool ranged = options.last_series > 0;
  runtime::ProgressBegin(0);
  if (ranged) runtime::ProgressRange(0, static_cast<double>(options.last_series));
  std::int64_t count = 0;
  while (NextSeries()) {
    if (ranged) runtime::ProgressStep(static_cast<double>(options.current_series));
    // A new record for each series keeps the weight and flags of the one before out of it. The
    // name is taken from the shared text right after NextSeries, cut to 16 characters.
    record = TransferRecord{};
    runtime::CopyStringN(record.name, SharedText().text, 16);
    if (!t.WantSeries(record)) {
      SkipSeries();
      continue;
    }
    info = SeriesInfo{};
    // SkipSeries is not called on this path, so a GetSeriesInfo that answers false must leave the
    // reader where NextSeries can go on.
    if (!GetSeriesInfo(info)) continue;
    ReadSeries(info, record);
    // Counts only series that were read, not skipped ones. If two are wanted and the first of five
    // is skipped, reading stops after the third. A wanted count of zero or less never matches, so
    // everything is read.
    if (++count == t.SeriesWanted()) break;
  }
  Close();
  t.Finish();
  // Brings the progress to its end even when the loop stopped early.
  if (ranged) runtime::ProgressStep(static_cast<double>(options.last_series));
  runtime::ProgressEnd();
}

void ESeriesRead::ReadSeries(SeriesInfo& info, TransferRecord& r) {
  EDataTarget& t = *target;
  t.BeginSeries();
  PrintVerbose("Processing %s\n", r.name);
  const char* comments[2] = {info.comment1, info.comment2};
  for (int i = 0; i < info.comment_lines && i < 2; ++i) {
    char line[255];
    runtime::CopyStringN(line, comments[i], 254);
    PrintVerbose("  %s\n", line);
  }
  // The mode is chosen before PrepareSeries and FirstEntry, so the target can already rely on it
  // there.
  ChooseTransfer();
  t.PrepareSeries(r);
  BeginSeriesData();
  r.weight = 0;
  r.accumulated = runtime::MissingValue();
  // a is the target entry and j the source entry. Only j moves by one each pass; a goes where
  // Accumulate sends it.
  std::int64_t a = t.FirstEntry();
  char label[runtime::kCalendarLabelSize];
  for (std::int64_t j = 1; j <= options.value_count && t.HasEntry(a); ++j) {
    SetCurrentDate(j);
    // Missing until a usable number arrives, so every other outcome below passes a missing value
    // on to Accumulate.
    r.value = runtime::MissingValue();
    if (ReadNextValue()) {
      // For a skipped series the values are still read, which moves the source forward, but they
      // are neither converted nor warned about.
      if (!r.skipped) {
        // Only the low byte tells the kind. Kinds 1 and 2 give a number, 3 and 8 to 10 are missing
        // without a message, and the rest are missing with a warning: 9 is silent, 5 is not.
        const int kind = ValueKind() & 0xFF;
        if (kind == 1 || kind == 2) {
          r.value = t.MapValue(GetValue());
        } else if (kind != 3 && (kind < 8 || kind > 10)) {
          runtime::ReportWarning(kWarningBadValue, SharedText().text, options.current_line, r.name,
                                 source_calendar.EntryLabel(j, label, true));
        }
      }
    } else if (!r.skipped) {
      const char* entry = source_calendar.EntryLabel(j, label, true);
      // A unit at its end is an error, while any other early stop is a warning that keeps the
      // entries read so far.
      if (UnitAtEnd(unit_)) runtime::ReportError(kErrorSourceEnded, options.current_line, r.name, entry);
      runtime::ReportWarning(kWarningSourceShort, options.current_line, r.name, entry);
      break;
    }
    a = t.Accumulate(a, r);
  }
  // The last target entry may still be waiting for more source values, so what has been
  // accumulated is stored here, also after an early stop.
  if (t.HasEntry(a) && !r.skipped) t.StoreAccumulated(a, r);
  EndSeriesData();
  t.EndSeries(r, source_calendar, &info);
}

// Reads up to the end of input, the limit or a semicolon that starts a line, which is not kept.
// "SELECT A", a line end and ";" give the first line with its line end. A semicolon inside a line
// is ordinary text. The terminator comes on top of the limit.
std::vector<char> ReadQueryText(runtime::UNIT* unit, std::size_t limit) {
  std::vector<char> text;
  runtime::UnitSource source(unit);
  bool at_line_start = true;
  for (int c = source.ReadChar(); c != runtime::kEndOfInput && text.size() < limit; c = source.ReadChar()) {
    // These codes are not text. Passing them over leaves at_line_start alone, so a semicolon after
    // a marker at the start of a line still ends the query.
    if (c == runtime::kNoInputNow || c == runtime::kStartMarker) continue;
    if (at_line_start && c == ';') break;
    text.push_back(static_cast<char>(c));
    at_line_start = c == '\n';
  }
  text.push_back('\0');
  return text;
}

}  // namespace quob::datafiles

/*
 * Turns the series selected in a data window into program text that reads them. RunQUOBDataWizard
 * collects a calendar and a count per series, MergeSourceCalendars folds them into one calendar
 * with a common range, and the dialog settles target, range and compaction in a QUOBWizardChoice.
 * No line is written until the dialog is accepted; then OPEN DATA, a CALENDAR when due, and DATA
 * follow in that order.
 */
#include "wizards/native_data_wizard.h"

#include <algorithm>
#include <filesystem>

#include "datawindows/native_data_document.h"
#include "wizards/calendar_wizard.h"
#include "wizards/data_wizard.h"
#include "wizards/quob_wizard_dialog.h"
#include "language/working_calendar.h"
#include "runtime/application_hooks.h"

namespace quob::wizards {
namespace {

// Periods per year as the merge compares them (0 for calendars without a yearly count).
double MergePeriodsPerYear(const runtime::ECalendar& c) {
  // A year of 364 days keeps weeks whole: a 7-day calendar gives 364 / 7 = 52, equal to one
  // observation a week, so those two do not ask for compaction.
  double v = 0;
  if (c.calendar_class == runtime::kPerYear) v = c.frequency;
  else if (c.calendar_class == runtime::kPerWeek) v = 52.0 * c.frequency;
  else if (c.calendar_class == runtime::kDaysPer && c.frequency > 0) v = 364.0 / c.frequency;
  if (c.panel_kind == runtime::kIntraday) v *= static_cast<double>(c.RecordLength());
  return v;
}

bool MergeableDated(const runtime::ECalendar& c) { return !c.IsUndatedKind(); }

bool PlainDated(const runtime::ECalendar& c) {
  return c.calendar_class != runtime::kUndated && c.calendar_class != runtime::kIrregular &&
         c.calendar_class != runtime::kMapped;
}

// Starts from a copy of s, so fields other than class and frequency stay those of s unless m
// itself is returned.
runtime::ECalendar MergedCalendar(const runtime::ECalendar& m, const runtime::ECalendar& s) {
  runtime::ECalendar n = s;
  if (s.calendar_class == m.calendar_class) {
    const std::int32_t f = s.frequency, g = m.frequency;
    if (f != g && f > 0 && g > 0) {
      // Per-year and per-week frequencies take the smaller if it divides the larger (12 and 4 give
      // 4), else 1. Spans of days or years take the longer if it is a multiple (7 and 14 give 14),
      // else the product (2 and 3 give 6).
      if (s.calendar_class == runtime::kPerYear || s.calendar_class == runtime::kPerWeek)
        n.frequency = f % g == 0 ? g : g % f == 0 ? f : 1;
      else if (s.calendar_class == runtime::kDaysPer || s.calendar_class == runtime::kYearsPer)
        n.frequency = f % g == 0 ? f : g % f == 0 ? g : f * g;
    }
    return n;
  }
  // The order of these tests decides the result: years per observation win over observations per
  // year, and those over weeks and days.
  if (s.calendar_class == runtime::kYearsPer) return s;
  if (m.calendar_class == runtime::kYearsPer) return m;
  if (s.calendar_class == runtime::kPerYear) return s;
  if (m.calendar_class == runtime::kPerYear) return m;
  n.calendar_class = runtime::kDaysPer;  // weekly
  n.frequency = 7;
  return n;
}

}  // namespace

const char* CompactionKeyword(int choice) {
  static constexpr const char* kKeywords[7] = {"AVERAGE", "GEOMETRIC", "SUM", "MAXIMUM", "MINIMUM", "FIRST", "LAST"};
  return choice >= 1 && choice <= 7 ? kKeywords[choice - 1] : "";
}

MergedSource MergeSourceCalendars(const std::vector<SourceSeries>& series) {
  MergedSource merged;
  if (series.empty()) return merged;
  runtime::ECalendar m = series.front().calendar;
  std::int64_t start = 1, end = series.front().count;
  // On entry to each pass start and end are entry numbers of m, the calendar merged so far.
  for (std::size_t i = 1; i < series.size(); ++i) {
    const runtime::ECalendar& s = series[i].calendar;
    if (!merged.compaction_needed && MergeableDated(s) && PlainDated(m) &&
        MergePeriodsPerYear(s) != MergePeriodsPerYear(m))
      merged.compaction_needed = true;
    const runtime::ECalendar n = MergedCalendar(m, s);
    // Both limits are narrowed against m first and only then carried over to n. Replacing m
    // earlier would read them in the wrong calendar.
    start = std::max(start, runtime::MapEntry(1, s, m, kStartSide));
    end = std::min(end, runtime::MapEntry(series[i].count, s, m, kEndSide));
    start = runtime::MapEntry(start, m, n, kStartSide);
    end = runtime::MapEntry(end, m, n, kEndSide);
    m = n;
  }
  if (start < 1) start = 1;
  // The calendar is moved so that its entry 1 is the common start. Ranges that do not meet, such
  // as start 5 and end 3, give 3 - 5 + 1 = -1 and so a count of 0.
  m.StartAtEntry(start);
  merged.calendar = m;
  merged.count = std::max<std::int64_t>(0, end - start + 1);
  return merged;
}

runtime::ECalendar QUOBDataWiz::TargetCalendar() { return language::WorkingCalendar(); }

bool QUOBDataWiz::TargetIsDated() {
  const runtime::ECalendar c = language::WorkingCalendar();
  if (c.calendar_class == runtime::kMapped) return c.mapping_table != nullptr;
  // The range test relies on the order of the class enumerators.
  return c.calendar_class >= runtime::kPerYear && c.calendar_class <= runtime::kYearsPer;
}

bool RunQUOBDataWizard(bool from_project, std::string* path) {
  datawindows::QUOBDataDocument* window = datawindows::QUOBDataDocument::Current();
  if (window == nullptr) {
    runtime::AlertBox("Open the file with File-Open\nSelect the series you want to read\nThen choose this wizard");
    return false;
  }
  const std::vector<std::int64_t> keys = window->SelectedKeys();
  if (keys.empty()) {
    runtime::AlertBox("In the QUOB Data File Window, select the series you want to read\nThen choose this wizard");
    return false;
  }
  TextList names;
  std::vector<SourceSeries> sources;
  for (std::int64_t key : keys) {
    SourceSeries source;
    window->GetCalendar(key, source.calendar);
    source.count = window->Item(key).count;
    sources.push_back(source);
    std::string name = window->Item(key).name;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    names.push_back(name.substr(0, 16));
  }
  QUOBDataWiz model(MergeSourceCalendars(sources));
  QUOBWizardChoice choice;
  {
    QUOBWizardClass dialog(model, choice);
    if (dialog.RunModal() != 1) return false;
  }
  WizardText text;
  // Two empty places stand ahead of the series names; SetRangeParameters gets the list once the
  // range is settled.
  text.wizard_parameters = {"", ""};
  text.wizard_parameters.insert(text.wizard_parameters.end(), names.begin(), names.end());
  if (!text.BeginInsertion()) return false;
  std::string file = window->Path();
  // The caller needs the full path, so it is copied before the folder is cut off.
  if (path != nullptr) *path = file;
  if (from_project) file = std::filesystem::path(file).filename().string();
  text.Write("OPEN DATA \"" + file + "\"\n");
  if (choice.write_calendar) WriteCalendarInstruction(text, choice.target);
  SetRangeParameters(text.wizard_parameters, choice.start, choice.end, choice.target);
  text.wizard_options.emplace_back("FORMAT=QUOB");
  if (choice.compaction >= 1 && choice.compaction <= 7)
    text.wizard_options.push_back(std::string("COMPACT=") + CompactionKeyword(choice.compaction));
  text.WriteInstruction("DATA", &text.wizard_options, &text.wizard_parameters, 0);
  if (from_project) text.WriteCheckData();
  text.EndInsertion();
  return true;
}

}  // namespace quob::wizards

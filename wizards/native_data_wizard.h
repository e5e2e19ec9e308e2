// The native data file wizard: the series selected in the data-file window activated last,
// their calendars merged and their common range found, read with OPEN DATA, CALENDAR when
// the workspace has no dates yet, and DATA(FORMAT=QUOB) over the dialog "QUOB Data File
// Wizard" (target dates, range to read, compaction).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "datafiles/base_read.h"
#include "runtime/calendar/calendar.h"
#include "wizards/wizard_memory.h"
#include "wizards/wizard_text.h"

namespace quob::wizards {

//! Registers the description "QUOBFileDialog".
void RegisterQUOBFileDescription();

//! The sides of MapEntry: the first target entry a source entry begins, and the target
//! entry that holds a source entry's end.
inline constexpr int kStartSide = 1;
inline constexpr int kEndSide = 0;

//! One selected series: its calendar and observation count.
struct SourceSeries {
  runtime::ECalendar calendar;
  std::int64_t count = 0;
};

//! The merged source of the selected series: the calendar whose entry 1 is the first common
//! date, the common count, and whether reading needs compaction.
struct MergedSource {
  runtime::ECalendar calendar;
  std::int64_t count = 0;
  bool compaction_needed = false;
};

//! The calendars merged and the common range found (empty input: count 0).
MergedSource MergeSourceCalendars(const std::vector<SourceSeries>& series);

//! The keyword of a compaction choice 1 to 7 ("" otherwise).
const char* CompactionKeyword(int choice);

//! The target model of the wizard: the merged source against the workspace calendar.
class QUOBDataWiz : public datafiles::EDataTarget {
 public:
  explicit QUOBDataWiz(MergedSource merged) : merged_(merged) {}
  runtime::ECalendar SourceCalendar() override { return merged_.calendar; }
  runtime::ECalendar TargetCalendar() override;
  bool TargetIsDated();
  const MergedSource& Merged() const { return merged_; }

 private:
  MergedSource merged_;
};

//! What the dialog settled: the target calendar, the range in it, whether a CALENDAR line
//! is due and the compaction choice (0 none, 1 to 7).
struct QUOBWizardChoice {
  runtime::ECalendar target;
  std::int64_t start = 1, end = 1;
  bool write_calendar = false;
  int compaction = 0;
};

//! Command 10402 "Data (&QUOB Format)" and the new-program wizard (from_project: the file
//! name without its folder and a "Check data" table); true when it wrote. path gets the
//! data file's full path.
bool RunQUOBDataWizard(bool from_project, std::string* path = nullptr);


}  // namespace quob::wizards

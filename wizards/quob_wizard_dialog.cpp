/*
 * Lets the user settle the target calendar, the range and the compaction, and copies them into the
 * caller's QUOBWizardChoice on acceptance. The range fields are always to be read in target_, so
 * SetTarget reads them under the old calendar, swaps the calendar and shows the range again
 * converted. Whether compaction applies depends on target_ too and is worked out anew after each
 * swap. Validate only checks; OnAccept reads the fields a second time and stores the results.
 */
#include "wizards/quob_wizard_dialog.h"

#include "datafiles/calendar_transfer.h"
#include "datawindows/dialogs/description_item.h"
#include "datawindows/dialogs/import_dialog.h"
#include "datawindows/dialogs/start_date_dialog.h"
#include "framework/dialogs/dialog_descriptions.h"
#include "framework/dialogs/message_boxes.h"

namespace quob::wizards {
namespace {

namespace fd = framework::dialogs;
using datawindows::DescriptionItem;

constexpr int kItems = 12;
// These are positions in the layout of RegisterQUOBFileDescription counted from 1, so both must
// change together.
constexpr int kTargetText = 4, kSetButton = 5, kFirst = 7, kFirstSpin = 8, kLast = 9, kLastSpin = 10;
constexpr int kCompactLabel = 11, kCompact = 12;
// The rows stand in the order of CompactionKeyword's table; a row number plus 1 is the compaction
// choice.
constexpr const char* kCompactionRows[7] = {"Average", "Geometric Average", "Sum", "Maximum",
                                            "Minimum", "First Subperiod", "Last Subperiod"};

}  // namespace

void RegisterQUOBFileDescription() {
  fd::DialogTemplate layout;
  layout.title = "QUOB Data File Wizard";
  layout.width = 240;
  layout.height = 145;
  layout.point_size = 10;
  const std::uint32_t edit = fd::kStyleTabStop | fd::kStyleBorder | fd::kStyleAutoScroll;
  auto& items = layout.items;
  items.push_back(DescriptionItem(fd::kPushButton, 1, fd::kStyleTabStop | fd::kStyleDefault, 120, 124, 50, 14, "OK"));
  items.push_back(DescriptionItem(fd::kPushButton, 2, fd::kStyleTabStop, 180, 124, 50, 14, "Cancel"));
  items.push_back(DescriptionItem(fd::kStaticText, 1003, 0, 10, 8, 100, 10, "Target Dates"));
  items.push_back(DescriptionItem(fd::kStaticText, 1004, fd::kStyleBorder, 10, 22, 160, 12, ""));
  items.push_back(DescriptionItem(fd::kPushButton, 1005, fd::kStyleTabStop, 180, 21, 50, 14, "Set..."));
  items.push_back(DescriptionItem(fd::kStaticText, 1006, 0, 10, 46, 120, 10, "Range of Data to Read"));
  items.push_back(DescriptionItem(fd::kEditBox, 1007, edit, 10, 60, 70, 12, ""));
  items.push_back(DescriptionItem(fd::kUpDown, 1008, 0, 80, 60, 10, 12, ""));
  items.push_back(DescriptionItem(fd::kEditBox, 1009, edit, 110, 60, 70, 12, ""));
  items.push_back(DescriptionItem(fd::kUpDown, 1010, 0, 180, 60, 10, 12, ""));
  items.push_back(DescriptionItem(fd::kStaticText, 1011, 0, 10, 86, 60, 10, "Compact by"));
  items.push_back(DescriptionItem(fd::kDropDownList, 1012, fd::kStyleTabStop | fd::kStyleDropDownList, 75, 84, 110, 14, ""));
  fd::RegisterDialogTemplate("QUOBFileDialog", layout);
}

QUOBWizardClass::QUOBWizardClass(QUOBDataWiz& model, QUOBWizardChoice& choice)
    : EDialog(std::string("QUOBFileDialog"), kItems), model_(model), choice_(choice) {}

void QUOBWizardClass::OnInit() {
  source_ = model_.SourceCalendar();
  target_ = model_.TargetCalendar();
  dated_ = model_.TargetIsDated();
  // A workspace with dates fixes the target, so Set is disabled and no CALENDAR line is due.
  // Otherwise the source calendar is the first proposal and has to be written.
  if (dated_) {
    EnableItem(kSetButton, false);
    write_calendar_ = false;
  } else {
    target_ = source_;
    write_calendar_ = true;
  }
  SetItemText(kTargetText, datawindows::DescribeImportCalendar(target_, false));
  ResetCombo(kCompact);
  for (const char* row : kCompactionRows) AddComboLines(kCompact, row);
  // The rows must be in the list before the remembered one can be selected.
  SetComboSelection(kCompact, RememberedCompactionRow());
  UpdateCompaction();
  ShowRange(1, model_.Merged().count, source_);
  SetItemFocus(kFirst);
}

void QUOBWizardClass::UpdateCompaction() {
  // Either cause is enough: the selected series differ in frequency among themselves, or the
  // merged source compares as 1 against the target.
  compaction_enabled_ =
      model_.Merged().compaction_needed || datafiles::CompareCalendarFrequency(source_, target_) == 1;
  EnableItem(kCompactLabel, compaction_enabled_);
  EnableItem(kCompact, compaction_enabled_);
}

// The fields show entries start and end of the calendar from, in the target.
void QUOBWizardClass::ShowRange(std::int64_t start, std::int64_t end, const runtime::ECalendar& from) {
  const std::int64_t first = std::max<std::int64_t>(1, runtime::MapEntry(start, from, target_, kStartSide));
  // An empty source has count 0; its end is raised to entry 1 before the mapping, and the mapped
  // result is again held at 1 or more.
  const std::int64_t last = std::max<std::int64_t>(1, runtime::MapEntry(std::max<std::int64_t>(end, 1), from, target_, kEndSide));
  SetItemDate(kFirst, target_, first, fd::kNoBound, fd::kNoBound, true);
  SetItemDate(kLast, target_, last, fd::kNoBound, fd::kNoBound, true);
}

bool QUOBWizardClass::ReadRange(std::int64_t& start, std::int64_t& end, bool required) {
  // Negative results fail. If the first field fails, the second is not read and end keeps its
  // value.
  return GetItemDate(kFirst, target_, 1, fd::kNoBound, start, required) >= 0 &&
         GetItemDate(kLast, target_, 1, fd::kNoBound, end, required) >= 0;
}

void QUOBWizardClass::SetTarget() {
  // kNoBound marks a limit for which no entry was read; the tests further down look for it.
  std::int64_t start = fd::kNoBound, end = fd::kNoBound;
  if (!ReadRange(start, end, false)) return;
  runtime::ECalendar chosen = target_;
  if (!datawindows::RunStartDateDialog("Target", chosen, true)) return;
  // The entries just read belong to this calendar, so it is kept for converting them after target_
  // has changed.
  const runtime::ECalendar old = target_;
  target_ = chosen;
  write_calendar_ = true;
  SetItemText(kTargetText, datawindows::DescribeImportCalendar(target_, false));
  // A limit left open becomes that end of the whole merged source, expressed in the old calendar
  // like a limit that was read.
  if (start == fd::kNoBound) start = runtime::MapEntry(1, source_, old, kStartSide);
  if (end == fd::kNoBound) end = runtime::MapEntry(model_.Merged().count, source_, old, kEndSide);
  ShowRange(start, end, old);
  UpdateCompaction();
}

bool QUOBWizardClass::ItemChanged(int item, int message, int code) {
  if (message == fd::kItemCommand && item == kSetButton) {
    SetTarget();
  } else if (message == fd::kItemNotify && (item == kFirstSpin || item == kLastSpin)) {
    const bool first = item == kFirstSpin;
    // The first spinner passes the start of the merged range and the last one its end, as target
    // entries of at least 1.
    const std::int64_t empty = first ? runtime::MapEntry(1, source_, target_, kStartSide)
                                     : runtime::MapEntry(model_.Merged().count, source_, target_, kEndSide);
    StepDateItem(first ? kFirst : kLast, code, target_, 1, fd::kNoBound, std::max<std::int64_t>(1, empty));
  }
  return true;
}

bool QUOBWizardClass::Validate() {
  // An undated class with a panel still has its range checked; only a target with neither dates
  // nor panel leads to the question below.
  const bool undated = target_.calendar_class == runtime::kUndated && target_.panel_kind == runtime::kNoPanel;
  if (!undated) {
    std::int64_t start = 0, end = 0;
    return ReadRange(start, end, true);
  }
  // Answering No rejects the dialog. Answering Yes skips the range check, which is why OnAccept
  // has its own fallbacks.
  if (!fd::AskYesNo("No dates are set for target. Is that correct?", true)) return false;
  write_calendar_ = true;
  return true;
}

void QUOBWizardClass::OnAccept() {
  choice_.target = target_;
  choice_.write_calendar = write_calendar_;
  // An undated target reads its range fields as entry numbers; an unreadable field falls
  // back to the merged source's whole count.
  std::int64_t start = 1, end = model_.Merged().count;
  if (GetItemDate(kFirst, target_, 1, fd::kNoBound, start, false) != 0) start = 1;
  if (GetItemDate(kLast, target_, 1, fd::kNoBound, end, false) != 0) end = std::max<std::int64_t>(1, model_.Merged().count);
  choice_.start = start;
  choice_.end = end;
  if (compaction_enabled_) {
    const int row = GetComboSelection(kCompact);
    // The row is remembered through the returned reference. No selection (-1) counts as row 0; row
    // 2, "Sum", gives choice 3, which CompactionKeyword turns into SUM. With compaction disabled
    // the remembered row stays untouched.
    RememberedCompactionRow() = row >= 0 ? row : 0;
    choice_.compaction = RememberedCompactionRow() + 1;
  } else {
    choice_.compaction = 0;
  }
}

}  // namespace quob::wizards

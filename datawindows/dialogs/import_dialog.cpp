/*
 * Runs the spreadsheet import dialog, which settles how a loaded table file is to be read: its
 * organization, block, sheet, dates and compaction. Two calendars drive the date part, the file's
 * as the reader finds it and the target's as the caller passes it in. Whenever either changes, the
 * descriptions and the offer of a compaction have to be brought up to date. The choices reach the
 * caller through the reader's options, with the target calendar and compaction written only on
 * acceptance. The block items shared with the report import handle the numbers, sheets and
 * preview.
 */
#include "datawindows/dialogs/import_dialog.h"

#include <cstdio>
#include <string>

#include "datafiles/calendar_transfer.h"
#include "datafiles/cell_grid.h"
#include "datafiles/table_reader.h"
#include "datawindows/dialogs/data_preview_table.h"
#include "datawindows/dialogs/description_item.h"
#include "datawindows/dialogs/propose_date_format.h"
#include "datawindows/dialogs/start_date_dialog.h"
#include "framework/dialogs/dialog_descriptions.h"
#include "framework/dialogs/message_boxes.h"

namespace quob::datawindows {
namespace {

namespace fd = framework::dialogs;
constexpr int kFirstOrganisation = 4, kSheet = 21;
constexpr int kDateFormat = 24, kFileDates = 26, kScan = 27, kTargetDates = 29, kSetTarget = 30, kResetDates = 31;
constexpr int kCompactLabel = 32, kCompact = 33, kPreviewButton = 34, kCopyHeaders = 35;
constexpr int kItems = 36;
constexpr int kWidth = 425, kHeight = 200;
// Header rows 8, columns to skip 11, bottom row 14, right column 17 (each with its spin
// button after it), the sheet 21 with its label 20, the preview 36 with its button 34.
constexpr ImportBlockLayout kBlockLayout{8, 11, 14, 17, 20, kSheet, kPreviewButton, 36, kWidth, kHeight, 330};
// The order carries meaning: OnAccept stores a line's index plus 1 as the compaction. "Sum" has
// index 2 and is stored as 3.
constexpr const char* kCompactions = "Average\nGeometric Average\nSum\nMaximum\nMinimum\nFirst Subperiod\nLast Subperiod";

}  // namespace

void RegisterImportDescription() {
  fd::DialogTemplate layout;
  layout.title = "Spreadsheet Import/Conversion";
  layout.width = 425;
  layout.height = 200;
  auto& items = layout.items;
  items.push_back(DescriptionItem(fd::kPushButton, 1, fd::kStyleTabStop | fd::kStyleDefault, 305, 180, 50, 14, "OK"));
  items.push_back(DescriptionItem(fd::kPushButton, 2, fd::kStyleTabStop, 365, 180, 50, 14, "Cancel"));
  items.push_back(DescriptionItem(fd::kStaticText, 1003, fd::kStyleBorder, 8, 6, 200, 66, "Data Organization"));
  const char* organisations[4] = {"&Down Page (Organized by Columns)", "&Across Page (Organized by Rows)",
                                  "&Single Series, Multiple Lines", "Single Observation, &Multiple Lines"};
  for (int i = 0; i < 4; ++i)
    items.push_back(DescriptionItem(fd::kRadioButton, 1004 + i, fd::kStyleTabStop, 14, 16 + 13 * i, 180, 10, organisations[i]));
  // From item 8 on, the rows take the ids 1008 to 1019 and stand at y 80, 96, 112 and 128.
  AddBlockNumberItems(items, kBlockLayout.header, 80, 16, "Header Rows Before Data/Labels");
  items.push_back(DescriptionItem(fd::kStaticText, 1020, 0, 10, 150, 30, 10, "Sheet"));
  items.push_back(DescriptionItem(fd::kDropDownList, 1021, fd::kStyleTabStop | fd::kStyleDropDownList, 44, 148, 150, 14, ""));
  items.push_back(DescriptionItem(fd::kStaticText, 1022, fd::kStyleBorder, 214, 6, 204, 120, "Date/Calendar Handling"));
  items.push_back(DescriptionItem(fd::kStaticText, 1023, 0, 220, 18, 90, 10, "Format of Date Strings"));
  items.push_back(DescriptionItem(fd::kComboEdit, 1024, fd::kStyleTabStop | fd::kStyleDropDown, 312, 16, 100, 14, ""));
  items.push_back(DescriptionItem(fd::kStaticText, 1025, 0, 220, 34, 50, 10, "File Dates"));
  items.push_back(DescriptionItem(fd::kStaticText, 1026, 0, 272, 34, 140, 10, ""));
  items.push_back(DescriptionItem(fd::kPushButton, 1027, fd::kStyleTabStop, 362, 46, 50, 14, "Scan"));
  items.push_back(DescriptionItem(fd::kStaticText, 1028, 0, 220, 64, 50, 10, "Target Dates"));
  items.push_back(DescriptionItem(fd::kStaticText, 1029, 0, 272, 64, 140, 10, ""));
  items.push_back(DescriptionItem(fd::kPushButton, 1030, fd::kStyleTabStop, 362, 76, 50, 14, "Set..."));
  items.push_back(DescriptionItem(fd::kCheckBox, 1031, fd::kStyleTabStop, 220, 94, 120, 10, "Reset Workspace Dates"));
  items.push_back(DescriptionItem(fd::kStaticText, 1032, 0, 220, 110, 50, 10, "Compact by"));
  items.push_back(DescriptionItem(fd::kDropDownList, 1033, fd::kStyleTabStop | fd::kStyleDropDownList, 272, 108, 140, 14, ""));
  items.push_back(DescriptionItem(fd::kPushButton, 1034, fd::kStyleTabStop, 10, 180, 70, 14, "Show Preview"));
  items.push_back(DescriptionItem(fd::kPushButton, 1035, fd::kStyleTabStop, 90, 180, 70, 14, "Copy Headers"));
  // Placed from y 204 on, below the closed height of 200, so the preview shows only when the
  // dialog grows to 330.
  items.push_back(DescriptionItem(fd::kTableItem, 1036, fd::kStyleBorder, 10, 204, 405, 120, ""));
  fd::RegisterDialogTemplate("ImportDialog", layout);
}

// Undated and irregular calendars give no start date, and mapped ones give neither frequency nor
// start. For a frequency "Monthly" and a start label "1990:01" the text is "Monthly Data From
// 1990:01", or "Monthly(Reversed) from 1990:01" when the file runs backwards.
std::string DescribeImportCalendar(const runtime::ECalendar& calendar, bool reversed) {
  char frequency[64] = {};
  calendar.Describe(frequency, false);
  if (calendar.calendar_class == runtime::kUndated || calendar.calendar_class == runtime::kIrregular)
    return std::string(frequency) + " Data";
  if (calendar.calendar_class == runtime::kMapped) return "Mapped Dates";
  char start[runtime::kCalendarLabelSize] = {};
  calendar.DateLabel(1, start, true);
  char text[160];
  std::snprintf(text, sizeof text, reversed ? "%s(Reversed) from %s" : "%s Data From %s", frequency, start);
  return text;
}

// The static keeps the choice from one dialog to the next while the program runs; it starts at 0,
// "Average".
int& LastCompactionChoice() {
  static int choice = 0;
  return choice;
}

ImportDialogClass::ImportDialogClass(datafiles::ETableRead& reader, ImportTargetDates target)
    : EDialog(std::string("ImportDialog"), kItems),
      reader_(reader),
      target_(std::move(target)),
      block_items_(*this, reader, kBlockLayout) {}

ImportDialogClass::~ImportDialogClass() = default;

bool ImportDialogClass::EndDialog() {
  // The item lets the table go before the dialog's items close.
  block_items_.Detach();
  return EDialog::EndDialog();
}

void ImportDialogClass::OnInit() {
  const datafiles::CellGrid* grid = reader_.Grid();
  // Without a grid, or with an empty one, the size comes from the reader's options.
  block_items_.SetGridSize(grid != nullptr && grid->Rows() > 0 ? grid->Rows() : reader_.options.grid_rows,
                           grid != nullptr && grid->Columns() > 0 ? grid->Columns() : reader_.options.grid_columns);
  MakeGroupFrame(3);
  MakeGroupFrame(22);
  const bool can[4] = {reader_.CanDownPage(), reader_.CanAcrossPage(), reader_.CanSingleSeriesLines(),
                       reader_.CanSingleObservationLines()};
  organisation_ = reader_.options.orientation;
  // An organization the reader cannot handle is replaced by the first one it can. If it asks for 2
  // but can do only 1 and 3, the search from 0 stops at 1.
  if (organisation_ < 0 || organisation_ > 3 || !can[organisation_]) {
    organisation_ = 0;
    while (organisation_ < 3 && !can[organisation_]) ++organisation_;
  }
  for (int i = 0; i < 4; ++i) EnableItem(kFirstOrganisation + i, can[i]);
  SetRadioGroup(kFirstOrganisation, 4, organisation_);
  block_items_.Fill();
  ProposeFormat();
  // The dates: the file's as the reader found them, the target's as the target has them.
  file_calendar_ = reader_.source_calendar;
  target_known_ = target_.has_dates;
  dates_confirmed_ = target_.has_dates;
  ShowItem(kResetDates, target_.can_reset);
  EnableItem(kResetDates, target_.can_reset);
  // Has to come before CompleteTargetCalendar, which may give an undated target the file's
  // calendar; the check mark is to show the state the target came with.
  SetCheck(kResetDates, target_.calendar.IsUndatedKind() ? 1 : 0);
  if (!file_calendar_.IsUndatedKind()) CompleteTargetCalendar();
  DescribeDates();
  // A target that came with dates keeps them, so the button works only for one without.
  EnableItem(kSetTarget, !target_.has_dates);
  ResetCombo(kCompact);
  AddComboLines(kCompact, kCompactions);
  SetComboSelection(kCompact, LastCompactionChoice());
  EnableItem(kCompact, false);
  EnableItem(kCompactLabel, false);
  UpdateCompactionOffer();
}

// Scan is offered only together with a format. OnInit calls this, and so does a change of sheet,
// because the new grid may hold other date strings.
void ImportDialogClass::ProposeFormat() {
  std::string format;
  if (ProposeDateFormat(reader_.options.date_form, format)) {
    ResetCombo(kDateFormat);
    AddComboLines(kDateFormat, format);
    SetComboSelection(kDateFormat, 0);
    EnableItem(kDateFormat, true);
    EnableItem(kScan, true);
  } else {
    SetItemText(kDateFormat, "None Found");
    EnableItem(kDateFormat, false);
    EnableItem(kScan, false);
  }
}

void ImportDialogClass::DescribeDates() {
  SetItemText(kFileDates, DescribeImportCalendar(file_calendar_, reader_.options.reverse != 0));
  SetItemText(kTargetDates, DescribeImportCalendar(target_.calendar, false));
}

// A target without dates takes over the file's calendar, which also counts as confirmed, so
// Validate does not ask about it. A target with dates is left unchanged.
void ImportDialogClass::CompleteTargetCalendar() {
  if (!target_.has_dates && target_.calendar.IsUndatedKind()) {
    target_.calendar = file_calendar_;
    target_known_ = dates_confirmed_ = true;
  } else {
    target_known_ = true;
  }
}

// The choice is open only when the comparison gives 1. The result is kept for OnAccept, so this
// must run after every change to either calendar.
void ImportDialogClass::UpdateCompactionOffer() {
  compaction_offered_ = datafiles::CompareCalendarFrequency(file_calendar_, target_.calendar) == 1;
  EnableItem(kCompact, compaction_offered_);
  EnableItem(kCompactLabel, compaction_offered_);
}

bool ImportDialogClass::ItemChanged(int item, int message, int code) {
  if (item >= kFirstOrganisation && item < kFirstOrganisation + 4) {
    organisation_ = item - kFirstOrganisation;
    SetRadioGroup(kFirstOrganisation, 4, organisation_);
    // Given to the reader at once, along with the radio buttons.
    reader_.options.orientation = organisation_;
    return true;
  }
  // The block's numbers and their spin buttons are the shared items'.
  if (block_items_.ItemChanged(item, message, code) || message == fd::kItemNotify) return true;
  if (item == kScan) {
    Scan();
  } else if (item == kSetTarget) {
    SetTargetDates();
  } else if (item == kPreviewButton) {
    block_items_.TogglePreview();
  } else if (item == kCopyHeaders) {
    CopyHeaders();
  } else if (item == kSheet && block_items_.TakeChosenSheet()) {
    block_items_.ReloadGrid();
    ProposeFormat();
  }
  return true;
}

// ReadNumbers must have succeeded before, as the block is taken as it was stored last.
void ImportDialogClass::GiveOptions() {
  reader_.options.orientation = organisation_;
  block_items_.GiveBlock(reader_.options);
}

void ImportDialogClass::Scan() {
  if (!block_items_.ReadNumbers()) return;
  // DetectDates takes no arguments, so the organization and block have to be in the reader's
  // options before it runs.
  GiveOptions();
  reader_.DetectDates();
  file_calendar_ = reader_.source_calendar;
  const bool dated = reader_.options.dates_in_data != 0 && !file_calendar_.IsUndatedKind();
  // The question about gaps comes up only for dated data that is not a panel and has at least one
  // gap.
  if (dated && file_calendar_.panel_kind == runtime::kNoPanel && reader_.options.gaps > 0) {
    const int choice = RunImportYesNo(DescribeImportCalendar(file_calendar_, reader_.options.reverse != 0),
                                      reader_.options.gaps, target_.mapping);
    // These two answers change the calendar's class; any other leaves the calendar as found.
    if (choice == kNoGapsMapped) file_calendar_.calendar_class = runtime::kMapped;
    if (choice == kNoGapsUndated) file_calendar_.calendar_class = runtime::kUndated;
    // Written back so that the reader and the dialog hold the same calendar.
    reader_.source_calendar = file_calendar_;
  }
  CompleteTargetCalendar();
  DescribeDates();
  UpdateCompactionOffer();
}

void ImportDialogClass::SetTargetDates() {
  // Cancelling the start date dialog leaves the confirmation and the texts unchanged.
  if (!RunStartDateDialog("Target", target_.calendar, true)) return;
  dates_confirmed_ = target_known_ = true;
  DescribeDates();
  UpdateCompactionOffer();
}

void ImportDialogClass::CopyHeaders() {
  // Does nothing when a number is wrong or there are no header rows, so the argument below is at
  // least 0; 3 header rows pass 2.
  if (!block_items_.ReadNumbers() || block_items_.Block().header_rows <= 0) return;
  // MakePreview creates the table if the preview was never shown, so the copy works while it is
  // hidden.
  block_items_.MakePreview().CopyToClipboardAsText(block_items_.Block().header_rows - 1);
}

bool ImportDialogClass::Validate() {
  if (!block_items_.ReadNumbers()) return false;
  // An undated target needs one confirmation. "No" keeps the dialog open, and "Yes" is remembered,
  // so a later OK does not ask again.
  if (target_.calendar.IsUndatedKind() && !dates_confirmed_) {
    if (!fd::AskYesNo("No dates are set for target. Is that correct?", true)) return false;
    dates_confirmed_ = true;
  }
  return true;
}

void ImportDialogClass::OnAccept() {
  GiveOptions();
  datafiles::DataOptions& o = reader_.options;
  o.target_calendar = target_.calendar;
  // With a compaction on offer the user's choice is stored, counted from 1 and remembered for the
  // next dialog. Otherwise the option takes the result of comparing the kinds of the two
  // calendars.
  if (compaction_offered_) {
    const int chosen = GetComboSelection(kCompact);
    // No selection counts as the first line, which stores 1.
    LastCompactionChoice() = chosen < 0 ? 0 : chosen;
    o.compaction = LastCompactionChoice() + 1;
  } else {
    o.compaction = datafiles::CompareCalendarKinds(file_calendar_, target_.calendar);
  }
  block_items_.KeepChosenSheet();
}

bool RunImportDialog(datafiles::ETableRead& reader, ImportTargetDates target) {
  RegisterImportDescription();
  // Registered here because Scan may open this second dialog from within the first.
  RegisterImportYesNoDescription();
  // The target is the dialog's own copy; the caller finds the resulting calendar in the reader's
  // options after OK.
  ImportDialogClass dialog(reader, std::move(target));
  return dialog.RunModal() == 1;
}

}  // namespace quob::datawindows

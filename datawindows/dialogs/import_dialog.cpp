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
constexpr int kFirstOrganisation = 4, kHeader = 8, kHeaderSpin = 9, kSkip = 11, kSkipSpin = 12;
constexpr int kBottom = 14, kBottomSpin = 15, kRight = 17, kRightSpin = 18, kSheetLabel = 20, kSheet = 21;
constexpr int kDateFormat = 24, kFileDates = 26, kScan = 27, kTargetDates = 29, kSetTarget = 30, kResetDates = 31;
constexpr int kCompactLabel = 32, kCompact = 33, kPreviewButton = 34, kCopyHeaders = 35, kPreview = 36;
constexpr int kItems = 36;
constexpr int kTextChanged = 0x0300;  // the code of an edit whose text the user changed
constexpr int kWidth = 425, kHeight = 200, kHeightWithPreview = 330;
constexpr const char* kCompactions = "Average\nGeometric Average\nSum\nMaximum\nMinimum\nFirst Subperiod\nLast Subperiod";

}  // namespace

void RegisterImportDescription() {
  fd::DialogTemplate layout;
  layout.title = "Spreadsheet Import/Conversion";
  layout.width = 425;
  layout.height = 200;
  const std::uint32_t edit = fd::kStyleTabStop | fd::kStyleBorder | fd::kStyleAutoScroll;
  auto& items = layout.items;
  items.push_back(DescriptionItem(fd::kPushButton, 1, fd::kStyleTabStop | fd::kStyleDefault, 305, 180, 50, 14, "OK"));
  items.push_back(DescriptionItem(fd::kPushButton, 2, fd::kStyleTabStop, 365, 180, 50, 14, "Cancel"));
  items.push_back(DescriptionItem(fd::kStaticText, 1003, fd::kStyleBorder, 8, 6, 200, 66, "Data Organization"));
  const char* organisations[4] = {"&Down Page (Organized by Columns)", "&Across Page (Organized by Rows)",
                                  "&Single Series, Multiple Lines", "Single Observation, &Multiple Lines"};
  for (int i = 0; i < 4; ++i)
    items.push_back(DescriptionItem(fd::kRadioButton, 1004 + i, fd::kStyleTabStop, 14, 16 + 13 * i, 180, 10, organisations[i]));
  const char* numbers[4] = {"Header Rows Before Data/Labels", "Columns to Skip", "Bottom Row", "Right Column"};
  for (int i = 0; i < 4; ++i) {
    items.push_back(DescriptionItem(fd::kEditBox, 1008 + 3 * i, edit, 10, 80 + 16 * i, 40, 12, ""));
    items.push_back(DescriptionItem(fd::kUpDown, 1009 + 3 * i, 0, 50, 80 + 16 * i, 10, 12, ""));
    items.push_back(DescriptionItem(fd::kStaticText, 1010 + 3 * i, 0, 64, 82 + 16 * i, 130, 10, numbers[i]));
  }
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
  items.push_back(DescriptionItem(fd::kTableItem, 1036, fd::kStyleBorder, 10, 204, 405, 120, ""));
  fd::RegisterDialogTemplate("ImportDialog", layout);
}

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

int& LastCompactionChoice() {
  static int choice = 0;
  return choice;
}

ImportDialogClass::ImportDialogClass(datafiles::ETableRead& reader, ImportTargetDates target)
    : EDialog(std::string("ImportDialog"), kItems), reader_(reader), target_(std::move(target)) {}

ImportDialogClass::~ImportDialogClass() = default;

bool ImportDialogClass::EndDialog() {
  // The item lets the table go before the dialog's items close.
  if (preview_ != nullptr) AttachTable(kPreview, nullptr);
  return EDialog::EndDialog();
}

void ImportDialogClass::OnInit() {
  const datafiles::CellGrid* grid = reader_.Grid();
  rows_ = grid != nullptr && grid->Rows() > 0 ? grid->Rows() : reader_.options.grid_rows;
  columns_ = grid != nullptr && grid->Columns() > 0 ? grid->Columns() : reader_.options.grid_columns;
  if (rows_ < 1) rows_ = 1;
  if (columns_ < 1) columns_ = 1;
  MakeGroupFrame(3);
  MakeGroupFrame(22);
  const bool can[4] = {reader_.CanDownPage(), reader_.CanAcrossPage(), reader_.CanSingleSeriesLines(),
                       reader_.CanSingleObservationLines()};
  organisation_ = reader_.options.orientation;
  if (organisation_ < 0 || organisation_ > 3 || !can[organisation_]) {
    organisation_ = 0;
    while (organisation_ < 3 && !can[organisation_]) ++organisation_;
  }
  for (int i = 0; i < 4; ++i) EnableItem(kFirstOrganisation + i, can[i]);
  SetRadioGroup(kFirstOrganisation, 4, organisation_);
  const bool limits = reader_.CanLimitBlock();
  for (int item : {kHeader, kHeaderSpin, kSkip, kSkipSpin}) EnableItem(item, limits);
  SetItemInteger(kHeader, 0);
  SetItemInteger(kSkip, 0);
  SetItemInteger(kBottom, static_cast<long>(rows_));
  SetItemInteger(kRight, static_cast<long>(columns_));
  const bool sheets = reader_.HasSheets();
  EnableItem(kSheetLabel, sheets);
  EnableItem(kSheet, sheets);
  if (sheets) {
    ResetCombo(kSheet);
    std::string names;
    for (std::int64_t i = 0; i < reader_.SheetCount(); ++i) names += std::string(i > 0 ? "\n" : "") + reader_.Sheet(i).name;
    AddComboLines(kSheet, names);
    SetComboSelection(kSheet, 0);
  }
  ProposeFormat();
  // The dates: the file's as the reader found them, the target's as the target has them.
  file_calendar_ = reader_.source_calendar;
  target_known_ = target_.has_dates;
  dates_confirmed_ = target_.has_dates;
  ShowItem(kResetDates, target_.can_reset);
  EnableItem(kResetDates, target_.can_reset);
  SetCheck(kResetDates, target_.calendar.IsUndatedKind() ? 1 : 0);
  if (!file_calendar_.IsUndatedKind()) CompleteTargetCalendar();
  DescribeDates();
  EnableItem(kSetTarget, !target_.has_dates);
  ResetCombo(kCompact);
  AddComboLines(kCompact, kCompactions);
  SetComboSelection(kCompact, LastCompactionChoice());
  EnableItem(kCompact, false);
  EnableItem(kCompactLabel, false);
  UpdateCompactionOffer();
  ShowItem(kPreview, false);
  SetClientSize(kWidth, kHeight);
  SetItemText(kPreviewButton, "Show Preview");
}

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

void ImportDialogClass::CompleteTargetCalendar() {
  if (!target_.has_dates && target_.calendar.IsUndatedKind()) {
    target_.calendar = file_calendar_;
    target_known_ = dates_confirmed_ = true;
  } else {
    target_known_ = true;
  }
}

void ImportDialogClass::UpdateCompactionOffer() {
  compaction_offered_ = datafiles::CompareCalendarFrequency(file_calendar_, target_.calendar) == 1;
  EnableItem(kCompact, compaction_offered_);
  EnableItem(kCompactLabel, compaction_offered_);
}

bool ImportDialogClass::ItemChanged(int item, int message, int code) {
  if (item >= kFirstOrganisation && item < kFirstOrganisation + 4) {
    organisation_ = item - kFirstOrganisation;
    SetRadioGroup(kFirstOrganisation, 4, organisation_);
    reader_.options.orientation = organisation_;
  } else if (message == fd::kItemNotify) {
    if (item == kHeaderSpin) StepIntegerItem(kHeader, code, 0, static_cast<int>(rows_ - 1), 0);
    if (item == kSkipSpin) StepIntegerItem(kSkip, code, 0, static_cast<int>(columns_ - 1), 0);
    if (item == kBottomSpin) StepIntegerItem(kBottom, code, 1, static_cast<int>(rows_), static_cast<int>(rows_));
    if (item == kRightSpin) StepIntegerItem(kRight, code, 1, static_cast<int>(columns_), static_cast<int>(columns_));
  } else if (code == kTextChanged && (item == kHeader || item == kSkip || item == kBottom || item == kRight)) {
    // Typing while the preview shows: numbers that do not read take the preview away.
    if (preview_shown_ && !ReadNumbers()) TogglePreview();
  } else if (item == kScan) {
    Scan();
  } else if (item == kSetTarget) {
    SetTargetDates();
  } else if (item == kPreviewButton) {
    TogglePreview();
  } else if (item == kCopyHeaders) {
    CopyHeaders();
  } else if (item == kSheet) {
    SheetChanged();
  }
  return true;
}

bool ImportDialogClass::ReadNumbers() {
  double h = 0, s = 0, b = 0, r = 0;
  if (GetItemNumber(kHeader, h, 0, static_cast<double>(rows_ - 1), true) != 0) return false;
  if (GetItemNumber(kSkip, s, 0, static_cast<double>(columns_ - 1), true) != 0) return false;
  if (GetItemNumber(kBottom, b, 1, static_cast<double>(rows_), true) != 0) return false;
  if (GetItemNumber(kRight, r, 1, static_cast<double>(columns_), true) != 0) return false;
  const bool changed = header_ != static_cast<std::int64_t>(h) || skip_ != static_cast<std::int64_t>(s) ||
                       bottom_ != static_cast<std::int64_t>(b) || right_ != static_cast<std::int64_t>(r);
  header_ = static_cast<std::int64_t>(h);
  skip_ = static_cast<std::int64_t>(s);
  bottom_ = static_cast<std::int64_t>(b);
  right_ = static_cast<std::int64_t>(r);
  if (changed && preview_shown_ && preview_ != nullptr) preview_->InvalidateDataArea();
  return true;
}

void ImportDialogClass::GiveOptions() {
  datafiles::DataOptions& o = reader_.options;
  o.orientation = organisation_;
  o.first_row = header_;
  o.first_row_given = header_;
  o.first_column = skip_;
  o.last_row = ReaderLimit(bottom_, rows_);
  o.last_column = ReaderLimit(right_, columns_);
}

void ImportDialogClass::Scan() {
  if (!ReadNumbers()) return;
  GiveOptions();
  reader_.DetectDates();
  file_calendar_ = reader_.source_calendar;
  const bool dated = reader_.options.dates_in_data != 0 && !file_calendar_.IsUndatedKind();
  if (dated && file_calendar_.panel_kind == runtime::kNoPanel && reader_.options.gaps > 0) {
    const int choice = RunImportYesNo(DescribeImportCalendar(file_calendar_, reader_.options.reverse != 0),
                                      reader_.options.gaps, target_.mapping);
    if (choice == kNoGapsMapped) file_calendar_.calendar_class = runtime::kMapped;
    if (choice == kNoGapsUndated) file_calendar_.calendar_class = runtime::kUndated;
    reader_.source_calendar = file_calendar_;
  }
  CompleteTargetCalendar();
  DescribeDates();
  UpdateCompactionOffer();
}

void ImportDialogClass::SetTargetDates() {
  if (!RunStartDateDialog("Target", target_.calendar, true)) return;
  dates_confirmed_ = target_known_ = true;
  DescribeDates();
  UpdateCompactionOffer();
}

DataPreviewTable& ImportDialogClass::MakePreview() {
  if (preview_ == nullptr) {
    preview_ = std::make_unique<DataPreviewTable>(reader_);
    AttachTable(kPreview, preview_.get());
  }
  return *preview_;
}

void ImportDialogClass::TogglePreview() {
  preview_shown_ = !preview_shown_;
  if (preview_shown_) MakePreview().Refresh();
  ShowItem(kPreview, preview_shown_);
  SetClientSize(kWidth, preview_shown_ ? kHeightWithPreview : kHeight);
  SetItemText(kPreviewButton, preview_shown_ ? "Hide Preview" : "Show Preview");
}

void ImportDialogClass::CopyHeaders() {
  if (!ReadNumbers() || header_ <= 0) return;
  MakePreview().CopyToClipboardAsText(header_ - 1);
}

void ImportDialogClass::SheetChanged() {
  const int sheet = GetComboSelection(kSheet);
  if (sheet < 0 || sheet >= reader_.SheetCount()) return;
  reader_.SetSheet(reader_.Sheet(sheet).name);
  Reload();
}

void ImportDialogClass::Reload() {
  reader_.LoadGrid();
  reader_.GridSize(rows_, columns_);
  if (rows_ < 1) rows_ = 1;
  if (columns_ < 1) columns_ = 1;
  SetItemInteger(kBottom, static_cast<long>(rows_));
  SetItemInteger(kRight, static_cast<long>(columns_));
  ProposeFormat();
  if (preview_shown_ && preview_ != nullptr) preview_->Refresh();
}

bool ImportDialogClass::Validate() {
  if (!ReadNumbers()) return false;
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
  if (compaction_offered_) {
    const int chosen = GetComboSelection(kCompact);
    LastCompactionChoice() = chosen < 0 ? 0 : chosen;
    o.compaction = LastCompactionChoice() + 1;
  } else {
    o.compaction = datafiles::CompareCalendarKinds(file_calendar_, target_.calendar);
  }
  if (reader_.HasSheets()) {
    const int sheet = GetComboSelection(kSheet);
    if (sheet > 0 && sheet < reader_.SheetCount()) reader_.SetSheet(reader_.Sheet(sheet).name);
  }
}

bool RunImportDialog(datafiles::ETableRead& reader, ImportTargetDates target) {
  RegisterImportDescription();
  RegisterImportYesNoDescription();
  ImportDialogClass dialog(reader, std::move(target));
  return dialog.RunModal() == 1;
}

}  // namespace quob::datawindows

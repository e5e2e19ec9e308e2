#include "datawindows/dialogs/import_dialog.h"

#include <string>

#include "datafiles/cell_grid.h"
#include "datafiles/table_reader.h"
#include "datawindows/dialogs/description_item.h"
#include "datawindows/dialogs/propose_date_format.h"
#include "framework/dialogs/dialog_descriptions.h"

namespace quob::datawindows {
namespace {

namespace fd = framework::dialogs;
constexpr int kFirstOrganisation = 4, kHeader = 8, kHeaderSpin = 9, kSkip = 11, kSkipSpin = 12;
constexpr int kBottom = 14, kBottomSpin = 15, kRight = 17, kRightSpin = 18, kDateFormat = 24;
constexpr int kItems = 36;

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
  items.push_back(DescriptionItem(fd::kDropDownList, 1021, fd::kStyleTabStop | fd::kStyleDropDownList, 44, 148, 150, 60, ""));
  items.push_back(DescriptionItem(fd::kStaticText, 1022, fd::kStyleBorder, 214, 6, 204, 120, "Date/Calendar Handling"));
  items.push_back(DescriptionItem(fd::kStaticText, 1023, 0, 220, 18, 90, 10, "Format of Date Strings"));
  items.push_back(DescriptionItem(fd::kComboEdit, 1024, fd::kStyleTabStop | fd::kStyleDropDown, 312, 16, 100, 60, ""));
  items.push_back(DescriptionItem(fd::kStaticText, 1025, 0, 220, 34, 50, 10, "File Dates"));
  items.push_back(DescriptionItem(fd::kStaticText, 1026, 0, 272, 34, 140, 10, ""));
  items.push_back(DescriptionItem(fd::kPushButton, 1027, fd::kStyleTabStop, 362, 46, 50, 14, "Scan"));
  items.push_back(DescriptionItem(fd::kStaticText, 1028, 0, 220, 64, 50, 10, "Target Dates"));
  items.push_back(DescriptionItem(fd::kStaticText, 1029, 0, 272, 64, 140, 10, ""));
  items.push_back(DescriptionItem(fd::kPushButton, 1030, fd::kStyleTabStop, 362, 76, 50, 14, "Set..."));
  items.push_back(DescriptionItem(fd::kCheckBox, 1031, fd::kStyleTabStop, 220, 94, 120, 10, "Reset Workspace Dates"));
  items.push_back(DescriptionItem(fd::kStaticText, 1032, 0, 220, 110, 50, 10, "Compact by"));
  items.push_back(DescriptionItem(fd::kDropDownList, 1033, fd::kStyleTabStop | fd::kStyleDropDownList, 272, 108, 140, 60, ""));
  items.push_back(DescriptionItem(fd::kPushButton, 1034, fd::kStyleTabStop, 10, 180, 70, 14, "Show Preview"));
  items.push_back(DescriptionItem(fd::kPushButton, 1035, fd::kStyleTabStop, 90, 180, 70, 14, "Copy Headers"));
  items.push_back(DescriptionItem(fd::kTableItem, 1036, fd::kStyleBorder, 10, 204, 405, 120, ""));
  fd::RegisterDialogTemplate("ImportDialog", layout);
}

ImportDialogClass::ImportDialogClass(datafiles::ETableRead& reader)
    : EDialog(std::string("ImportDialog"), kItems), reader_(reader) {}

void ImportDialogClass::OnInit() {
  const datafiles::CellGrid* grid = reader_.Grid();
  rows_ = grid != nullptr && grid->Rows() > 0 ? grid->Rows() : reader_.options.grid_rows;
  columns_ = grid != nullptr && grid->Columns() > 0 ? grid->Columns() : reader_.options.grid_columns;
  if (rows_ < 1) rows_ = 1;
  if (columns_ < 1) columns_ = 1;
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
  std::string format;
  if (ProposeDateFormat(reader_.options.date_form, format)) {
    AddComboLines(kDateFormat, format);
    SetComboSelection(kDateFormat, 0);
    EnableItem(kDateFormat, true);
    EnableItem(27, true);
  } else {
    SetItemText(kDateFormat, "None Found");
    EnableItem(kDateFormat, false);
    EnableItem(27, false);
  }
  EnableItem(33, false);
  EnableItem(32, false);
}

bool ImportDialogClass::ItemChanged(int item, int message, int code) {
  if (item >= kFirstOrganisation && item < kFirstOrganisation + 4) {
    organisation_ = item - kFirstOrganisation;
    SetRadioGroup(kFirstOrganisation, 4, organisation_);
  } else if (message == fd::kItemNotify) {
    if (item == kHeaderSpin) StepIntegerItem(kHeader, code, 0, static_cast<int>(rows_ - 1), 0);
    if (item == kSkipSpin) StepIntegerItem(kSkip, code, 0, static_cast<int>(columns_ - 1), 0);
    if (item == kBottomSpin) StepIntegerItem(kBottom, code, 1, static_cast<int>(rows_), static_cast<int>(rows_));
    if (item == kRightSpin) StepIntegerItem(kRight, code, 1, static_cast<int>(columns_), static_cast<int>(columns_));
  }
  return true;
}

bool ImportDialogClass::ReadNumbers() {
  double h = 0, s = 0, b = 0, r = 0;
  if (GetItemNumber(kHeader, h, 0, static_cast<double>(rows_ - 1), true) != 0) return false;
  if (GetItemNumber(kSkip, s, 0, static_cast<double>(columns_ - 1), true) != 0) return false;
  if (GetItemNumber(kBottom, b, 1, static_cast<double>(rows_), true) != 0) return false;
  if (GetItemNumber(kRight, r, 1, static_cast<double>(columns_), true) != 0) return false;
  header_ = static_cast<std::int64_t>(h);
  skip_ = static_cast<std::int64_t>(s);
  bottom_ = static_cast<std::int64_t>(b);
  right_ = static_cast<std::int64_t>(r);
  return true;
}

bool ImportDialogClass::Validate() { return ReadNumbers(); }

void ImportDialogClass::OnAccept() {
  datafiles::DataOptions& o = reader_.options;
  o.orientation = organisation_;
  o.first_row = header_;
  o.first_row_given = header_;
  o.first_column = skip_;
  o.last_row = ReaderLimit(bottom_, rows_);
  o.last_column = ReaderLimit(right_, columns_);
}

bool RunImportDialog(datafiles::ETableRead& reader) {
  ImportDialogClass dialog(reader);
  return dialog.RunModal() == 1;
}

}  // namespace quob::datawindows

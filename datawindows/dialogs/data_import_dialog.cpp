#include "datawindows/dialogs/data_import_dialog.h"

#include <cstdio>
#include <string>

#include "datafiles/cell_grid.h"
#include "datafiles/format_codes.h"
#include "datafiles/reader_factory.h"
#include "datafiles/table_reader.h"
#include "datawindows/dialogs/data_preview_table.h"
#include "datawindows/dialogs/description_item.h"
#include "datawindows/dialogs/propose_date_format.h"
#include "framework/choosers/file_choosers.h"
#include "framework/dialogs/dialog_descriptions.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_device.h"

namespace quob::datawindows {
namespace {

namespace fd = framework::dialogs;
constexpr int kHeader = 3, kHeaderSpin = 4, kSkip = 6, kSkipSpin = 7, kBottom = 9, kBottomSpin = 10;
constexpr int kRight = 12, kRightSpin = 13, kSheetLabel = 15, kSheet = 16, kPreviewButton = 17, kPreview = 18;
constexpr int kItems = 18;
constexpr int kTextChanged = 0x0300;  // the code of an edit whose text the user changed
constexpr int kWidth = 410, kHeight = 140, kHeightWithPreview = 270;

}  // namespace

void RegisterDataImportDescription() {
  fd::DialogTemplate layout;
  layout.title = "Import Data";
  layout.width = kWidth;
  layout.height = kHeight;
  const std::uint32_t edit = fd::kStyleTabStop | fd::kStyleBorder | fd::kStyleAutoScroll;
  auto& items = layout.items;
  items.push_back(DescriptionItem(fd::kPushButton, 1, fd::kStyleTabStop | fd::kStyleDefault, 290, 120, 50, 14, "OK"));
  items.push_back(DescriptionItem(fd::kPushButton, 2, fd::kStyleTabStop, 350, 120, 50, 14, "Cancel"));
  const char* numbers[4] = {"Header Rows Before Data", "Columns to Skip", "Bottom Row", "Right Column"};
  for (int i = 0; i < 4; ++i) {
    items.push_back(DescriptionItem(fd::kEditBox, 1003 + 3 * i, edit, 10, 10 + 18 * i, 40, 12, ""));
    items.push_back(DescriptionItem(fd::kUpDown, 1004 + 3 * i, 0, 50, 10 + 18 * i, 10, 12, ""));
    items.push_back(DescriptionItem(fd::kStaticText, 1005 + 3 * i, 0, 64, 12 + 18 * i, 130, 10, numbers[i]));
  }
  items.push_back(DescriptionItem(fd::kStaticText, 1015, 0, 210, 12, 30, 10, "Sheet"));
  items.push_back(DescriptionItem(fd::kDropDownList, 1016, fd::kStyleTabStop | fd::kStyleDropDownList, 244, 10, 156, 14, ""));
  items.push_back(DescriptionItem(fd::kPushButton, 1017, fd::kStyleTabStop, 10, 120, 70, 14, "Show Preview"));
  items.push_back(DescriptionItem(fd::kTableItem, 1018, fd::kStyleBorder, 10, 142, 390, 122, ""));
  fd::RegisterDialogTemplate("DataImportDialog", layout);
}

DataImportDialogClass::DataImportDialogClass(datafiles::ETableRead& reader)
    : EDialog(std::string("DataImportDialog"), kItems), reader_(reader) {}

DataImportDialogClass::~DataImportDialogClass() = default;

void DataImportDialogClass::OnInit() {
  reader_.GridSize(rows_, columns_);
  if (rows_ < 1) rows_ = 1;
  if (columns_ < 1) columns_ = 1;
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
    std::string names;
    for (std::int64_t i = 0; i < reader_.SheetCount(); ++i) names += std::string(i > 0 ? "\n" : "") + reader_.Sheet(i).name;
    ResetCombo(kSheet);
    AddComboLines(kSheet, names);
    SetComboSelection(kSheet, 0);
  }
  ShowItem(kPreview, false);
  SetClientSize(kWidth, kHeight);
  SetItemText(kPreviewButton, "Show Preview");
}

bool DataImportDialogClass::ItemChanged(int item, int message, int code) {
  if (message == fd::kItemNotify) {
    if (item == kHeaderSpin) StepIntegerItem(kHeader, code, 0, static_cast<int>(rows_ - 1), 0);
    if (item == kSkipSpin) StepIntegerItem(kSkip, code, 0, static_cast<int>(columns_ - 1), 0);
    if (item == kBottomSpin) StepIntegerItem(kBottom, code, 1, static_cast<int>(rows_), static_cast<int>(rows_));
    if (item == kRightSpin) StepIntegerItem(kRight, code, 1, static_cast<int>(columns_), static_cast<int>(columns_));
  } else if (code == kTextChanged && (item == kHeader || item == kSkip || item == kBottom || item == kRight)) {
    if (preview_shown_ && !ReadNumbers()) TogglePreview();
  } else if (item == kPreviewButton) {
    TogglePreview();
  } else if (item == kSheet) {
    SheetChanged();
  }
  return true;
}

bool DataImportDialogClass::ReadNumbers() {
  double h = 0, s = 0, b = 0, r = 0;
  if (GetItemNumber(kHeader, h, 0, static_cast<double>(rows_ - 1), true) != 0) return false;
  if (GetItemNumber(kSkip, s, 0, static_cast<double>(columns_ - 1), true) != 0) return false;
  if (GetItemNumber(kBottom, b, 1, static_cast<double>(rows_), true) != 0) return false;
  if (GetItemNumber(kRight, r, 1, static_cast<double>(columns_), true) != 0) return false;
  block_.header_rows = static_cast<std::int64_t>(h);
  block_.skip_columns = static_cast<std::int64_t>(s);
  block_.bottom_row = static_cast<std::int64_t>(b);
  block_.right_column = static_cast<std::int64_t>(r);
  if (preview_shown_ && preview_ != nullptr) preview_->InvalidateDataArea();
  return true;
}

void DataImportDialogClass::TogglePreview() {
  preview_shown_ = !preview_shown_;
  if (preview_shown_ && preview_ == nullptr) {
    preview_ = std::make_unique<DataPreviewTable>(reader_);
    AttachTable(kPreview, preview_.get());
  }
  if (preview_shown_) preview_->Refresh();
  ShowItem(kPreview, preview_shown_);
  SetClientSize(kWidth, preview_shown_ ? kHeightWithPreview : kHeight);
  SetItemText(kPreviewButton, preview_shown_ ? "Hide Preview" : "Show Preview");
}

void DataImportDialogClass::SheetChanged() {
  const int sheet = GetComboSelection(kSheet);
  if (sheet < 0 || sheet >= reader_.SheetCount()) return;
  reader_.SetSheet(reader_.Sheet(sheet).name);
  reader_.LoadGrid();
  reader_.GridSize(rows_, columns_);
  if (rows_ < 1) rows_ = 1;
  if (columns_ < 1) columns_ = 1;
  SetItemInteger(kBottom, static_cast<long>(rows_));
  SetItemInteger(kRight, static_cast<long>(columns_));
  if (preview_shown_ && preview_ != nullptr) preview_->Refresh();
}

bool DataImportDialogClass::Validate() { return ReadNumbers(); }

void DataImportDialogClass::OnAccept() {
  datafiles::DataOptions& o = reader_.options;
  o.first_row = block_.header_rows;
  o.first_row_given = block_.header_rows;
  o.first_column = block_.skip_columns;
  o.last_row = ReaderLimit(block_.bottom_row, rows_);
  o.last_column = ReaderLimit(block_.right_column, columns_);
  if (reader_.HasSheets()) {
    const int sheet = GetComboSelection(kSheet);
    if (sheet > 0 && sheet < reader_.SheetCount()) reader_.SetSheet(reader_.Sheet(sheet).name);
  }
}

bool DataImportDialogClass::EndDialog() {
  if (preview_ != nullptr) AttachTable(kPreview, nullptr);
  return EDialog::EndDialog();
}

bool ImportTableIntoReport(language::SPREADREPORT& report, const char* path, int format_code) {
  if (datafiles::FindFormatDescriptor(format_code) == nullptr) return false;
  std::unique_ptr<datafiles::EBaseRead> base(datafiles::CreateDataReader(format_code));
  auto* reader = dynamic_cast<datafiles::ETableRead*>(base.get());
  if (reader == nullptr) return false;
  runtime::UNIT unit("Data Import");
  const int mode = datafiles::FormatOpensUnitBinary(format_code) ? runtime::kModeBinary : 0;
  if (!unit.OpenDevice(nullptr, path, mode | runtime::kModeNoRetry, format_code)) return false;
  LastReportImportType() = format_code;
  reader->SetUnit(&unit);
  bool loaded = false;
  try {
    loaded = reader->Reload();
  } catch (...) {
    unit.Close();
    throw;
  }
  unit.Close();
  if (!loaded) return false;
  RegisterDataImportDescription();
  DataImportDialogClass dialog(*reader);
  if (dialog.RunModal() != 1) return false;
  return MergeGridIntoReport(*reader->Grid(), report, dialog.Block());
}

bool ImportDataIntoReport(language::SPREADREPORT& report) {
  static constexpr int kTypes[] = {122, 123, 125, 126, 127, 124, 128};
  std::FILE* file = nullptr;
  if (framework::choosers::ChooseFileShell(file, "Import Data", kTypes, LastReportImportType(), 0) <= 0) return false;
  if (file != nullptr) std::fclose(file);
  const std::string path = framework::choosers::CurrentFilePath();
  int type = framework::choosers::GetLastChosenType();
  bool known = false;
  for (int t : kTypes) known = known || t == type;
  if (!known) type = LastReportImportType();  // "Any Files" keeps the type used last
  return !path.empty() && ImportTableIntoReport(report, path.c_str(), type);
}

}  // namespace quob::datawindows

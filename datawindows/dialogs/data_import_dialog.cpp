/*
 * Lets the user pick a block of a table file's cells and merges it into a report.
 * ImportDataIntoReport asks for the file and its type; ImportTableIntoReport then makes the
 * matching reader, loads the grid and runs the dialog over it. The dialog leaves the four numbers,
 * the sheet list and the preview to the shared block items. Validation stores the numbers as the
 * block, acceptance copies that block to the reader, and the merge uses the reader's grid with the
 * same block.
 */
#include "datawindows/dialogs/data_import_dialog.h"

#include <cstdio>
#include <memory>
#include <string>

#include "datafiles/cell_grid.h"
#include "datafiles/format_codes.h"
#include "datafiles/reader_factory.h"
#include "datafiles/table_reader.h"
#include "datawindows/dialogs/description_item.h"
#include "framework/choosers/file_choosers.h"
#include "framework/dialogs/dialog_descriptions.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_device.h"

namespace quob::datawindows {
namespace {

namespace fd = framework::dialogs;
constexpr int kSheet = 16, kPreviewButton = 17;
constexpr int kItems = 18;
constexpr int kWidth = 410, kHeight = 140;
// Header rows 3, columns to skip 6, bottom row 9, right column 12 (each with its spin
// button after it), the sheet 16 with its label 15, the preview 18 with its button 17.
constexpr ImportBlockLayout kBlockLayout{3, 6, 9, 12, 15, kSheet, kPreviewButton, 18, kWidth, kHeight, 270};

}  // namespace

void RegisterDataImportDescription() {
  fd::DialogTemplate layout;
  layout.title = "Import Data";
  layout.width = kWidth;
  layout.height = kHeight;
  auto& items = layout.items;
  items.push_back(DescriptionItem(fd::kPushButton, 1, fd::kStyleTabStop | fd::kStyleDefault, 290, 120, 50, 14, "OK"));
  items.push_back(DescriptionItem(fd::kPushButton, 2, fd::kStyleTabStop, 350, 120, 50, 14, "Cancel"));
  // With the header at item 3 the four rows take the ids 1003 to 1014 and stand at y 10, 28, 46
  // and 64.
  AddBlockNumberItems(items, kBlockLayout.header, 10, 18, "Header Rows Before Data");
  items.push_back(DescriptionItem(fd::kStaticText, 1015, 0, 210, 12, 30, 10, "Sheet"));
  items.push_back(DescriptionItem(fd::kDropDownList, 1016, fd::kStyleTabStop | fd::kStyleDropDownList, 244, 10, 156, 14, ""));
  items.push_back(DescriptionItem(fd::kPushButton, 1017, fd::kStyleTabStop, 10, 120, 70, 14, "Show Preview"));
  // The table starts at y 142, below the closed height of 140, so it comes into view only at the
  // height of 270.
  items.push_back(DescriptionItem(fd::kTableItem, 1018, fd::kStyleBorder, 10, 142, 390, 122, ""));
  fd::RegisterDialogTemplate("DataImportDialog", layout);
}

DataImportDialogClass::DataImportDialogClass(datafiles::ETableRead& reader)
    : EDialog(std::string("DataImportDialog"), kItems), reader_(reader), block_items_(*this, reader, kBlockLayout) {}

DataImportDialogClass::~DataImportDialogClass() = default;

void DataImportDialogClass::OnInit() {
  std::int64_t rows = 1, columns = 1;
  reader_.GridSize(rows, columns);
  block_items_.SetGridSize(rows, columns);
  block_items_.Fill();
}

bool DataImportDialogClass::ItemChanged(int item, int message, int code) {
  if (block_items_.ItemChanged(item, message, code)) return true;
  // Notifications the block items did not take stop here, so the button and sheet tests below see
  // other messages only.
  if (message == fd::kItemNotify) return true;
  if (item == kPreviewButton) block_items_.TogglePreview();
  else if (item == kSheet && block_items_.TakeChosenSheet()) block_items_.ReloadGrid();
  return true;
}

bool DataImportDialogClass::Validate() { return block_items_.ReadNumbers(); }

void DataImportDialogClass::OnAccept() {
  // This is the block Validate stored last; the items are not read again here.
  block_items_.GiveBlock(reader_.options);
  block_items_.KeepChosenSheet();
}

bool DataImportDialogClass::EndDialog() {
  block_items_.Detach();
  return EDialog::EndDialog();
}

bool ImportTableIntoReport(language::SPREADREPORT& report, const char* path, int format_code) {
  if (datafiles::FindFormatDescriptor(format_code) == nullptr) return false;
  std::unique_ptr<datafiles::EBaseRead> base(datafiles::CreateDataReader(format_code));
  // The cast gives null for a null reader as well as for one that does not read tables, so one
  // test covers both.
  auto* reader = dynamic_cast<datafiles::ETableRead*>(base.get());
  if (reader == nullptr) return false;
  runtime::UNIT unit("Data Import");
  const int mode = datafiles::FormatOpensUnitBinary(format_code) ? runtime::kModeBinary : 0;
  if (!unit.OpenDevice(nullptr, path, mode | runtime::kModeNoRetry, format_code)) return false;
  // Kept as soon as the file opens, so this type is preselected next time even if the load fails
  // or the user cancels.
  LastReportImportType() = format_code;
  reader->SetUnit(&unit);
  bool loaded = false;
  try {
    loaded = reader->Reload();
  } catch (...) {
    // The unit is closed on this path too before the exception goes on to the caller.
    unit.Close();
    throw;
  }
  unit.Close();
  if (!loaded) return false;
  RegisterDataImportDescription();
  DataImportDialogClass dialog(*reader);
  if (dialog.RunModal() != 1) return false;
  // The grid comes from the reader, so base has to live until the merge returns.
  return MergeGridIntoReport(*reader->Grid(), report, dialog.Block());
}

bool ImportDataIntoReport(language::SPREADREPORT& report) {
  static constexpr int kTypes[] = {122, 123, 125, 126, 127, 124, 128};
  std::FILE* file = nullptr;
  if (framework::choosers::ChooseFileShell(file, "Import Data", kTypes, LastReportImportType(), 0) <= 0) return false;
  // Only the path is used from here on, because ImportTableIntoReport opens the file through a
  // unit of its own.
  if (file != nullptr) std::fclose(file);
  const std::string path = framework::choosers::CurrentFilePath();
  int type = framework::choosers::GetLastChosenType();
  bool known = false;
  for (int t : kTypes) known = known || t == type;
  if (!known) type = LastReportImportType();  // "Any Files" keeps the type used last
  return !path.empty() && ImportTableIntoReport(report, path.c_str(), type);
}

}  // namespace quob::datawindows

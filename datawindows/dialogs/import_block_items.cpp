// The block, sheet and preview items of the import dialogs.
#include "datawindows/dialogs/import_block_items.h"

#include <string>

#include "datafiles/table_reader.h"
#include "datawindows/dialogs/data_preview_table.h"
#include "datawindows/dialogs/description_item.h"
#include "datawindows/dialogs/propose_date_format.h"
#include "framework/dialogs/edialog.h"

namespace quob::datawindows {
namespace {

namespace fd = framework::dialogs;
constexpr int kTextChanged = 0x0300;  // the code of an edit whose text the user changed

}  // namespace

// The ids rise by three for each row: edit box, spin button, caption. ItemChanged counts on the
// spin button being the number's item plus 1, so this order has to stay.
void AddBlockNumberItems(std::vector<fd::DialogItemTemplate>& items, int first_item, int top, int step,
                         const char* header_caption) {
  const std::uint32_t edit = fd::kStyleTabStop | fd::kStyleBorder | fd::kStyleAutoScroll;
  const char* captions[4] = {header_caption, "Columns to Skip", "Bottom Row", "Right Column"};
  for (int i = 0; i < 4; ++i) {
    const int id = 1000 + first_item + 3 * i, y = top + step * i;
    items.push_back(DescriptionItem(fd::kEditBox, id, edit, 10, y, 40, 12, ""));
    items.push_back(DescriptionItem(fd::kUpDown, id + 1, 0, 50, y, 10, 12, ""));
    items.push_back(DescriptionItem(fd::kStaticText, id + 2, 0, 64, y + 2, 130, 10, captions[i]));
  }
}

ImportBlockItems::ImportBlockItems(fd::EDialog& dialog, datafiles::ETableRead& reader, const ImportBlockLayout& layout)
    : dialog_(dialog), reader_(reader), layout_(layout) {}

// Defined here, where DataPreviewTable is a complete type, because the unique_ptr must be able to
// delete it.
ImportBlockItems::~ImportBlockItems() = default;

// A size of at least 1 keeps the ranges 0 to rows - 1 and 1 to rows from being empty.
void ImportBlockItems::SetGridSize(std::int64_t rows, std::int64_t columns) {
  rows_ = rows < 1 ? 1 : rows;
  columns_ = columns < 1 ? 1 : columns;
}

// Needs SetGridSize first, since the bottom row and right column are written from the stored size.
void ImportBlockItems::Fill() {
  const ImportBlockLayout& l = layout_;
  const bool limits = reader_.CanLimitBlock();
  for (int item : {l.header, l.header + 1, l.skip, l.skip + 1}) dialog_.EnableItem(item, limits);
  dialog_.SetItemInteger(l.header, 0);
  dialog_.SetItemInteger(l.skip, 0);
  dialog_.SetItemInteger(l.bottom, static_cast<long>(rows_));
  dialog_.SetItemInteger(l.right, static_cast<long>(columns_));
  const bool sheets = reader_.HasSheets();
  dialog_.EnableItem(l.sheet_label, sheets);
  dialog_.EnableItem(l.sheet, sheets);
  if (sheets) {
    std::string names;
    // The names are joined with line breaks between them, none before the first, so a line's index
    // is also the sheet's index in the reader.
    for (std::int64_t i = 0; i < reader_.SheetCount(); ++i) names += std::string(i > 0 ? "\n" : "") + reader_.Sheet(i).name;
    dialog_.ResetCombo(l.sheet);
    dialog_.AddComboLines(l.sheet, names);
    dialog_.SetComboSelection(l.sheet, 0);
  }
  dialog_.ShowItem(l.preview, false);
  dialog_.SetClientSize(l.width, l.height);
  dialog_.SetItemText(l.preview_button, "Show Preview");
}

bool ImportBlockItems::ItemChanged(int item, int message, int code) {
  const ImportBlockLayout& l = layout_;
  if (message == fd::kItemNotify) {
    const int rows = static_cast<int>(rows_), columns = static_cast<int>(columns_);
    // For a grid of 10 rows the header steps within 0 to 9 and the bottom row within 1 to 10.
    if (item == l.header + 1) dialog_.StepIntegerItem(l.header, code, 0, rows - 1, 0);
    else if (item == l.skip + 1) dialog_.StepIntegerItem(l.skip, code, 0, columns - 1, 0);
    else if (item == l.bottom + 1) dialog_.StepIntegerItem(l.bottom, code, 1, rows, rows);
    else if (item == l.right + 1) dialog_.StepIntegerItem(l.right, code, 1, columns, columns);
    else return false;
    return true;
  }
  if (code == kTextChanged && (item == l.header || item == l.skip || item == l.bottom || item == l.right)) {
    // With the preview showing, each change of text reads all four numbers, and a good read also
    // stores the new block. A failed read hides the preview.
    if (preview_shown_ && !ReadNumbers()) TogglePreview();
    return true;
  }
  return false;
}

// The numbers go into locals first, so a fault in any of them leaves the last good block in place.
bool ImportBlockItems::ReadNumbers() {
  const ImportBlockLayout& l = layout_;
  double h = 0, s = 0, b = 0, r = 0;
  if (dialog_.GetItemNumber(l.header, h, 0, static_cast<double>(rows_ - 1), true) != 0) return false;
  if (dialog_.GetItemNumber(l.skip, s, 0, static_cast<double>(columns_ - 1), true) != 0) return false;
  if (dialog_.GetItemNumber(l.bottom, b, 1, static_cast<double>(rows_), true) != 0) return false;
  if (dialog_.GetItemNumber(l.right, r, 1, static_cast<double>(columns_), true) != 0) return false;
  const ReportImportBlock read{static_cast<std::int64_t>(h), static_cast<std::int64_t>(s), static_cast<std::int64_t>(b),
                               static_cast<std::int64_t>(r)};
  // Compared before block_ is overwritten. The block starts as 0, 0, 1, 1, so the first read of a
  // larger grid with its full size counts as a change.
  const bool changed = read.header_rows != block_.header_rows || read.skip_columns != block_.skip_columns ||
                       read.bottom_row != block_.bottom_row || read.right_column != block_.right_column;
  block_ = read;
  if (changed && preview_shown_ && preview_ != nullptr) preview_->InvalidateDataArea();
  return true;
}

// Works from the stored block, so ReadNumbers has to succeed first. Three header rows make
// first_row 3, the index of the fourth row when counting from 0.
void ImportBlockItems::GiveBlock(datafiles::DataOptions& o) const {
  o.first_row = block_.header_rows;
  o.first_row_given = block_.header_rows;
  o.first_column = block_.skip_columns;
  o.last_row = ReaderLimit(block_.bottom_row, rows_);
  o.last_column = ReaderLimit(block_.right_column, columns_);
}

bool ImportBlockItems::TakeChosenSheet() {
  const int sheet = dialog_.GetComboSelection(layout_.sheet);
  // A negative index means that no sheet is chosen.
  if (sheet < 0 || sheet >= reader_.SheetCount()) return false;
  reader_.SetSheet(reader_.Sheet(sheet).name);
  return true;
}

void ImportBlockItems::KeepChosenSheet() {
  if (!reader_.HasSheets()) return;
  const int sheet = dialog_.GetComboSelection(layout_.sheet);
  if (sheet > 0 && sheet < reader_.SheetCount()) reader_.SetSheet(reader_.Sheet(sheet).name);
}

// The header rows and columns to skip stay as typed. If 8 header rows meet a new sheet of 5 rows,
// the next ReadNumbers refuses them, as only 0 to 4 are allowed.
void ImportBlockItems::ReloadGrid() {
  reader_.LoadGrid();
  std::int64_t rows = 1, columns = 1;
  reader_.GridSize(rows, columns);
  SetGridSize(rows, columns);
  dialog_.SetItemInteger(layout_.bottom, static_cast<long>(rows_));
  dialog_.SetItemInteger(layout_.right, static_cast<long>(columns_));
  // A hidden preview is left alone, because TogglePreview refreshes it when it is shown again.
  if (preview_shown_ && preview_ != nullptr) preview_->Refresh();
}

// The table stays owned here while the dialog's item holds a plain pointer to it, which is why
// Detach is needed before the items close.
DataPreviewTable& ImportBlockItems::MakePreview() {
  if (preview_ == nullptr) {
    preview_ = std::make_unique<DataPreviewTable>(reader_);
    dialog_.AttachTable(layout_.preview, preview_.get());
  }
  return *preview_;
}

void ImportBlockItems::TogglePreview() {
  preview_shown_ = !preview_shown_;
  // Refreshed at each showing, since another sheet may have been loaded while it was hidden.
  if (preview_shown_) MakePreview().Refresh();
  dialog_.ShowItem(layout_.preview, preview_shown_);
  dialog_.SetClientSize(layout_.width, preview_shown_ ? layout_.height_with_preview : layout_.height);
  dialog_.SetItemText(layout_.preview_button, preview_shown_ ? "Hide Preview" : "Show Preview");
}

void ImportBlockItems::Detach() {
  // The item loses its pointer, but the table itself lives until this object is destroyed.
  if (preview_ != nullptr) dialog_.AttachTable(layout_.preview, nullptr);
}

}  // namespace quob::datawindows

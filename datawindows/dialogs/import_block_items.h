// The items both import dialogs share: the block to read as four numbers with their spin
// buttons (header rows, columns to skip, bottom row, right column), the workbook's sheet
// list and the preview of the reader's grid, which widens the dialog while it shows.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "datawindows/report_data_import.h"
#include "framework/dialogs/dialog_template.h"

namespace quob::datafiles {
class ETableRead;
struct DataOptions;
}  // namespace quob::datafiles

namespace quob::framework::dialogs {
class EDialog;
}

namespace quob::datawindows {

class DataPreviewTable;

//! Where a dialog has the items; each number's spin button is the item after it.
struct ImportBlockLayout {
  int header, skip, bottom, right;
  int sheet_label, sheet;
  int preview_button, preview;
  int width, height, height_with_preview;  //!< the client size without and with the preview
};

//! The four numbers' items of a description from the item first_item on: each an edit box,
//! its spin button and its caption (the first caption given, the others "Columns to Skip",
//! "Bottom Row" and "Right Column"), a row each, step dialog units apart from the top.
void AddBlockNumberItems(std::vector<framework::dialogs::DialogItemTemplate>& items, int first_item, int top, int step,
                         const char* header_caption);

class ImportBlockItems {
 public:
  ImportBlockItems(framework::dialogs::EDialog& dialog, datafiles::ETableRead& reader, const ImportBlockLayout& layout);
  ~ImportBlockItems();

  //! The grid's size (at least 1 by 1), which bounds the numbers.
  void SetGridSize(std::int64_t rows, std::int64_t columns);
  std::int64_t Rows() const { return rows_; }
  std::int64_t Columns() const { return columns_; }

  //! The numbers 0, 0, rows and columns (the first two grey when the reader cannot limit
  //! the block), the sheets in their list with the first chosen (grey without sheets), the
  //! preview hidden.
  void Fill();
  //! A spin button steps its number; typing in a number while the preview shows takes the
  //! preview away when the numbers do not read. False for an item that is none of these.
  bool ItemChanged(int item, int message, int code);
  //! Reads the four numbers (a fault: the number reader's message and false); the
  //! preview's data drawn again when they changed.
  bool ReadNumbers();
  const ReportImportBlock& Block() const { return block_; }
  //! The block read last as the table reader's options.
  void GiveBlock(datafiles::DataOptions& options) const;

  //! The sheet chosen in the list given to the reader; false when none is.
  bool TakeChosenSheet();
  //! On OK: the reader reads the chosen sheet (the first needs no change).
  void KeepChosenSheet();
  //! The reader loads its grid again (another sheet): its size taken, the bottom row and
  //! right column reset to it, the preview refreshed.
  void ReloadGrid();

  void TogglePreview();
  //! The preview, made and attached when first needed.
  DataPreviewTable& MakePreview();
  DataPreviewTable* Preview() const { return preview_.get(); }
  //! Before the dialog's items close: the preview's item lets the table go.
  void Detach();

 private:
  framework::dialogs::EDialog& dialog_;
  datafiles::ETableRead& reader_;
  ImportBlockLayout layout_;
  std::int64_t rows_ = 1, columns_ = 1;
  ReportImportBlock block_{0, 0, 1, 1};
  bool preview_shown_ = false;
  std::unique_ptr<DataPreviewTable> preview_;
};

}  // namespace quob::datawindows

// The report's data import dialog "DataImportDialog": the rows and columns of a table file's
// grid to merge into a report (header rows, columns to skip, bottom row, right column), the
// sheet of a workbook, and the preview of the grid.
#pragma once
#include <cstdint>

#include "datawindows/dialogs/import_block_items.h"
#include "datawindows/report_data_import.h"
#include "framework/dialogs/edialog.h"

namespace quob::datafiles {
class ETableRead;
}

namespace quob::datawindows {

//! Registers the description "DataImportDialog".
void RegisterDataImportDescription();

class DataImportDialogClass : public framework::dialogs::EDialog {
 public:
  //! A reader whose grid is loaded.
  explicit DataImportDialogClass(datafiles::ETableRead& reader);
  ~DataImportDialogClass() override;
  void OnInit() override;
  bool ItemChanged(int item, int message, int code) override;
  bool Validate() override;
  void OnAccept() override;
  bool EndDialog() override;
  //! The block chosen (after OK).
  const ReportImportBlock& Block() const { return block_items_.Block(); }
  DataPreviewTable* Preview() const { return block_items_.Preview(); }

 private:
  datafiles::ETableRead& reader_;
  ImportBlockItems block_items_;
};

//! Reads a table file of a format code into a grid, lets the user narrow it in the dialog
//! and merges the block into the report; false when the file cannot be read or the dialog
//! was cancelled (the report is then unchanged).
bool ImportTableIntoReport(language::SPREADREPORT& report, const char* path, int format_code);
//! The same with the file chooser "Import Data" over the table formats (the last type chosen
//! preselected); false when cancelled.
bool ImportDataIntoReport(language::SPREADREPORT& report);

}  // namespace quob::datawindows

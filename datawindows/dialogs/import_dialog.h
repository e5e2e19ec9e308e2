// The spreadsheet import dialog "Spreadsheet Import/Conversion" as a model: how the table is
// organised, the block to read (header rows, columns to skip, bottom row, right column) and
// the proposed format of its date strings, given to the table reader on OK.
#pragma once
#include <cstdint>

#include "framework/dialogs/edialog.h"

namespace quob::datafiles {
class ETableRead;
}

namespace quob::datawindows {

//! Registers the description "ImportDialog".
void RegisterImportDescription();

class ImportDialogClass : public framework::dialogs::EDialog {
 public:
  //! A reader whose grid is loaded.
  explicit ImportDialogClass(datafiles::ETableRead& reader);
  bool HelpTopic(int& id, std::string& name) override {
    id = 510;
    name = "dialogdataotherwizard";
    return true;
  }
  void OnInit() override;
  bool ItemChanged(int item, int message, int code) override;
  bool Validate() override;
  void OnAccept() override;

 private:
  bool ReadNumbers();
  datafiles::ETableRead& reader_;
  std::int64_t rows_ = 1, columns_ = 1;
  std::int32_t organisation_ = 0;
  std::int64_t header_ = 0, skip_ = 0, bottom_ = 1, right_ = 1;
};

//! Runs the dialog on the reader; true when accepted (the reader then holds the options).
bool RunImportDialog(datafiles::ETableRead& reader);

}  // namespace quob::datawindows

// Print Series: the selected series of a data-file window listed on the base printer under
// the title "Data Series", in list order.
#pragma once
#include "datawindows/native_data_document.h"
#include "framework/printing/printer_job.h"

namespace quob::datamanager {

//! The print job of Print Series: a page range may be asked for, no printing of a selection.
class DataPrintController : public framework::printing::EPrinterJob {
 public:
  DataPrintController(datawindows::QUOBDataDocument& list, framework::printing::ApplPrinter& base);
  //! Each selected series' name, range, comments and values, under the progress "Printing Data".
  bool PrintPages() override;

 private:
  datawindows::QUOBDataDocument& list_;
};

//! Runs the base printer's sequence over the window's selected series; false when nothing
//! is selected, the dialog was cancelled or printing failed.
bool PrintSelectedSeries(datawindows::QUOBDataDocument& list);

}  // namespace quob::datamanager

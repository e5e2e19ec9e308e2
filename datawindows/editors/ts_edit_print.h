// Printing the series editor: the listing of the window's values, dated by its calendar,
// on the base printer.
#pragma once
#include "framework/printing/printer_job.h"

namespace quob::datawindows {

class TSEditDocument;

//! The print job of a series editor: the document named after the series, its listing.
class EditSeriesPrintController : public framework::printing::EPrinterJob {
 public:
  explicit EditSeriesPrintController(const TSEditDocument& editor);
  bool PrintPages() override;

 private:
  const TSEditDocument& editor_;
};

//! Print: the job made the base printer's current one and the print dialog run; false
//! when cancelled or printing failed.
bool PrintSeriesEditor(const TSEditDocument& editor);

}  // namespace quob::datawindows

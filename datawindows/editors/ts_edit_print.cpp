// The series editor's print job.
#include "datawindows/editors/ts_edit_print.h"

#include "datawindows/editors/ts_edit_document.h"
#include "framework/printing/appl_printer.h"
#include "framework/printing/printer_unit.h"
#include "framework/printing/series_listing.h"

namespace quob::datawindows {

EditSeriesPrintController::EditSeriesPrintController(const TSEditDocument& editor)
    : EPrinterJob(&framework::printing::BasePrinter()), editor_(editor) {}

bool EditSeriesPrintController::PrintPages() {
  if (!framework::printing::PrinterUnitText(*printer, 1, editor_.Name())) return false;
  // The listing counts entries from 1: the calendar starts at the window's first entry
  // (which lies before entry 1 of the window's calendar after values were put in front).
  runtime::ECalendar calendar = editor_.Calendar();
  calendar.StartAtEntry(editor_.First() + 1);
  // A listing that could not be made (no PRINTER unit) is not a printed document.
  const bool listed = framework::printing::PrintSeriesValues(editor_.Values(), 1, editor_.Count(),
                                                             editor_.Name().c_str(), calendar, nullptr, nullptr);
  const bool closed = framework::printing::PrinterUnitText(*printer, 2, "");
  return listed && closed;
}

bool PrintSeriesEditor(const TSEditDocument& editor) {
  framework::printing::InstallPrinterUnit();
  EditSeriesPrintController job(editor);
  return framework::printing::BasePrinter().PrintCurrentJob();
}

}  // namespace quob::datawindows

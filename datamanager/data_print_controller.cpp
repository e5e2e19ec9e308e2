/*
 * Prints the selected series of a data window as one job on the base printer. PrintSelectedSeries
 * checks the selection, installs the printer unit and starts the job; PrintPages then opens the
 * unit, lists each series and closes the unit. The job holds only a reference to the document,
 * which must outlive it.
 */
#include "datamanager/data_print_controller.h"

#include <vector>

#include "framework/printing/appl_printer.h"
#include "framework/printing/printer_unit.h"
#include "framework/printing/series_listing.h"
#include "runtime/progress_hooks.h"

namespace quob::datamanager {

namespace fp = framework::printing;

namespace {
// Ends the progress level also when an error unwinds out of the listing.
struct ProgressLevel {
  explicit ProgressLevel(const char* text) { runtime::ProgressBegin(text); }
  ~ProgressLevel() { runtime::ProgressEnd(); }
  ProgressLevel(const ProgressLevel&) = delete;
  ProgressLevel& operator=(const ProgressLevel&) = delete;
};
}  // namespace

DataPrintController::DataPrintController(datawindows::QUOBDataDocument& list, fp::ApplPrinter& base)
    : EPrinterJob(&base), list_(list) {
  page_numbers_allowed = true;
  selection_available = false;
}

bool DataPrintController::PrintPages() {
  const std::vector<std::int64_t> keys = list_.SelectedKeys();
  // Action 1 opens the unit with its title and action 2 below closes it. If opening fails, nothing
  // is listed and no close is made.
  if (!fp::PrinterUnitText(*printer, 1, "Data Series")) return false;
  bool listed = true;
  {
    // The enclosing block ends this progress level before the unit is closed.
    const ProgressLevel progress("Printing Data");
    std::vector<double> values;
    for (std::int64_t key : keys) {
      const datawindows::SeriesListItem& item = list_.Item(key);
      // The buffer is reused but sized to each series before FetchValues fills it.
      values.assign(static_cast<std::size_t>(item.count), 0.0);
      list_.FetchValues(key, item.count, values.data());
      const char* first = item.comment_count > 0 ? item.comments[0] : nullptr;
      const char* second = item.comment_count > 1 ? item.comments[1] : nullptr;
      // The call stands before "&& listed", so one failed series does not keep the later ones from
      // printing, yet the result stays false.
      listed = fp::PrintSeriesValues(values.data(), 1, item.count, item.name, item.calendar, first, second) && listed;
    }
  }
  const bool closed = fp::PrinterUnitText(*printer, 2, "");
  return listed && closed;
}

bool PrintSelectedSeries(datawindows::QUOBDataDocument& list) {
  // Leaves before the printer is touched when nothing is selected.
  if (list.SelectedCountOfLines() == 0) return false;
  fp::InstallPrinterUnit();
  DataPrintController job(list, fp::BasePrinter());
  return fp::BasePrinter().PrintCurrentJob();
}

}  // namespace quob::datamanager

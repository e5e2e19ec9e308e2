// The desktop's printing and clipboard services.
#include "framework/printing/qt/qt_printing_services.h"

#include <QPrinter>

#include "framework/clipboard/clipboard.h"
#include "framework/clipboard/qt/qt_clipboard.h"
#include "framework/printing/appl_printer.h"
#include "framework/printing/printer_unit.h"
#include "framework/printing/qt/qt_print_ui.h"
#include "framework/printing/qt/qt_printer_device.h"
#include "runtime/units/print_device.h"

namespace quob::framework::printing::qt {

struct QtPrintingServices::Parts {
  explicit Parts(QWidget* frame)
      : base_device(&base_printer), graph_device(&graph_printer), base_ui(&base_printer, frame),
        graph_ui(&graph_printer, frame) {}
  QPrinter base_printer{QPrinter::HighResolution};
  QPrinter graph_printer{QPrinter::HighResolution};
  QtPrinterDevice base_device;
  QtPrinterDevice graph_device;
  QtPrintUi base_ui;
  QtPrintUi graph_ui;
  clipboard::qt::QtClipboard clipboard;
  PrinterDevice* kept_base_device = BasePrinter().Device();
  PrintUi* kept_base_ui = BasePrinter().Ui();
  PrinterDevice* kept_graph_device = GraphPrinter().Device();
  PrintUi* kept_graph_ui = GraphPrinter().Ui();
};

QtPrintingServices::QtPrintingServices(QWidget* frame) : parts_(std::make_unique<Parts>(frame)) {
  BasePrinter().SetDevice(&parts_->base_device);
  BasePrinter().SetUi(&parts_->base_ui);
  GraphPrinter().SetDevice(&parts_->graph_device);
  GraphPrinter().SetUi(&parts_->graph_ui);
  clipboard::SetClipboard(&parts_->clipboard);
  InstallPrinterUnit();
}

QtPrintingServices::~QtPrintingServices() {
  runtime::SetPrintJobHook(nullptr);
  clipboard::SetClipboard(nullptr);
  BasePrinter().SetDevice(parts_->kept_base_device);
  BasePrinter().SetUi(parts_->kept_base_ui);
  GraphPrinter().SetDevice(parts_->kept_graph_device);
  GraphPrinter().SetUi(parts_->kept_graph_ui);
}

}  // namespace quob::framework::printing::qt

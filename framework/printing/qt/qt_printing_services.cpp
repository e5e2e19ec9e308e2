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

// Points the two shared printers, the clipboard and the PRINTER unit at Qt for as long as the
// object lives. A shared printer's device and dialogs work on the same QPrinter, so what the user
// sets up is what gets printed on. The member order matters: the QPrinters are built before the
// devices and dialogs that hold their addresses, and destroyed after them.
struct QtPrintingServices::Devices {
  explicit Devices(QWidget* frame)
      : base_device(&base_printer), graph_device(&graph_printer), base_ui(&base_printer, frame),
        graph_ui(&graph_printer, frame) {}
  QPrinter base_printer{QPrinter::HighResolution};
  QPrinter graph_printer{QPrinter::HighResolution};
  QtPrinterDevice base_device;
  QtPrinterDevice graph_device;
  QtPrintUi base_ui;
  QtPrintUi graph_ui;
  clipboard::qt::QtClipboard clipboard;
  // Read while Devices is being built, before the constructor's body installs the Qt ones, so
  // these are the earlier pointers that the destructor puts back.
  PrinterDevice* kept_base_device = BasePrinter().Device();
  PrintUi* kept_base_ui = BasePrinter().Ui();
  PrinterDevice* kept_graph_device = GraphPrinter().Device();
  PrintUi* kept_graph_ui = GraphPrinter().Ui();
};

QtPrintingServices::QtPrintingServices(QWidget* frame) : devices_(std::make_unique<Devices>(frame)) {
  BasePrinter().SetDevice(&devices_->base_device);
  BasePrinter().SetUi(&devices_->base_ui);
  GraphPrinter().SetDevice(&devices_->graph_device);
  GraphPrinter().SetUi(&devices_->graph_ui);
  clipboard::SetClipboard(&devices_->clipboard);
  InstallPrinterUnit();
}

QtPrintingServices::~QtPrintingServices() {
  // Everything is detached before devices_ is destroyed, because the pointers being replaced lead
  // into it.
  runtime::SetPrintJobHook(nullptr);
  clipboard::SetClipboard(nullptr);
  BasePrinter().SetDevice(devices_->kept_base_device);
  BasePrinter().SetUi(devices_->kept_base_ui);
  GraphPrinter().SetDevice(devices_->kept_graph_device);
  GraphPrinter().SetUi(devices_->kept_graph_ui);
}

}  // namespace quob::framework::printing::qt

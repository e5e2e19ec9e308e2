#include "app/application_printers.h"

namespace quob::app {

namespace {

PrinterFactory& Factory() {
  static PrinterFactory factory;
  return factory;
}

}  // namespace

void SetPrinterFactory(PrinterFactory factory) { Factory() = std::move(factory); }

ApplicationPrinters::ApplicationPrinters() {
  if (!Factory()) return;
  base_ = Factory()(PrinterRole::kBase);
  graph_ = Factory()(PrinterRole::kGraph);
}

}  // namespace quob::app

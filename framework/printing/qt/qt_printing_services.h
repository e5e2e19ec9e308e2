// The desktop's printing and clipboard: the two printers on the system's default printer
// through Qt's dialogs, the PRINTER unit on the base printer, the clipboard over QClipboard.
#pragma once
#include <memory>

class QWidget;

namespace quob::framework::printing::qt {

//! Installed for its lifetime, put back to the headless services at its end.
class QtPrintingServices {
 public:
  //! frame: the window disabled while a job runs.
  explicit QtPrintingServices(QWidget* frame);
  ~QtPrintingServices();
  QtPrintingServices(const QtPrintingServices&) = delete;
  QtPrintingServices& operator=(const QtPrintingServices&) = delete;

 private:
  struct Devices;
  std::unique_ptr<Devices> devices_;
};

}  // namespace quob::framework::printing::qt

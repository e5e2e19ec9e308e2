// The print dialogs and the "PrinterBox" cancel box on Qt: QPrintDialog and
// QPageSetupDialog over a QPrinter, the box a small modeless dialog while the frame is
// disabled.
#pragma once
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "framework/printing/print_ui.h"

class QLabel;
class QPrinter;

namespace quob::framework::printing::qt {

//! The Qt backend of PrintUi (user-interface thread only).
class QtPrintUi : public PrintUi {
 public:
  //! The printer the dialogs set up (not owned) and the frame window disabled while a job
  //! runs (may be null).
  QtPrintUi(QPrinter* printer, QWidget* frame) : printer_(printer), frame_(frame) {}
  ~QtPrintUi() override;

  bool RunPrintDialog(bool selection_available, bool page_numbers_allowed, PrintChoice& choice) override;
  bool RunPageSetup(PrintSettings& settings) override;
  bool ShowCancelBox(const std::string& document, const std::string& device, const std::string& port) override;
  void SetCancelBoxDocument(const std::string& document) override;
  bool PollCancel(long page) override;
  void CloseCancelBox() override;

  QDialog* CancelBox() const { return box_; }  //!< the box while it is shown

 private:
  void EnableFrame(bool enabled);

  QPrinter* printer_;
  QPointer<QWidget> frame_;
  QPointer<QDialog> box_;
  QLabel* document_label_ = nullptr;
  bool cancelled_ = false;
};

}  // namespace quob::framework::printing::qt

// The Qt print dialogs and cancel box.
#include "framework/printing/qt/qt_print_ui.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace quob::framework::printing::qt {

namespace {
// Dialog units of the box (a 10-point face: about 1.75 pixels across, 2 down).
QRect Units(int x, int y, int width, int height) { return QRect(x * 7 / 4, y * 2, width * 7 / 4, height * 2); }

// The object name is the id in decimal, so a label can be found again with findChild, for example
// "603" for the document name. The box is the label's parent and deletes it.
QLabel* Text(QDialog* box, const QString& text, int id, QRect at) {
  auto* label = new QLabel(text, box);
  label->setObjectName(QString::number(id));
  label->setGeometry(at);
  return label;
}

// Adds a half before the cast cuts off the fraction, so the result is the nearest thousandth:
// 0.2996 inch gives 300.1 and becomes 300.
int Thousandths(double inches) { return static_cast<int>(inches * 1000 + 0.5); }
}  // namespace

// Ending in the middle of a job also removes the box and enables the frame again.
QtPrintUi::~QtPrintUi() { CloseCancelBox(); }

void QtPrintUi::EnableFrame(bool enabled) {
  // A QPointer turns null when the window is destroyed, so a frame closed during a job is simply
  // skipped.
  if (frame_) frame_->setEnabled(enabled);
}

bool QtPrintUi::RunPrintDialog(bool selection_available, bool page_numbers_allowed, PrintChoice& choice) {
  // Without a printer both dialogs answer false, while the cancel box still works because it needs
  // no more than the frame.
  if (printer_ == nullptr) return false;
  QPrintDialog dialog(printer_, frame_);
  // "Print to File (PDF)" is always offered: the way to print without a printer queue.
  QAbstractPrintDialog::PrintDialogOptions options =
      QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintToFile;
  if (selection_available) options |= QAbstractPrintDialog::PrintSelection;
  if (page_numbers_allowed) {
    options |= QAbstractPrintDialog::PrintPageRange;
    dialog.setMinMax(1, 9999);
  }
  dialog.setOptions(options);
  if (dialog.exec() != QDialog::Accepted) return false;
  // The accepted dialog has written its choices into printer_, so they are read from there and not
  // from the dialog.
  choice.copies = printer_->copyCount();
  choice.selection = printer_->printRange() == QPrinter::Selection;
  // Without a page range the from and to pages keep the values the caller put in.
  if (page_numbers_allowed && printer_->printRange() == QPrinter::PageRange) {
    choice.from_page = printer_->fromPage();
    choice.to_page = printer_->toPage();
  }
  return true;
}

bool QtPrintUi::RunPageSetup(PrintSettings& settings) {
  if (printer_ == nullptr) return false;
  const QPageLayout before = printer_->pageLayout();
  QPageSetupDialog dialog(printer_, nullptr);
  if (dialog.exec() != QDialog::Accepted) {
    // Puts back the layout from before the dialog, so that a refused setup leaves no change on the
    // shared printer.
    printer_->setPageLayout(before);
    return false;
  }
  const QMarginsF margins = printer_->pageLayout().margins(QPageLayout::Inch);
  settings.margin_left = Thousandths(margins.left());
  settings.margin_top = Thousandths(margins.top());
  settings.margin_right = Thousandths(margins.right());
  settings.margin_bottom = Thousandths(margins.bottom());
  settings.printer_name = printer_->printerName().toStdString();
  return true;
}

bool QtPrintUi::ShowCancelBox(const std::string& document, const std::string& device, const std::string& port) {
  // Closes any earlier box first, so that one box at most is shown. This also enables the frame,
  // so it has to come before the disabling below.
  CloseCancelBox();
  cancelled_ = false;
  auto* box = new QDialog(frame_);
  box->setObjectName("PrinterBox");
  box->setWindowTitle("Print");
  box->setFont(QFont("Tahoma", 10));
  box->setFixedSize(Units(0, 0, 200, 75).size());
  Text(box, "Printing", 100, Units(10, 10, 45, 8));
  document_label_ = Text(box, QString::fromStdString(document), 603, Units(55, 10, 140, 8));
  Text(box, "on the", 102, Units(10, 20, 45, 8));
  Text(box, QString::fromStdString(device), 601, Units(55, 20, 140, 8));
  Text(box, "on", 104, Units(10, 30, 45, 8));
  Text(box, QString::fromStdString(port), 602, Units(55, 30, 140, 8));
  auto* cancel = new QPushButton("Cancel", box);
  cancel->setObjectName("2");
  cancel->setDefault(true);
  cancel->setGeometry(Units(40, 50, 50, 14));
  // The box is the context object, so the connection ends with it. The slot runs inside the
  // button's own signal, which is why the close deletes the box later and not at once.
  QObject::connect(cancel, &QPushButton::clicked, box, [this] {
    cancelled_ = true;
    CloseCancelBox();
  });
  // Escape and the window's close button arrive here and count as a cancel too.
  QObject::connect(box, &QDialog::rejected, box, [this] {
    cancelled_ = true;
    CloseCancelBox();
  });
  box_ = box;
  EnableFrame(false);
  // Disabling the frame disables its child widgets, this box included. A window may be enabled on
  // its own under a disabled parent; without this line Cancel could not be pressed.
  box->setEnabled(true);
  box->show();
  QCoreApplication::processEvents();
  return true;
}

void QtPrintUi::SetCancelBoxDocument(const std::string& document) {
  if (box_ && document_label_ != nullptr) document_label_->setText(QString::fromStdString(document));
}

// Handles waiting events first, so that a click on Cancel can run its slot before the flag is
// read. The flag outlives the box and is cleared by the next ShowCancelBox.
bool QtPrintUi::PollCancel(long) {
  QCoreApplication::processEvents();
  return cancelled_;
}

void QtPrintUi::CloseCancelBox() {
  if (box_) {
    QDialog* box = box_;
    // Both members are cleared before the box is hidden, so a nested call finds no box and the
    // label pointer is not used after its owner goes.
    box_ = nullptr;
    document_label_ = nullptr;
    box->hide();
    box->deleteLater();
  }
  EnableFrame(true);
}

}  // namespace quob::framework::printing::qt

// The printer device over Qt: a QPrinter for a print queue, or a PDF written through a file
// the program opens itself, so that its write errors are seen.
#pragma once
#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QString>
#include <memory>

#include "framework/printing/printer_device.h"

class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;

namespace quob::framework::printing::qt {

//! The Qt backend of PrinterDevice (user-interface thread only).
class QtPrinterDevice : public PrinterDevice {
 public:
  //! Prints on the queue of the printer (not owned; its dialogs set it up).
  explicit QtPrinterDevice(QPrinter* printer);
  //! Writes each document as a PDF file at the path: Letter, 600 dots an inch.
  explicit QtPrinterDevice(const QString& pdf_path);
  ~QtPrinterDevice() override;

  bool BeginDocument(const std::string& name, int orientation) override;
  bool EndDocument() override;
  void AbortDocument() override;
  bool StartPage() override;
  bool EndPage() override { return true; }
  PageGeometry Geometry() const override;
  void SelectFont(const std::string& face, double points) override;
  std::string FontFace() const override;
  double TextWidth(std::string_view text) const override;
  double LineHeight() const override;
  void DrawText(double x, double y, std::string_view text) override;
  void DrawLine(double x0, double y0, double x1, double y1, double width) override;
  std::string DeviceName() const override;
  std::string PortName() const override;
  //! The painter of the open document (null when none is open), for what is drawn other
  //! than text lines: graphs, an editor's formatted pages.
  QPainter* Painter() { return painter_.isActive() ? &painter_ : nullptr; }

 private:
  QPagedPaintDevice* Paged() const;
  QPageLayout Layout() const;

  QPrinter* printer_ = nullptr;
  QString pdf_path_;
  std::unique_ptr<QFile> file_;
  std::unique_ptr<QPdfWriter> pdf_;
  QPainter painter_;
  QFont font_;
  QPageLayout::Orientation user_orientation_ = QPageLayout::Portrait;
  int pages_ = 0;
};

}  // namespace quob::framework::printing::qt

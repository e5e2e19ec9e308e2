// The Qt printer device.
#include "framework/printing/qt/qt_printer_device.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPdfWriter>
#include <QPen>
#include <QPrinter>

#include "framework/code_page_1252.h"

namespace quob::framework::printing::qt {

namespace {
// Draws documents through one QPainter, either on the caller's QPrinter or, when there is none, on
// a QPdfWriter that lives for a single document. BeginDocument opens the target and the painter,
// StartPage asks for a new page from the second one on, and EndDocument or AbortDocument closes
// everything again. The page geometry can also be asked between documents, from the layout a PDF
// would get by default. Text measures then come from the font alone, since there is no paged
// device to measure on.
constexpr int kPdfResolution = 600;

// A PDF page keeps the quarter-inch edge of a printer, so that the footer, which stands at
// the printable area's bottom-left corner, is not drawn at the paper's edge.
QMarginsF PdfEdge() { return QMarginsF(0.25, 0.25, 0.25, 0.25); }

QString Unicode(std::string_view bytes) {
  const std::u16string wide = ToWide(bytes);
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}
}  // namespace

QtPrinterDevice::QtPrinterDevice(QPrinter* printer) : printer_(printer) {
  font_ = QFont("Courier New");
  font_.setPointSizeF(9);
}

QtPrinterDevice::QtPrinterDevice(const QString& pdf_path) : pdf_path_(pdf_path) {
  font_ = QFont("Courier New");
  font_.setPointSizeF(9);
}

QtPrinterDevice::~QtPrinterDevice() {
  // A document still open here is abandoned, not completed; for a PDF this removes the file.
  if (painter_.isActive()) AbortDocument();
}

// Null just in PDF mode while no document is open. Callers either check for that or hold an active
// painter, which implies a device.
QPagedPaintDevice* QtPrinterDevice::Paged() const {
  if (printer_ != nullptr) return printer_;
  return pdf_.get();
}

QPageLayout QtPrinterDevice::Layout() const {
  if (printer_ != nullptr) return printer_->pageLayout();
  if (pdf_) return pdf_->pageLayout();
  return QPageLayout(QPageSize(QPageSize::Letter), user_orientation_, PdfEdge(), QPageLayout::Inch);
}

bool QtPrinterDevice::BeginDocument(const std::string& name, int orientation) {
  if (painter_.isActive()) return false;
  const QString title = Unicode(name);
  if (printer_ != nullptr) {
    // Kept before the document's own orientation is applied, so that EndDocument and AbortDocument
    // can put it back and a landscape job does not change the next one.
    user_orientation_ = printer_->pageLayout().orientation();
    if (orientation == kPortrait || orientation == kLandscape) {
      printer_->setPageOrientation(orientation == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    printer_->setDocName(title);
  } else {
    // The writer below keeps a pointer to this file, so the file is made first and released last
    // wherever both are dropped.
    file_ = std::make_unique<QFile>(pdf_path_);
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      file_.reset();
      return false;
    }
    pdf_ = std::make_unique<QPdfWriter>(file_.get());
    pdf_->setResolution(kPdfResolution);
    pdf_->setTitle(title);
    // An orientation that is neither landscape nor portrait takes user_orientation_, which stays
    // Portrait in PDF mode because the printer branch alone sets it.
    const QPageLayout::Orientation chosen =
        orientation == kLandscape ? QPageLayout::Landscape : orientation == kPortrait ? QPageLayout::Portrait : user_orientation_;
    // Set before the painter begins, so that it already holds for the first page.
    pdf_->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), chosen, PdfEdge(), QPageLayout::Inch));
  }
  pages_ = 0;
  if (!painter_.begin(Paged())) {
    pdf_.reset();
    file_.reset();
    return false;
  }
  // Beginning resets the painter's state, so a font selected before the document was opened has to
  // be handed over again.
  painter_.setFont(font_);
  return true;
}

// The test reads the count before adding to it: 0 on the first call, which needs no new page, and
// 1 on the second, which does.
bool QtPrinterDevice::StartPage() {
  if (!painter_.isActive()) return false;
  // The device begins with its first page open; each later page is a new one.
  if (pages_++ > 0 && !Paged()->newPage()) return false;
  return true;
}

bool QtPrinterDevice::EndDocument() {
  if (!painter_.isActive()) return false;
  bool ended = painter_.end();
  if (printer_ != nullptr) {
    printer_->setPageOrientation(user_orientation_);
    return ended && printer_->printerState() != QPrinter::Error;
  }
  // The writer goes before the file is flushed, so that it can add nothing after the checks below.
  pdf_.reset();
  // The flush stands left of && so that it runs even when the painter has already failed. One
  // failure anywhere keeps the answer false.
  ended = file_->flush() && ended;
  ended = file_->error() == QFileDevice::NoError && ended;
  file_->close();
  // Read again because closing can itself fail.
  ended = file_->error() == QFileDevice::NoError && ended;
  file_.reset();
  return ended;
}

void QtPrinterDevice::AbortDocument() {
  if (printer_ != nullptr) {
    // Aborts while the painter is still active, so that ending the painter does not finish the job
    // in the ordinary way.
    printer_->abort();
    if (painter_.isActive()) painter_.end();
    printer_->setPageOrientation(user_orientation_);
    return;
  }
  if (painter_.isActive()) painter_.end();
  pdf_.reset();
  if (file_) {
    file_->close();
    file_->remove();  // an abandoned document leaves no half-written file
    file_.reset();
  }
}

// Sizes are in dots, with one resolution for both axes. For the portrait PDF at 600 dots an inch,
// Letter is 5100 by 6600, the quarter-inch edge gives offsets of 150, and 4800 by 6300 remain
// printable.
PageGeometry QtPrinterDevice::Geometry() const {
  const QPageLayout layout = Layout();
  const int resolution = Paged() != nullptr ? Paged()->logicalDpiX() : kPdfResolution;
  const QRect paint = layout.paintRectPixels(resolution);
  const QRect full = layout.fullRectPixels(resolution);
  PageGeometry page;
  page.dots_per_inch_x = page.dots_per_inch_y = resolution;
  page.printable_width = paint.width();
  page.printable_height = paint.height();
  page.offset_x = paint.left();
  page.offset_y = paint.top();
  page.paper_width = full.width();
  page.paper_height = full.height();
  return page;
}

void QtPrinterDevice::SelectFont(const std::string& face, double points) {
  // The font is kept even without an open document: the measuring methods use it, and
  // BeginDocument gives it to the painter.
  font_ = QFont(Unicode(face));
  font_.setPointSizeF(points);
  if (painter_.isActive()) painter_.setFont(font_);
}

// Names the family Qt matched, which may differ from the one that was asked for.
std::string QtPrinterDevice::FontFace() const { return QFontInfo(font_).family().toStdString(); }

double QtPrinterDevice::TextWidth(std::string_view text) const {
  if (Paged() == nullptr) return QFontMetricsF(font_).horizontalAdvance(Unicode(text));
  return QFontMetricsF(font_, Paged()).horizontalAdvance(Unicode(text));
}

double QtPrinterDevice::LineHeight() const {
  if (Paged() == nullptr) return QFontMetricsF(font_).height();
  return QFontMetricsF(font_, Paged()).height();
}

void QtPrinterDevice::DrawText(double x, double y, std::string_view text) {
  if (!painter_.isActive()) return;
  // The position is the text's top-left corner; Qt draws from the baseline.
  painter_.drawText(QPointF(x, y + QFontMetricsF(font_, Paged()).ascent()), Unicode(text));
}

void QtPrinterDevice::DrawLine(double x0, double y0, double x1, double y1, double width) {
  if (!painter_.isActive()) return;
  painter_.setPen(QPen(Qt::black, width));
  painter_.drawLine(QPointF(x0, y0), QPointF(x1, y1));
}

std::string QtPrinterDevice::DeviceName() const {
  return printer_ != nullptr ? printer_->printerName().toStdString() : std::string("PDF");
}

std::string QtPrinterDevice::PortName() const {
  return printer_ != nullptr ? printer_->outputFileName().toStdString() : pdf_path_.toStdString();
}

}  // namespace quob::framework::printing::qt

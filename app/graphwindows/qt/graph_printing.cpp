// The graph played onto a picture of the printed rectangle's size, which the printer's
// painter then replays on the page, so that lines and texts stay vectors.
#include "app/graphwindows/qt/graph_printing.h"

#include <QPainter>
#include <QPicture>

#include "app/graphwindows/qt/graph_copy.h"
#include "framework/painter/qt/font_setup.h"
#include "framework/painter/qt/image_surface.h"
#include "framework/printing/qt/qt_printer_device.h"

namespace quob::graphwindows {

void DrawGraphOnPrinter(framework::printing::PrinterDevice& device, graphics::GraphSource& source,
                        const PrintRect& rect) {
  auto* printer = dynamic_cast<framework::printing::qt::QtPrinterDevice*>(&device);
  QPainter* painter = printer != nullptr ? printer->Painter() : nullptr;
  if (painter == nullptr || painter->device() == nullptr || rect.width < 1 || rect.height < 1) return;
  painter::EnsurePainting();
  QPicture picture;
  {
    painter::ImageSurface surface(&picture);
    PlayGraph(source, surface, rect.width, rect.height);
  }
  painter->save();
  painter->setClipRect(QRect(rect.left, rect.top, rect.width, rect.height));
  painter->translate(rect.left, rect.top);
  // A picture replays scaled from its own resolution to the device's: undone, so that its
  // pixels are the printer's.
  painter->scale(static_cast<double>(picture.logicalDpiX()) / painter->device()->logicalDpiX(),
                 static_cast<double>(picture.logicalDpiY()) / painter->device()->logicalDpiY());
  painter->drawPicture(0, 0, picture);
  painter->restore();
}

}  // namespace quob::graphwindows

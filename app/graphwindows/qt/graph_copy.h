// A graph window's graph as a picture and as what Copy puts on the clipboard.
#pragma once
#include <QImage>
#include <QMimeData>
#include <memory>

namespace quob::graphics {
class GraphSource;
}

namespace quob::painter {
class PaintSurface;
}

namespace quob::graphwindows {

//! Plays the graph through the painter player onto the surface, width by height pixels;
//! false when it was not drawn to its end.
bool PlayGraph(graphics::GraphSource& source, painter::PaintSurface& surface, int width, int height);

//! The graph played onto a white 32-bit picture of width by height pixels; a null picture
//! when the graph was not drawn to its end or the size is not a picture's.
QImage GraphBitmap(graphics::GraphSource& source, int width, int height);
//! The same for the graph window's client area: lines stroked by pixel column
//! (ImageSurface::StrokeColumnRuns), so that a resize repaints a long series quickly.
QImage GraphScreenPicture(graphics::GraphSource& source, int width, int height);

//! The clipboard's data of the graph at that size: the picture as "image/png" and the
//! enhanced metafile as "image/emf"; null when either cannot be made.
std::unique_ptr<QMimeData> GraphClipboardData(graphics::GraphSource& source, int width, int height);

}  // namespace quob::graphwindows

// Painting with anti-aliased lines and text; rectangles, outlines and polygons of boxes are
// drawn without smoothing so that their edges stay on whole pixels.
#include "framework/painter/qt/image_surface.h"

#include <QFontMetricsF>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace quob::painter {
namespace {

Qt::BrushStyle HatchStyle(int hatch) {
  switch (hatch) {
    case 1: return Qt::DiagCrossPattern;
    case 2: return Qt::BDiagPattern;  // lines rising to the right
    case 3: return Qt::FDiagPattern;  // lines falling to the right
    case 4: return Qt::CrossPattern;
    case 5: return Qt::VerPattern;
    case 6: return Qt::HorPattern;
    default: return Qt::SolidPattern;
  }
}

}  // namespace

QColor ColourOf(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QString TextOf(const char* text) {
  const qsizetype n = static_cast<qsizetype>(strnlen(text, 255));
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString s = utf8.decode(QByteArrayView(text, n));
  if (utf8.hasError()) s = QString::fromLatin1(text, n);
  return s;
}

QFont FontOf(const FontChoice& f) {
  QFont font(f.face.empty() ? QStringLiteral("sans-serif") : QString::fromLatin1(f.face.c_str()));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(f.pixels > 0 ? f.pixels : 1);
  font.setBold(f.bold);
  font.setItalic(f.italic);
  return font;
}

ImageSurface::ImageSurface(int width, int height) : image_(width, height, QImage::Format_RGB32) {
  image_.fill(Qt::white);
  painter_.begin(&image_);
  painter_.setRenderHint(QPainter::Antialiasing, true);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
  pen_ = QPen(Qt::black, 0);
  brush_ = QBrush(Qt::black);
  points_.reserve(1502);
  line_points_.reserve(1502);
}

ImageSurface::ImageSurface(QPaintDevice* device) {
  painter_.begin(device);
  painter_.setRenderHint(QPainter::Antialiasing, true);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
  pen_ = QPen(Qt::black, 0);
  brush_ = QBrush(Qt::black);
}

ImageSurface::~ImageSurface() {
  if (painter_.isActive()) painter_.end();
}

const QImage& ImageSurface::Finish() {
  if (painter_.isActive()) painter_.end();
  return image_;
}

void ImageSurface::SetPen(const PenSpec& p) {
  pen_ = QPen(ColourOf(p.colour), p.width);
  pen_.setCapStyle(Qt::FlatCap);
  pen_.setJoinStyle(Qt::BevelJoin);
  if (p.dash_count > 0) {
    QList<qreal> dashes;
    for (int i = 0; i < p.dash_count; ++i) dashes.append(p.dashes[i] > 0 ? p.dashes[i] : 0.01);
    pen_.setDashPattern(dashes);
  }
}

void ImageSurface::SetBrush(const BrushSpec& b) {
  brush_ = QBrush(ColourOf(b.colour), HatchStyle(b.hatch));
  hatched_ = b.hatch != 0;
}

void ImageSurface::SetFont(const FontChoice& font) { font_ = FontOf(font); }

// With column runs, points in one pixel column, joined by vertical strokes over one another
// that cover the column from its lowest point to its highest, are stroked as the run's first
// point, its lowest and highest in the order they come, and its last: the same column and
// the strokes into and out of it, at a few points a column for a line of many more points
// than the picture has columns.
// A device point is the corner of its pixel; a thin line runs through the pixel's centre,
// so a horizontal or vertical one covers one row or column of pixels instead of two halves.
void ImageSurface::StrokePolyline(const DevicePoint* points, std::size_t count) {
  line_points_.clear();
  const double c = PixelCentre();
  if (!column_runs_) {
    for (std::size_t i = 0; i < count; ++i) line_points_.emplace_back(points[i].x + c, points[i].y + c);
  } else {
    for (std::size_t i = 0; i < count;) {
      std::size_t last = i, low = i, high = i;
      while (last + 1 < count && points[last + 1].x == points[i].x) {
        ++last;
        if (points[last].y < points[low].y) low = last;
        if (points[last].y > points[high].y) high = last;
      }
      const std::size_t kept[4] = {i, std::min(low, high), std::max(low, high), last};
      for (std::size_t k = 0; k < 4; ++k)
        if (k == 0 || kept[k] != kept[k - 1]) line_points_.emplace_back(points[kept[k]].x + c, points[kept[k]].y + c);
      i = last + 1;
    }
  }
  painter_.setPen(pen_);
  painter_.setBrush(Qt::NoBrush);
  painter_.drawPolyline(line_points_.data(), static_cast<int>(line_points_.size()));
}

void ImageSurface::FillRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  const QRect r(x, y, w, h);
  if (hatched_) painter_.fillRect(r, Qt::white);  // a hatch is drawn over the white behind it
  painter_.fillRect(r, brush_);
}

void ImageSurface::OutlineRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setPen(pen_);
  painter_.setBrush(Qt::NoBrush);
  painter_.drawRect(x, y, w, h);
  painter_.setRenderHint(QPainter::Antialiasing, true);
}

void ImageSurface::FillPolygon(const DevicePoint* points, int count, bool smooth) {
  if (count < 2) return;
  points_.clear();
  for (int i = 0; i < count; ++i) points_.emplace_back(points[i].x, points[i].y);
  painter_.setRenderHint(QPainter::Antialiasing, smooth);
  painter_.setPen(Qt::NoPen);
  if (hatched_) {
    painter_.setBrush(Qt::white);
    painter_.drawPolygon(points_.data(), count, Qt::OddEvenFill);
  }
  painter_.setBrush(brush_);
  painter_.drawPolygon(points_.data(), count, Qt::OddEvenFill);
  painter_.setRenderHint(QPainter::Antialiasing, true);
}

void ImageSurface::FillEllipse(double x0, double y0, double x1, double y1) {
  if (std::fabs(x1 - x0) <= 1 && std::fabs(y1 - y0) <= 1) {  // a dot: its pixel, as the dots of big scatters are
    PutPixel(static_cast<int>(std::min(x0, x1)), static_cast<int>(std::min(y0, y1)), brush_.color());
    return;
  }
  painter_.setPen(Qt::NoPen);
  painter_.setBrush(brush_);
  painter_.drawEllipse(QRectF(QPointF(x0, y0), QPointF(x1, y1)).normalized());
}

void ImageSurface::Line(DevicePoint from, DevicePoint to) {
  painter_.setPen(pen_);
  const double c = PixelCentre();
  painter_.drawLine(QPointF(from.x + c, from.y + c), QPointF(to.x + c, to.y + c));
}

double ImageSurface::PixelCentre() const { return pen_.widthF() <= 1 ? 0.5 : 0; }

void ImageSurface::SetPixel(std::int32_t x, std::int32_t y, std::uint32_t colour) { PutPixel(x, y, ColourOf(colour)); }

void ImageSurface::PutPixel(int x, int y, const QColor& colour) {
  // An opaque pixel painted without clip or transform is the pixel stored: written in place, it
  // costs a store instead of a painter call (a million-point scatter is a million of them).
  if (image_.isNull() || painter_.hasClipping() || !painter_.transform().isIdentity()) {
    painter_.fillRect(x, y, 1, 1, colour);
    return;
  }
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return;
  reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = colour.rgb();
}

TextExtent ImageSurface::Measure(const char* text) {
  const QFontMetricsF m(font_);
  return {m.horizontalAdvance(TextOf(text)), m.lineSpacing(), m.ascent(), m.descent(),
          m.lineSpacing() > 0 ? m.lineSpacing() : 1};
}

void ImageSurface::Text(const char* text, double tx, double ty, double rx, double ry, double w, double h,
                        int tenths, bool opaque) {
  painter_.save();
  painter_.translate(rx, ry);
  painter_.rotate(-tenths / 10.0);
  painter_.translate(-rx, -ry);
  if (opaque) painter_.fillRect(QRectF(rx, ry, w, h), Qt::white);
  painter_.setFont(font_);
  painter_.setPen(text_colour_);
  const QFontMetricsF m(font_);
  painter_.drawText(QPointF(tx, ty + m.ascent()), TextOf(text));
  painter_.restore();
}

void ImageSurface::SetTextColour(std::uint32_t colour) { text_colour_ = ColourOf(colour); }

void ImageSurface::SetClip(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  painter_.setClipRect(QRect(x, y, w, h));
}

void ImageSurface::ClearClip() { painter_.setClipping(false); }

void ImageSurface::InvertRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter_.fillRect(QRect(x, y, w, h), Qt::white);
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

}  // namespace quob::painter

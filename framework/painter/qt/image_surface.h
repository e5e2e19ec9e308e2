// A paint surface over a painter on a white 32-bit image, or on a widget while it paints.
#pragma once
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPaintDevice>
#include <QPoint>
#include <vector>

#include "framework/painter/paint_surface.h"

namespace quob::painter {

class ImageSurface : public PaintSurface {
 public:
  ImageSurface(int width, int height);
  //! Paints on the device as it is (a widget inside its paint event); Finish has no picture.
  explicit ImageSurface(QPaintDevice* device);
  ~ImageSurface() override;

  void SetPen(const PenSpec& pen) override;
  void SetBrush(const BrushSpec& brush) override;
  void SetFont(const FontChoice& font) override;
  void StrokePolyline(const DevicePoint* points, std::size_t count) override;
  void FillRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override;
  void OutlineRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override;
  void FillPolygon(const DevicePoint* points, int count, bool smooth) override;
  void FillEllipse(double x0, double y0, double x1, double y1) override;
  void Line(DevicePoint from, DevicePoint to) override;
  void SetPixel(std::int32_t x, std::int32_t y, std::uint32_t colour) override;
  TextExtent Measure(const char* text) override;
  void Text(const char* text, double tx, double ty, double rx, double ry, double w, double h, int tenths,
            bool opaque) override;
  void SetTextColour(std::uint32_t colour) override;
  void SetClip(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override;
  void ClearClip() override;
  void InvertRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override;

  //! Ends the painting and hands out the picture.
  const QImage& Finish();
  //! For a picture on the screen: a line's points that fall in one pixel column are stroked
  //! as the run's first, lowest, highest and last point (image_surface.cpp). Off by default,
  //! so that exported pictures and copies are stroked point by point.
  void StrokeColumnRuns(bool on) { column_runs_ = on; }

 private:
  //! One opaque pixel, as a 1 x 1 rectangle filled through the painter would be.
  void PutPixel(int x, int y, const QColor& colour);
  //! The offset from a device point to its pixel's centre for the current pen: 0.5 for a thin one.
  double PixelCentre() const;

  QImage image_;
  QPainter painter_;
  QPen pen_;
  QBrush brush_;
  bool hatched_ = false;
  QFont font_;
  QColor text_colour_ = Qt::black;
  std::vector<QPoint> points_;
  std::vector<QPointF> line_points_;  //!< a polyline's points at their pixels' centres
  bool column_runs_ = false;
};

//! A COLORREF (red in the low byte) as an opaque colour.
QColor ColourOf(std::uint32_t colour);
//! At most 255 characters of a recorded text: UTF-8 when it is valid, else Latin-1.
QString TextOf(const char* text);
//! The font of a choice (the generic sans-serif for an empty face).
QFont FontOf(const FontChoice& font);

}  // namespace quob::painter

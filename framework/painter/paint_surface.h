// What the painter player draws on: pens, brushes, fonts and shapes in device pixels.
// A bitmap and the metafile writer are the two surfaces.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "graphics/graph_geometry.h"

namespace quob::painter {

using graphics::DevicePoint;

//! A pen: COLORREF colour, device width (0 the thinnest line), dashes in pen widths.
struct PenSpec {
  std::uint32_t colour = 0;
  double width = 0;
  int dash_count = 0;
  double dashes[6] = {};
};

//! A brush: COLORREF colour in front, hatch 0 solid or 1-6 (the hatch table), white behind.
struct BrushSpec {
  std::uint32_t colour = 0;
  int hatch = 0;
};

//! A font: face (empty: the generic sans-serif), character height in pixels.
struct FontChoice {
  std::string face;
  int pixels = 0;
  bool bold = false, italic = false;
};

//! A measured text in pixels, with the cell ascent, descent and line spacing of its font.
struct TextExtent {
  double width = 0, height = 0;
  double ascent = 0, descent = 0, line_spacing = 1;
};

class PaintSurface {
 public:
  virtual ~PaintSurface() = default;
  virtual void SetPen(const PenSpec& pen) = 0;
  virtual void SetBrush(const BrushSpec& brush) = 0;
  virtual void SetFont(const FontChoice& font) = 0;
  //! A connected line through the points with the pen.
  virtual void StrokePolyline(const DevicePoint* points, std::size_t count) = 0;
  virtual void FillRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) = 0;
  //! The outline of the rectangle with the pen, drawn without smoothing.
  virtual void OutlineRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) = 0;
  //! Filled with the brush (alternate rule); smooth: anti-aliased edges.
  virtual void FillPolygon(const DevicePoint* points, int count, bool smooth) = 0;
  //! Filled with the brush in the box from (x0, y0) to (x1, y1).
  virtual void FillEllipse(double x0, double y0, double x1, double y1) = 0;
  virtual void Line(DevicePoint from, DevicePoint to) = 0;
  virtual void SetPixel(std::int32_t x, std::int32_t y, std::uint32_t colour) = 0;
  //! The text in the current font at the origin (0, 0).
  virtual TextExtent Measure(const char* text) = 0;
  //! Draws the text with its cell's top left at (tx, ty), turned by -tenths/10 degrees
  //! about (rx, ry); opaque: the box (rx, ry, w, h) is painted white first (turned alike).
  virtual void Text(const char* text, double tx, double ty, double rx, double ry, double w, double h,
                    int tenths, bool opaque) = 0;
  //! The COLORREF colour of later texts (black until set; the graph player never sets it).
  virtual void SetTextColour(std::uint32_t colour) = 0;
  //! Later drawing stays inside the rectangle until ClearClip.
  virtual void SetClip(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) = 0;
  virtual void ClearClip() = 0;
  //! Every pixel of the rectangle XOR white (inside the clip); doing it twice restores them.
  virtual void InvertRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) = 0;
};

}  // namespace quob::painter

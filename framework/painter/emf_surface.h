// A paint surface that writes the drawing as enhanced-metafile records in pixel units: pens,
// brushes and fonts as objects in three handle slots, lines, rectangles, polygons, ellipses,
// pixels and texts as drawing records.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/painter/paint_surface.h"

namespace quob::painter {

class EmfSurface : public PaintSurface {
 public:
  //! A page of width by height pixels at 96 per inch; texts are measured by the measurer.
  EmfSurface(std::int32_t width, std::int32_t height, PaintSurface& measurer);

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

  //! The whole file: the header, the records and the end-of-file record.
  std::vector<std::uint8_t> Bytes() const;
  //! Writes the file; false when it could not be written whole.
  bool Save(const char* path) const;
  std::uint32_t RecordCount() const { return records_ + 2; }

 private:
  enum class Selected { kStock, kNull, kOwn };
  void Begin(std::uint32_t type, std::uint32_t size);
  void U32(std::uint32_t v);
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void I16(std::int32_t v);
  void Simple(std::uint32_t type, std::uint32_t value);
  void Rect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b);
  void Points16(std::uint32_t type, const DevicePoint* points, std::size_t count);
  void UsePen(bool null);
  void UseBrush(bool null);
  void UseFont();

  std::int32_t width_, height_;
  PaintSurface& measurer_;
  std::vector<std::uint8_t> body_;
  std::uint32_t records_ = 0;
  PenSpec pen_;
  BrushSpec brush_;
  FontChoice font_;
  bool pen_made_ = false, brush_made_ = false, font_made_ = false;
  bool pen_dirty_ = true, brush_dirty_ = true, font_dirty_ = true;
  Selected pen_selected_ = Selected::kStock, brush_selected_ = Selected::kStock;
  int escapement_ = 0;
};

//! The UTF-16 code units of a recorded text (UTF-8 when valid, else Latin-1), at most 255.
std::u16string TextUnits(const char* text);

}  // namespace quob::painter

// The screen and printer player: draws a graph's primitives on a paint surface with the
// pens, dash lengths, fills, hatches, symbol outlines and text placement of graph windows.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/painter/paint_surface.h"
#include "graphics/layout/layout_player.h"
#include "graphics/symbol_shapes.h"

namespace quob::painter {

class PainterPlayer : public graphics::LayoutPlayer {
 public:
  //! Draws on the surface (not owned) of width by height pixels; monochrome: every style
  //! from its black-and-white half whatever the graph's colour mode.
  PainterPlayer(PaintSurface& surface, std::int32_t width, std::int32_t height, bool monochrome = false);

  bool BeginPage() override;
  void MoveTo(double x, double y) override;
  void LineTo(double x, double y) override;
  void LineDone() override;
  void DotAt(double x, double y) override;
  void Box(double x1, double y1, double x2, double y2, int outline) override;
  void Polygon(const graphics::PlotPoint* v) override;
  void DrawText(const char* text, int hjust, int vjust, int background, double x, double y) override;
  void SymbolAt(double x, double y) override;
  void SetSymbolSize(double size) override;
  void SetLineStyle(int style, int mode, int kind) override;
  void SetShading(int style, int mode) override;
  void SetShadeLevel(int style, int mode, int k, int n) override;
  void DefineSymbol(int style, int mode, int from_shading) override;
  void MeasureText(const char* text, double* width, double* height) override;
  double ScaleWidth(double width) override;
  void SelectFont(int code) override;
  void SetFontSize(int size) override;
  void SetFontStyle(int bold, int italic) override;
  void SetFontFace(const char* face) override;
  void FrameBox(double x0, double y0, double x1, double y1, int flag) override;
  void ResetFont() override;

  //! Escapement in tenths of a degree, counter-clockwise.
  int Escapement() const { return escapement_; }
  //! The font height of the description (negative: a character height in pixels).
  int FontHeight() const { return font_height_; }
  const PenSpec& Pen() const { return pen_; }
  double SymbolSize() const { return symbol_size_; }
  //! Paths drawn so far (long lines are drawn in pieces).
  std::int64_t PathsDrawn() const { return paths_drawn_; }

 private:
  //! The colour of a style half: the colour when mode 1 on a colour device, else the grey.
  std::uint32_t Colour(int mode, std::uint32_t colour, double grey) const;
  bool ColourHalf(int mode) const { return mode == 1 && device_colour_ == 1; }
  void DrawPath();
  void MakeFont();
  void SetBrushAndPen(std::uint32_t colour, int hatch, bool pen);

  PaintSurface& surface_;
  int device_colour_;
  PenSpec pen_;
  std::vector<DevicePoint> path_;
  std::int64_t segments_ = 0, paths_drawn_ = 0;
  DevicePoint current_{0, 0};
  // the font description
  int font_height_ = 0, escapement_ = 0, weight_ = 400, italic_ = 0;
  std::string face_;
  bool font_valid_ = false;
  // the current symbol
  int shape_ = 0;
  bool symbol_fill_ = true;
  graphics::SymbolOutlinePoints outline_;
  bool outline_valid_ = false;
};

//! The hatch number of a fill pattern (the table's order: diagonal cross, rising, falling,
//! cross, vertical, horizontal); 0 solid for pattern 0 and numbers outside 1-6.
int HatchOfPattern(std::int64_t pattern);

}  // namespace quob::painter

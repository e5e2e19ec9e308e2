// The painter player. Line widths, dash lengths and symbol sizes are measured in line
// units (1/1200 of the viewport's width plus height in device pixels).
#include "framework/painter/painter_player.h"

#include <algorithm>
#include <cmath>

#include "graphics/style_tables.h"

namespace quob::painter {
namespace {

constexpr std::int64_t kSegmentsPerPath = 1500;
// The dash patterns of lines 0-7 in dash units, on and off alternating (0 solid).
struct Dashes {
  int count;
  double elements[6];
};
constexpr Dashes kDashPatterns[8] = {{0, {}},           {2, {1, 1}},          {2, {4, 4}},
                                     {6, {5, 2, 1, 2, 5, 2}}, {4, {6, 2, 1, 2}}, {6, {6, 2, 1, 2, 1, 2}},
                                     {2, {1, 3}},       {2, {1, 9}}};

constexpr std::uint32_t kBackground = 0xFFFFFF, kTextColour = 0;

// Truncates: a grey of 0.5 is 127.5 and becomes 0x7F7F7F; values outside 0 to 1 are clamped to
// black or white.
std::uint32_t GreyRef(double g) {
  const auto v = static_cast<std::uint32_t>(std::clamp(std::trunc(g * 255), 0.0, 255.0));
  return v | (v << 8) | (v << 16);
}

// Mixes each channel with white, t being white's share: a channel of 100 at t = 0.25 becomes 75 +
// 63.75, truncated to 138.
std::uint32_t Lighten(std::uint32_t colour, double t) {
  std::uint32_t out = 0;
  for (int i = 0; i < 3; ++i) {
    const double c = (colour >> (8 * i)) & 0xFF;
    out |= static_cast<std::uint32_t>(std::trunc(c * (1 - t) + 255 * t)) << (8 * i);
  }
  return out;
}

}  // namespace

int HatchOfPattern(std::int64_t pattern) { return pattern >= 1 && pattern <= 6 ? static_cast<int>(pattern) : 0; }

PainterPlayer::PainterPlayer(PaintSurface& surface, std::int32_t width, std::int32_t height, bool monochrome)
    : surface_(surface), device_colour_(monochrome ? 0 : 1) {
  SetDeviceExtent(width, height);
  SetYFlip(true);
  MAPINFO::SetViewMode(0);
  // DrawPath runs when segment 1501 arrives; with the starting point that makes 1502 points, the
  // reserved size, so the path never outgrows its buffer.
  path_.reserve(kSegmentsPerPath + 2);
}

bool PainterPlayer::BeginPage() {
  FitToDevice(1, 1);
  ResetMapping();
  return true;
}

std::uint32_t PainterPlayer::Colour(int mode, std::uint32_t colour, double grey) const {
  return ColourHalf(mode) ? colour : GreyRef(grey);
}

void PainterPlayer::DrawPath() {
  if (path_.size() > 1) {
    surface_.StrokePolyline(path_.data(), path_.size());
    ++paths_drawn_;
  }
  path_.clear();
  segments_ = 0;
}

// Drops whatever path is pending without drawing it, so LineDone has to come before the next
// MoveTo.
void PainterPlayer::MoveTo(double x, double y) {
  current_ = ToDevice(x, y);
  path_.clear();
  path_.push_back(current_);
  segments_ = 0;
}

void PainterPlayer::LineTo(double x, double y) {
  const DevicePoint p = ToDevice(x, y);
  if (path_.empty()) path_.push_back(current_);
  path_.push_back(p);
  current_ = p;
  if (++segments_ > kSegmentsPerPath) {
    DrawPath();
    path_.push_back(current_);  // the line goes on from where the piece ended
  }
}

void PainterPlayer::LineDone() { DrawPath(); }

void PainterPlayer::DotAt(double x, double y) {
  const DevicePoint p = ToDevice(x, y);
  surface_.SetPixel(p.x, p.y, 0);
}

// With pen false the surface keeps the pen it had; otherwise the pen becomes the thinnest solid
// line in the brush's colour.
void PainterPlayer::SetBrushAndPen(std::uint32_t colour, int hatch, bool pen) {
  surface_.SetBrush({colour, hatch});
  if (pen) {
    pen_ = PenSpec{};
    pen_.colour = colour;
    surface_.SetPen(pen_);
  }
}

void PainterPlayer::Box(double x1, double y1, double x2, double y2, int outline) {
  const DevicePoint a = ToDevice(x1, y1), b = ToDevice(x2, y2);
  const std::int32_t left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  const std::int32_t w = std::abs(a.x - b.x), h = std::abs(a.y - b.y);
  surface_.FillRect(left, top, w, h);
  if (outline) surface_.OutlineRect(left, top, w, h);
}

void PainterPlayer::Polygon(const graphics::PlotPoint* v) {
  DevicePoint p[4];
  for (int i = 0; i < 4; ++i) p[i] = ToDevice(v[i].x, v[i].y);
  surface_.FillPolygon(p, 4, false);
}

void PainterPlayer::FrameBox(double x0, double y0, double x1, double y1, int flag) {
  surface_.SetBrush({kBackground, 0});
  pen_ = PenSpec{};
  pen_.colour = kTextColour;
  surface_.SetPen(pen_);
  Box(x0, y0, x1, y1, flag);
}

// Adds 0.5 and truncates, but skips 2: with line_unit_ 1, a width of 1.5 gives 2.5 and returns 3,
// a width of 3 gives 4.5 and returns 4. A result of 0 becomes 1, which lets SetLineStyle divide by
// it.
double PainterPlayer::ScaleWidth(double width) {
  const double x = width * line_unit_ * 4 / 3 + 0.5;
  if (x >= 2 && x < 3) return 3;
  const double t = std::trunc(x);
  return t == 0 ? 1 : t;
}

void PainterPlayer::SetLineStyle(int style, int mode, int kind) {
  const graphics::LineStyleEntry& e = graphics::LineStyle(style);
  const bool colour = ColourHalf(mode);
  std::int64_t pattern = colour ? e.colour_pattern : e.bw_pattern;
  double w = colour ? e.colour_thickness : e.bw_thickness;
  if (kind == 2) pattern = 7;
  if (kind == 1) w = std::max(w, 1.5);
  const double device = w != 0 ? ScaleWidth(w) : 0;
  pen_ = PenSpec{};
  pen_.colour = Colour(mode, e.colour, e.grey);
  pen_.width = device;
  const Dashes& dash = kDashPatterns[pattern >= 0 && pattern <= 7 ? pattern : 0];
  // The surface takes dashes in pen widths, so the dash unit of 3 line units is divided by the
  // real width: with line_unit_ 1 and device 4, an element of 4 becomes 3 widths, 12 pixels. Width
  // 0 would divide by zero and uses 1.
  const double f = w != 0 ? 3 * line_unit_ / device : 1;
  pen_.dash_count = dash.count;
  for (int i = 0; i < dash.count; ++i) pen_.dashes[i] = dash.elements[i] * f;
  surface_.SetPen(pen_);
}

void PainterPlayer::SetShading(int style, int mode) {
  const graphics::FillStyleEntry& e = graphics::FillStyle(style);
  const bool colour = ColourHalf(mode);
  SetBrushAndPen(Colour(mode, e.colour, e.grey), HatchOfPattern(colour ? e.colour_pattern : e.bw_pattern), true);
}

void PainterPlayer::SetShadeLevel(int style, int mode, int k, int n) {
  const graphics::FillStyleEntry& e = graphics::FillStyle(style);
  const bool colour = ColourHalf(mode);
  // With n = 3, levels 0 to 2 lie a quarter, a half and three quarters of the way to white; k = n
  // would be white itself.
  const double t = static_cast<double>(k + 1) / (n + 1);
  SetBrushAndPen(Lighten(Colour(mode, e.colour, e.grey), t),
                 HatchOfPattern(colour ? e.colour_pattern : e.bw_pattern), false);
}

void PainterPlayer::DefineSymbol(int style, int mode, int from_shading) {
  std::uint32_t colour = 0;
  if (from_shading) {
    const graphics::FillStyleEntry& e = graphics::FillStyle(style);
    colour = Colour(mode, e.colour, e.grey);
    shape_ = 0;
    symbol_fill_ = true;
  } else {
    const graphics::SymbolStyleEntry& e = graphics::SymbolStyle(style);
    const bool half = ColourHalf(mode);
    shape_ = static_cast<int>(half ? e.colour_shape : e.bw_shape);
    symbol_fill_ = (half ? e.colour_filled : e.bw_filled) != 0;
    colour = Colour(mode, e.colour, e.grey);
  }
  // The outline depends on the shape, so SymbolAt has to compute it again; SetSymbolSize clears
  // the flag for the same reason.
  outline_valid_ = false;
  SetBrushAndPen(colour, 0, true);
}

void PainterPlayer::SetSymbolSize(double size) {
  GraphPlayer::SetSymbolSize(size);
  outline_valid_ = false;
}

// Plays the outline's commands as offsets from the centre. The outline is kept for later points
// until the symbol or its size is set again. Points gather in figure; a hollow symbol is stroked
// as they arrive, a filled one is painted as a polygon at the end.
void PainterPlayer::SymbolAt(double x, double y) {
  if (!outline_valid_) {
    const graphics::Transform& m = Device();
    const double W = DeviceWidth() - 1, H = DeviceHeight() - 1, s = symbol_size_;
    outline_ = graphics::SymbolOutline(shape_, m[0] * s * W, m[1] * s * W, m[3] * s * H, m[4] * s * H);
    outline_valid_ = true;
  }
  const DevicePoint c = ToDevice(x, y);
  DevicePoint figure[graphics::kMaxOutlinePoints];
  int n = 0;
  DevicePoint previous = c;
  for (int i = 0; i < outline_.count; ++i) {
    const DevicePoint p{c.x + outline_.x[i], c.y + outline_.y[i]};
    switch (outline_.command[i]) {
      case 7:
        // The outline itself can make the symbol hollow; the flag stays false until DefineSymbol
        // sets it again.
        symbol_fill_ = false;
        [[fallthrough]];
      case 1:
        n = 0;
        figure[n++] = p;
        previous = p;
        break;
      case 2:
        if (n < graphics::kMaxOutlinePoints) figure[n++] = p;
        if (!symbol_fill_) surface_.Line(previous, p);
        previous = p;
        break;
      case 3:
        if (n < graphics::kMaxOutlinePoints) figure[n++] = p;
        previous = p;
        break;
      case 5:
        if (n > 0) surface_.FillEllipse(figure[0].x, figure[0].y, p.x, p.y);
        break;
      case 6:
        surface_.FillEllipse(p.x, p.y, p.x + 1, p.y + 1);
        n = 0;
        break;
      default:
        break;
    }
  }
  // Commands 1, 6 and 7 empty the figure, so only the points gathered since the last of them are
  // filled here.
  if (n > 1 && symbol_fill_) surface_.FillPolygon(figure, n, true);
}

void PainterPlayer::ResetFont() {
  font_height_ = 0, escapement_ = 0, weight_ = 400, italic_ = 0;
  face_.clear();
  font_valid_ = false;
}

// escapement_ is in tenths of a degree. A turned page adds 900: 0 becomes 900, 900 becomes 1800
// and 2700 wraps round to 0. Other codes leave the angle as it is.
void PainterPlayer::SelectFont(int code) {
  const bool turned = Rotation() != 0;
  if (code == 0) escapement_ = turned ? 900 : 0;
  else if (code == 12) escapement_ = turned ? 1800 : 900;
  else if (code == 13) escapement_ = turned ? 0 : 2700;
  font_valid_ = false;
}

void PainterPlayer::SetFontSize(int size) {
  LayoutPlayer::SetFontSize(size);
  const graphics::Transform u = UniformScale(size, size, true);
  const double hx = -std::fabs(u[0] + u[1]), hy = -(4.0 / 3) * std::fabs(u[3] + u[4]);
  // Both heights are negative or zero, so the maximum is the smaller size: -18.6 and -20 give -18.
  // MakeFont drops the sign.
  font_height_ = static_cast<int>(std::trunc(std::max(hy, hx)));
  font_valid_ = false;
}

void PainterPlayer::SetFontStyle(int bold, int italic) {
  weight_ = bold ? 700 : 400;
  italic_ = italic ? 1 : 0;
  font_valid_ = false;
}

void PainterPlayer::SetFontFace(const char* face) {
  face_ = face != nullptr ? std::string(face).substr(0, 31) : "";
  font_valid_ = false;
}

// The font setters only clear font_valid_; the font reaches the surface here, so this must run
// before the surface measures or draws a text.
void PainterPlayer::MakeFont() {
  if (font_valid_) return;
  surface_.SetFont({face_, std::abs(font_height_), weight_ == 700, italic_ != 0});
  font_valid_ = true;
}

void PainterPlayer::MeasureText(const char* text, double* width, double* height) {
  MakeFont();
  const TextExtent e = surface_.Measure(text);
  double w = e.width, h = e.height;
  if (escapement_ == 900 || escapement_ == 2700) std::swap(w, h);
  const graphics::Transform& m = Device();
  const double across = std::fabs(m[1] - m[0]) * DeviceWidth(), down = std::fabs(m[4] - m[3]) * DeviceHeight();
  *width = across != 0 ? w / across : 0;
  *height = down != 0 ? h / down : 0;
  if (Rotation() != 0) std::swap(*width, *height);
}

void PainterPlayer::DrawText(const char* text, int hjust, int vjust, int background, double x, double y) {
  MakeFont();
  const DevicePoint p = ToDevice(x, y);
  const TextExtent e = surface_.Measure(text);
  const double w = e.width, h = e.height;
  double rx = p.x, ry = p.y, tx = p.x, ty = p.y;
  // v shifts the box and b the text. With ascent + descent 15, line_spacing 20 and h 20, an
  // unturned text starts 15 above the point and its box 20 above.
  double v = 0, b = 0;
  if (vjust == 1) v = b = h / 2;
  else if (vjust != 2) v = h, b = (e.ascent + e.descent) / e.line_spacing * h;
  // Which way is up for the text depends on its angle: at 900 it reads up the page, so the shift
  // goes left.
  switch (escapement_) {
    case 0: ry -= v, ty -= b; break;
    case 1800: ry += v, ty += b; break;
    case 900: rx -= v, tx -= b; break;
    case 2700: rx += v, tx += b; break;
    default: break;
  }
  // Moves the start back along the reading direction, by half the width to centre the text or by
  // all of it to end at the point; at 900 that is down the page. The box starts where the text
  // does.
  const double s = hjust == 1 ? w / 2 : (hjust == 2 ? w : 0);
  if (escapement_ == 0) tx -= s, rx = tx;
  else if (escapement_ == 1800) tx += s, rx = tx;
  else if (escapement_ == 900) ty += s, ry = ty;
  else ty -= s, ry = ty;
  surface_.Text(text, tx, ty, rx, ry, w, h, escapement_, background != 2);
}

}  // namespace quob::painter

// The PostScript player: every piece of output goes through Out, which writes nothing in
// the measuring pass; points are device units times the scale in points.
#include "graphics/postscript/postscript_player.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <numbers>

#include "graphics/font_code.h"
#include "graphics/graph_source.h"
#include "graphics/postscript/dash_patterns.h"
#include "graphics/style_tables.h"
#include "graphics/symbol_shapes.h"
#include "runtime/errors/error_report.h"
#include "runtime/file_utils.h"

namespace quob::graphics {
namespace {

// Once this many line points are counted, LineTo strokes the path, which bounds how long a single
// path can grow in the output. Points held back in a column count too.
constexpr int kLinesPerPath = 1500;
constexpr const char* kCreator = "WinQUOB Pro (64-bit)";
std::string resource_folder;

// Numbers outside 0-6 fall back to a plain fill, so a pattern from the style tables cannot index
// past the words.
const char* PatternWord(std::int64_t pattern) {
  static const char* const words[] = {"fill", "HATCHCROSS", "HATCHUP", "HATCHDOWN",
                                      "HATCHCHECK", "HATCHVERT", "HATCHHORIZ"};
  return pattern >= 0 && pattern <= 6 ? words[pattern] : words[0];
}

}  // namespace

void SetPostScriptResourceFolder(const char* folder) { resource_folder = folder != nullptr ? folder : ""; }

std::string CreationDateText(const std::tm& t) {
  static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Hour 0 becomes 12 and hour 13 becomes 1, so with the AM/PM test below 00:05 reads "12:05" AM
  // and 13:05 reads "01:05" PM.
  const int hour12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
  char text[64];
  // The double modulo keeps the name indexes in range even for negative fields: a weekday of -1
  // gives 6, "Sat".
  std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %s", days[(t.tm_wday % 7 + 7) % 7],
                months[(t.tm_mon % 12 + 12) % 12], t.tm_mday, hour12, t.tm_min, t.tm_sec,
                t.tm_hour >= 12 ? "PM" : "AM");
  return text;
}

// "Times New Roman" in style 3 gives "Times-New-Roman-BoldItalic"; "courier" in style 1 gives
// "courier-Oblique". Helvetica and Courier are matched without regard to case but keep the
// spelling they came with, and only these two take the Oblique suffixes.
std::string PostScriptFontName(const std::string& face, int style) {
  std::string name = face.empty() ? "Helvetica" : face.substr(0, 200);  // the font line stays whole
  std::replace(name.begin(), name.end(), ' ', '-');
  auto same = [&](const char* w) {
    if (name.size() != std::strlen(w)) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(name[i])) != std::tolower(static_cast<unsigned char>(w[i])))
        return false;
    return true;
  };
  const bool oblique = same("Helvetica") || same("Courier");
  static const char* const plain[] = {"", "-Italic", "-Bold", "-BoldItalic"};
  static const char* const slanted[] = {"", "-Oblique", "-Bold", "-BoldOblique"};
  return name + (oblique ? slanted : plain)[style & 3];
}

std::string PostScriptString(const char* text) {
  std::string s = "(";
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '(' || *c == ')' || *c == '\\') s += '\\';
    s += *c;
  }
  return s + ")";
}

PostScript::PostScript(bool upright, const PageRect* page, std::unique_ptr<TextMetrics> metrics)
    : upright_(upright), has_page_(page != nullptr), metrics_(std::move(metrics)) {
  if (page != nullptr) page_ = *page;
  if (!metrics_) metrics_ = MakeTextMetrics();
}

// Formatted output is cut at 255 characters, so text of unbounded length (strings to draw,
// resource lines) goes to Write directly. Callers run the same code in both passes; only the
// writing is dropped here, while their state changes still take effect.
void PostScript::Out(const char* format, ...) {
  if (pass == 1) return;
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  Write(text);
}

// Widens the bounding box by two opposite corners of the unit square whenever the mapping has
// changed. The box therefore covers the areas that were mapped when something was drawn, not the
// separate points.
void PostScript::Track() {
  if (!Changed()) return;
  for (const DevicePoint p : {ToDevice(0, 1), ToDevice(1, 0)}) {
    min_x_ = std::min(min_x_, p.x), max_x_ = std::max(max_x_, p.x);
    min_y_ = std::min(min_y_, p.y), max_y_ = std::max(max_y_, p.y);
  }
  ClearChanged();
}

// Track runs before the pass test because the measuring pass, which writes no points, exists to
// collect the box that Header needs.
void PostScript::Point(double x, double y, const char* op) {
  Track();
  if (pass == 1) return;
  const DevicePoint p = ToDevice(x, y);
  WritePoint(p.x * scale_, p.y * scale_, op);
}

// The "%.2lf %.2lf op" of every point, without a printf per point: to_chars rounds the
// same way, and a graph of a million points spends most of its export here.
void PostScript::WritePoint(double x, double y, const char* op) {
  // Held points come earlier in the path than this one, so they go out first. FlushColumn itself
  // calls WritePoint, and the recursion ends at once because it has already set the held count to
  // zero.
  FlushColumn();
  char text[128];
  char* end = text + sizeof text - 1;
  char* at = std::to_chars(text, end, x, std::chars_format::fixed, 2).ptr;
  const auto x_size = static_cast<std::size_t>(at - text);
  *at++ = ' ';
  at = std::to_chars(at, end, y, std::chars_format::fixed, 2).ptr;
  *at++ = ' ';
  const std::size_t n = std::min(std::strlen(op), static_cast<std::size_t>(end - at));
  std::memcpy(at, op, n);
  at[n] = '\0';
  Emit(text);
  // A path's point starts a column that the next line points may join.
  column_.anchored = (op[0] == 'l' || op[0] == 'm') && x_size < sizeof column_.x;
  // Only an operator beginning with "l" or "m" anchors a column. Bare corner coordinates and
  // operators such as DOT or BOX leave none, so the line point after them is written in full.
  if (!column_.anchored) return;
  std::memcpy(column_.x, text, x_size);
  column_.x_size = x_size;
  column_.x_value = x;
  column_.y = y;
}

// A solid line's points that fall one after another on the written x of the point before
// them are held as the column's lowest, highest and last: with round joins and caps the
// stroke of the column's first point, its extremes in the order they came and its last
// covers what the stroke through every point does, and a dense line writes a few points a
// column instead of every one.
void PostScript::LineToHeld(double x, double y) {
  Track();
  const DevicePoint p = ToDevice(x, y);
  const double px = p.x * scale_, py = p.y * scale_;
  if (column_.anchored) {
    char text[32];
    const char* end = std::to_chars(text, text + sizeof text, px, std::chars_format::fixed, 2).ptr;
    const auto size = static_cast<std::size_t>(end - text);
    // The x values are compared as written, not as numbers: 10.001 and 10.004 both read "10.00"
    // and share a column. A number too long for the buffer gives size 32, which cannot match, as
    // an anchored x is shorter than that.
    if (size == column_.x_size && std::memcmp(text, column_.x, size) == 0) {
      if (column_.held == 0 || py < column_.low) column_.low = py, column_.low_at = column_.held;
      if (column_.held == 0 || py > column_.high) column_.high = py, column_.high_at = column_.held;
      column_.last = py;
      ++column_.held;
      return;
    }
  }
  WritePoint(px, py, "lineto\n");
}

// Writes the held run as at most three points. With the anchor at y 5 and 7, 2, 4 held, the high
// came first, so 7, 2, 4 go out; a value equal to the one just written is skipped, so a run that
// stays on the anchor's y writes nothing.
void PostScript::FlushColumn() {
  if (column_.held == 0) return;
  // The count must be cleared before the first WritePoint, which flushes again. The y values, x
  // and anchor are copied out before the loop body runs, since WritePoint overwrites the column
  // with each point.
  column_.held = 0;
  column_.anchored = false;
  const double first = column_.low_at <= column_.high_at ? column_.low : column_.high;
  const double second = column_.low_at <= column_.high_at ? column_.high : column_.low;
  const double x = column_.x_value;  // written as the column's x again
  double at = column_.y;
  for (const double y : {first, second, column_.last}) {
    if (y == at) continue;
    WritePoint(x, y, "lineto\n");
    at = y;
  }
}

void PostScript::Write(const char* text) {
  FlushColumn();
  // Other output may end the path or change its settings, so the next line point must not be held
  // against a point from before it.
  column_.anchored = false;
  Emit(text);
}

// "currentpoint" leaves the position on the stack, "stroke" paints and clears the path, and
// "moveto" resumes there, so a split line goes on from the same point. Methods that change colour,
// width or dashes call this first, so that the pending line is painted with the settings it was
// drawn under.
void PostScript::Stroke() {
  if (path_open_) Out("currentpoint stroke moveto\n");
  path_open_ = false;
  line_count_ = 0;
}

void PostScript::SetSource(GraphSource* source) { GraphPlayer::SetSource(source); }

// Runs in the writing pass, when the extents from the measuring pass are complete. The box is 6%
// larger than the drawing and the origin is shifted by 3%, leaving an equal margin on both sides:
// a width of 500 points gives a box of 530 and a margin of 15. In the turned form width and height
// change places and the shift is taken from the largest x.
void PostScript::Header() {
  DocumentStartHook();
  Out("%%!PS-Adobe-2.0 EPSF-2.0\n");
  Out("%%%%Creator: %s\n", kCreator);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  Out("%%%%CreationDate: %s\n", CreationDateText(local).c_str());
  const double s = scale_;
  const double width = (max_x_ - min_x_) * s, height = (max_y_ - min_y_) * s;
  const double x0 = min_x_ * s, x1 = max_x_ * s, y0 = min_y_ * s;
  if (upright_) {
    Out("%%%%BoundingBox: 0 0 %.lf %.lf\n", width * 1.06, height * 1.06);
    Out("/QGFHORZ %.lf def/QGFVERT %.lf def/ROTATE 0 def\n", 0.03 * width - x0, 0.03 * height - y0);
  } else {
    Out("%%%%BoundingBox: 0 0 %.lf %.lf\n", height * 1.06, width * 1.06);
    Out("/QGFHORZ %.lf def/QGFVERT %.lf def/ROTATE -90 def\n", -(0.03 * width + x1), 0.03 * height - y0);
  }
}

bool PostScript::BeginDocument() {
  // The measuring pass only checks that the prolog exists, so a missing one stops the export
  // before anything is written. A resource folder, once set, is the only place searched.
  if (pass != 2) {
    char path[runtime::kPathBufferSize];
    const bool found = resource_folder.empty()
                           ? runtime::FindFile("prolog.pst", path) != nullptr
                           : std::filesystem::exists(resource_folder + "/prolog.pst");
    if (!found) {
      runtime::ReportWarning(4590, "prolog.pst");
      return false;
    }
    return true;
  }
  Header();
  return CopyResourceFile("prolog.pst");
}

bool PostScript::EndDocument() {
  if (pass == 2) {
    if (!CopyResourceFile("postlog.pst")) return false;
    Out("%%%%Pages: %d\n", pages_);
  }
  DocumentEndHook();
  return true;
}

bool PostScript::BeginPage() {
  // The "restore" that ends a page undoes its graphics state, so what this class remembers of that
  // state starts afresh as well.
  font_changed_ = true;  // each page sets its font again
  path_open_ = colour_set_ = false;
  solid_ = true;
  direction_ = 0;
  // The writing pass returns here and keeps the device extent, scale and bounding box set up while
  // measuring.
  if (pass == 2) {
    ++pages_;
    Out("%%%%Page: ? %d\nsave\nnewpath\n", pages_);
    return true;
  }
  std::int32_t W = 3000, H = 2400;
  if (has_page_) {
    // The factor 25/6 is the inverse of the 0.24 scale below: a page 612 points wide becomes 2550
    // device units, and 2550 * 0.24 is 612 again.
    W = static_cast<std::int32_t>(std::trunc(page_.Width() * 25.0 / 6));
    H = static_cast<std::int32_t>(std::trunc(page_.Height() * 25.0 / 6));
  }
  SetDeviceExtent(W, H);
  SetYFlip(false);
  MAPINFO::SetViewMode(0);
  FitToDevice(1, 1);
  // The box starts inside out, with its minimum at the far edge and its maximum at zero, so that
  // the first tracked corners set both.
  max_x_ = max_y_ = 0, min_x_ = W, min_y_ = H;
  scale_ = has_page_ || !upright_ ? 0.24 : 0.192;
  return true;
}

bool PostScript::EndPage() {
  if (pass == 2) {
    Stroke();
    Out("showpage\nrestore\n");
  }
  return true;
}

void PostScript::MoveTo(double x, double y) { Point(x, y, "moveto\n"); }

void PostScript::LineTo(double x, double y) {
  path_open_ = true;
  // Only solid lines may drop points within a column. Dashes run along the length of the path, so
  // leaving points out would shift them.
  if (solid_ && pass != 1) LineToHeld(x, y);
  else Point(x, y, "lineto\n");
  if (++line_count_ >= kLinesPerPath) Stroke();
}

void PostScript::DotAt(double x, double y) {
  MoveTo(x, y);
  Point(x, y, "DOT\n");
}

// The first corner is written without an operator, so both pairs of numbers are waiting when BOX
// comes. The fill text is the one that SetShading or SetShadeLevel stored last.
void PostScript::Box(double x1, double y1, double x2, double y2, int outline) {
  Stroke();
  Point(x1, y1, "");
  Point(x2, y2, "BOX");
  Out(" %s%s newpath\n", fill_.c_str(), outline ? " THIN OUTLINE" : "");
}

void PostScript::Polygon(const PlotPoint* v) {
  Stroke();
  for (int i = 0; i < 4; ++i) Point(v[i].x, v[i].y, "");
  Out("POLYGON %s newpath\n", fill_.c_str());
}

void PostScript::FontLine() {
  // The font setters only raise the flag, so several changes in a row cost one font line, written
  // just before the next text.
  if (!font_changed_) return;
  Out("/%s findfont %lf scalefont setfont\n", PostScriptFontName(face_, font_style_).c_str(), font_points_);
  font_changed_ = false;
}

void PostScript::DrawText(const char* text, int hjust, int vjust, int, double x, double y) {
  Stroke();
  FontLine();
  // Text is drawn in black; the reset is written only if a colour other than black has been
  // prepared since the last one.
  if (colour_set_) {
    Out("0 0 0 setrgbcolor 0 setgray\n");
    colour_set_ = false;
  }
  if (pass != 1) Write(PostScriptString(text).c_str());  // whole: a cut string would not close
  Point(x, y, "BEGTEXT ");
  const bool turned = Rotation() != 0;
  // The direction code and the view's rotation are combined into one word. Code 12 is LEFTAXIS in
  // an upright view and UPSIDEDOWN in a turned one; any code other than 0 and 12 is RIGHTAXIS,
  // which a turned view cancels to no word at all.
  const char* direction = direction_ == 0    ? (turned ? "LEFTAXIS " : "")
                          : direction_ == 12 ? (turned ? "UPSIDEDOWN " : "LEFTAXIS ")
                                             : (turned ? "" : "RIGHTAXIS ");
  const char* h = hjust == 1 ? "HCENTER " : (hjust == 2 ? "HRIGHT " : "HLEFT ");
  const char* v = vjust == 1 ? "VCENTER " : (vjust == 2 ? "VTOP " : "VBOTTOM ");
  Out("%s%s%sENDTEXT\n", direction, h, v);
}

void PostScript::SetHeaviness(int heavy) {
  Stroke();
  Out(heavy ? "1.0 THICK\n" : "THIN\n");
}

void PostScript::SymbolAt(double x, double y) {
  if (pass != 1) {
    // "%2d %.2f " of the rotation and the symbol size, as Point writes its numbers.
    char text[64] = {' ', ' '};
    const int rotation = Rotation() != 0 ? 90 : 0;
    // A rotation of 0 starts one place in, after a blank, so it takes two characters just as 90
    // does.
    char* at = rotation == 0 ? text + 1 : text;
    at = std::to_chars(at, text + sizeof text - 2, rotation).ptr;
    *at++ = ' ';
    at = std::to_chars(at, text + sizeof text - 2, symbol_points_, std::chars_format::fixed, 2).ptr;
    *at++ = ' ';
    *at = '\0';
    Write(text);
  }
  Point(x, y, "SYMBOL\n");
}

void PostScript::SetSymbolSize(double size) {
  GraphPlayer::SetSymbolSize(size);
  const Transform u = UniformScale(size, size, false);
  // The smaller of the two extents counts, so the symbol fits both ways; a size of zero becomes
  // 0.5 points rather than vanishing.
  const double m = std::min(std::fabs(u[3] + u[4]), std::fabs(u[0] + u[1])) * scale_;
  symbol_points_ = m == 0 ? 0.5 : m;
}

std::string PostScript::Grey(double g) {
  // Greys are cut to whole 255ths: 0.5 gives 127/255, written as 0.4980. Black does not raise the
  // flag, since text needs no reset after it.
  const double level = std::trunc(g * 255) / 255;
  if (level != 0) colour_set_ = true;
  char text[32];
  std::snprintf(text, sizeof text, "%6.4lf setgray", level);
  return text;
}

std::string PostScript::Rgb(std::uint32_t colour, double lighten) {
  double c[3];
  for (int i = 0; i < 3; ++i) {
    const double byte = (colour >> (8 * i)) & 0xFF;
    // Red is in the lowest byte, then green, then blue. Lightening mixes each towards 255: a byte
    // of 0 at 0.5 gives 127, and at 1 every colour is white.
    c[i] = std::trunc(byte * (1 - lighten) + 255 * lighten) / 255;
  }
  colour_set_ = true;
  char text[64];
  std::snprintf(text, sizeof text, "%6.4lf %6.4lf %6.4lf setrgbcolor", c[0], c[1], c[2]);
  return text;
}

std::string PostScript::ColourOfLine(int style, int mode, std::int64_t* pattern, double* thickness) {
  const LineStyleEntry& e = LineStyle(style);
  if (mode == 1) {
    *pattern = e.colour_pattern, *thickness = e.colour_thickness;
    return Rgb(e.colour, 0);
  }
  *pattern = e.bw_pattern, *thickness = e.bw_thickness;
  return Grey(e.grey);
}

// Kind 2 forces the fine dots whatever the style says, and kind 1 raises the thickness to at least
// 1.5.
void PostScript::SetLineStyle(int style, int mode, int kind) {
  std::int64_t pattern = 0;
  double thickness = 0;
  const std::string colour = ColourOfLine(style, mode, &pattern, &thickness);
  if (kind == 2) pattern = 7;
  if (kind == 1) thickness = std::max(thickness, 1.5);
  Stroke();
  const double w = ScaleWidth(thickness);
  // Dash lengths grow with the line width but have a floor, so thin lines keep visible dashes.
  // With t at 2, the pattern 6, 3 is written as 12.00 and 6.00.
  const double t = std::max(2 * line_unit_ * scale_, w);
  if (thickness != 0) Out("%lg THICK", w);
  else Out("THIN");
  const DashPattern& dash = DashPatternOf(pattern);
  solid_ = dash.count == 0;
  if (dash.count == 0) {
    Out(" LINESOLID %s\n", colour.c_str());
    return;
  }
  Out(" [");
  for (int i = 0; i < dash.count; ++i) Out("%6.2lf ", dash.elements[i] * t);
  Out("] 0 setdash %s\n", colour.c_str());
}

std::string PostScript::ColourOfFill(int style, int mode, std::int64_t* pattern, double lighten) {
  const FillStyleEntry& e = FillStyle(style);
  if (mode == 1) {
    *pattern = e.colour_pattern;
    return Rgb(e.colour, lighten);
  }
  *pattern = e.bw_pattern;
  const double g = std::trunc(e.grey * 255);
  // Grey cuts to whole 255ths once more; the tiny addition keeps a quotient that falls just short
  // of its level from dropping to the one below. A grey of 0.5 lightened by 0.5 goes from 127 to
  // 191, written as 0.7490.
  return Grey((std::trunc(g * (1 - lighten) + 255 * lighten)) / 255 + 1e-9);
}

void PostScript::SetShading(int style, int mode) {
  std::int64_t pattern = 0;
  const std::string colour = ColourOfFill(style, mode, &pattern, 0);
  fill_ = colour + " " + PatternWord(pattern);
}

void PostScript::SetShadeLevel(int style, int mode, int k, int n) {
  std::int64_t pattern = 0;
  // For k from 0 to n - 1 the lightening stays strictly between 0 and 1: with n = 3 the steps are
  // 0.25, 0.5 and 0.75, so neither the full colour nor white occurs.
  const double t = static_cast<double>(k + 1) / (n + 1);
  const std::string colour = ColourOfFill(style, mode, &pattern, t);
  fill_ = colour + " " + PatternWord(pattern);
}

// Redefines the SYMBOL procedure that SymbolAt calls, so the definition holds for all later
// symbols until the next one. Symbols taken from a fill style always use shape 0, and their hatch
// pattern is ignored.
void PostScript::DefineSymbol(int style, int mode, int from_shading) {
  std::string colour;
  int shape = 0;
  bool filled = true;
  if (from_shading) {
    std::int64_t pattern = 0;
    colour = ColourOfFill(style, mode, &pattern, 0);
  } else {
    const SymbolStyleEntry& e = SymbolStyle(style);
    shape = static_cast<int>(mode == 1 ? e.colour_shape : e.bw_shape);
    filled = (mode == 1 ? e.colour_filled : e.bw_filled) != 0;
    colour = mode == 1 ? Rgb(e.colour, 0) : Grey(e.grey);
  }
  Stroke();
  Out("/SYMBOL {SYMBOLIN %s\n", colour.c_str());
  const std::uint8_t* bytes = SymbolShape(shape);
  const int count = bytes[0];
  bool first = true;
  for (int i = 1; i <= count; ++i) {
    int letter = 0;
    // A byte from 0x40 to 0x44 is a marker and the byte after it is the angle; any other byte is
    // an angle alone. A marker with nothing after it ends the shape.
    if (bytes[i] >= 0x40 && bytes[i] <= 0x44) {
      letter = bytes[i];
      if (++i > count) break;
    }
    // Angles count in 64ths of a circle on a unit radius: 16 is a quarter turn, the point (0, 1).
    // The circle marker also uses up an angle byte, but ignores its value.
    const double a = bytes[i] * std::numbers::pi / 32;
    const char* op = nullptr;
    if (letter == 0x40) op = "moveto";
    else if (letter == 0x42) Out("0.0 0.0 1.0 0 360 arc closepath\n");
    else if (letter == 0x44) filled = false, op = "moveto";
    else if (letter == 0) op = first ? "moveto" : "lineto";
    if (op != nullptr) Out("%lg %lg %s\n", std::cos(a), std::sin(a), op);
    first = false;
  }
  Out("%s\nSYMBOLOUT } def\n", filled ? "fill" : "stroke");
}

void PostScript::MeasureText(const char* text, double* width, double* height) {
  metrics_->Measure(text, width, height);
}

// Widths are in points and never fall below 1.
double PostScript::ScaleWidth(double width) { return std::max(1.0, scale_ * line_unit_ * (width * 4 / 3)); }

void PostScript::SelectFont(int code) {
  metrics_->SetFontEscapement(code);
  direction_ = code;
}

void PostScript::SetFontSize(int size) {
  LayoutPlayer::SetFontSize(size);
  metrics_->SetFontHeight(size);
  const Transform u = UniformScale(size, size, true);
  // The size is cut to whole device units before scaling: 41.7 units at 0.24 give 41 * 0.24 = 9.84
  // points.
  font_points_ = std::trunc(std::fabs(u[0] + u[1])) * scale_;
  font_changed_ = true;
}

void PostScript::SetFontStyle(int bold, int italic) {
  metrics_->SetFontWeight(bold, italic);
  font_style_ = italic + 2 * bold;
  font_changed_ = true;
}

void PostScript::SetFontFace(const char* face) {
  metrics_->SetFontFace(face);
  face_ = face != nullptr ? face : "";
  font_changed_ = true;
}

void PostScript::FrameBox(double x0, double y0, double x1, double y1, int flag) {
  Stroke();
  // Without an outline, sides lying on the edge of the unit square move in by 0.002, so the
  // whited-out area stays just clear of that edge.
  if (!flag) {
    if (x0 == 0) x0 = 0.002;
    if (y0 == 0) y0 = 0.002;
    if (x1 == 1) x1 = 0.998;
    if (y1 == 1) y1 = 0.998;
  }
  Point(x0, y0, "");
  Point(x1, y1, "BOX ");
  Out(" WHITEOUT %s\n", flag ? "THIN OUTLINE" : "newpath");
}

bool PostScript::CopyResourceFile(const char* name) {
  std::string path;
  if (!resource_folder.empty()) {
    path = resource_folder + "/" + name;
  } else {
    char found[runtime::kPathBufferSize];
    if (runtime::FindFile(name, found) == nullptr) {
      runtime::ReportWarning(4590, name);
      return false;
    }
    path = found;
  }
  std::FILE* in = std::fopen(path.c_str(), "r");
  if (in == nullptr) {
    runtime::ReportWarning(4591, path.c_str(), std::strerror(errno));
    return false;
  }
  char line[512];
  while (std::fgets(line, sizeof line, in) != nullptr) {
    // Write takes the line as it is, whereas Out would read its "%" signs as formats. A line
    // longer than the buffer arrives in pieces that join up again in the output.
    if (pass != 1) Write(line);
  }
  // fgets returns null both at the end of the file and on a failure, so only ferror, asked before
  // the close, tells a complete copy from a broken one.
  const bool ok = std::ferror(in) == 0;
  std::fclose(in);
  if (!ok) runtime::ReportWarning(4591, path.c_str(), "read error");
  return ok;
}

}  // namespace quob::graphics

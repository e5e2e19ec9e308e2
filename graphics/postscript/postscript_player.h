// A player that writes a graph as Encapsulated PostScript: a measuring pass collects the
// bounding box, the writing pass writes the header, the prolog, the pages and the epilog.
#pragma once
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "graphics/layout/layout_player.h"
#include "graphics/postscript/text_metrics.h"

namespace quob::graphics {

//! A page rectangle in points.
struct PageRect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  std::int32_t Width() const { return right - left; }
  std::int32_t Height() const { return bottom - top; }
};

class PostScript : public LayoutPlayer {
 public:
  //! upright: drawn unturned (EPS); else turned by -90 degrees. page: null for none.
  PostScript(bool upright, const PageRect* page, std::unique_ptr<TextMetrics> metrics);

  int pass = 0;  //!< 1 measuring, 2 writing

  void SetSource(GraphSource* source) override;
  bool BeginDocument() override;
  bool EndDocument() override;
  bool BeginPage() override;
  bool EndPage() override;
  void MoveTo(double x, double y) override;
  void LineTo(double x, double y) override;
  void DotAt(double x, double y) override;
  void Box(double x1, double y1, double x2, double y2, int outline) override;
  void Polygon(const PlotPoint* v) override;
  void DrawText(const char* text, int hjust, int vjust, int background, double x, double y) override;
  void SetHeaviness(int heavy) override;
  void SymbolAt(double x, double y) override;
  void SetSymbolSize(double size) override;
  void SetLineStyle(int style, int mode, int kind) override;
  void SetShading(int style, int mode) override;
  void SetShadeLevel(int style, int mode, int k, int n) override;
  void DefineSymbol(int style, int mode, int from_shading) override;
  void FlushPath() override { Stroke(); }
  void LineDone() override { Stroke(); }
  void MeasureText(const char* text, double* width, double* height) override;
  double ScaleWidth(double width) override;
  void SelectFont(int code) override;
  void SetFontSize(int size) override;
  void SetFontStyle(int bold, int italic) override;
  void SetFontFace(const char* face) override;
  void FrameBox(double x0, double y0, double x1, double y1, int flag) override;

  //! Copies a file found beside the program into the output; false (with a warning) when
  //! it cannot be found or read.
  bool CopyResourceFile(const char* name);
  double Scale() const { return scale_; }
  //! Bounding box in device units: smallest x, smallest y, largest x, largest y.
  void BoundingBox(std::int32_t box[4]) const { box[0] = min_x_, box[1] = min_y_, box[2] = max_x_, box[3] = max_y_; }

 protected:
  virtual void DocumentStartHook() {}
  virtual void DocumentEndHook() {}
  //! Writes a piece of output; this form drops it.
  virtual void Emit(const char*) {}

 private:
  void Out(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void Point(double x, double y, const char* op);
  void WritePoint(double x, double y, const char* op);
  void LineToHeld(double x, double y);
  void FlushColumn();
  void Write(const char* text);  // any output but a point's: the held column goes first
  void Track();
  void Stroke();
  void FontLine();
  std::string ColourOfLine(int style, int mode, std::int64_t* pattern, double* thickness);
  std::string ColourOfFill(int style, int mode, std::int64_t* pattern, double lighten);
  std::string Grey(double g);
  std::string Rgb(std::uint32_t colour, double lighten);
  void Header();

  bool upright_;
  bool has_page_;
  PageRect page_;
  std::unique_ptr<TextMetrics> metrics_;
  std::int32_t line_count_ = 0;
  bool path_open_ = false, colour_set_ = false, font_changed_ = false;
  std::string face_;
  double font_points_ = 0;
  int font_style_ = 0;
  std::string fill_ = "0.0000 setgray fill";
  int direction_ = 0;
  double symbol_points_ = 0;
  double scale_ = 0.192;
  std::int32_t max_y_ = 0, min_x_ = 0, min_y_ = 0, max_x_ = 0;
  int pages_ = 0;
  bool solid_ = true;  // the line style has no dashes: a column's points may be held
  // The column of line points on the written x of the last path point: its x as written, the
  // y of that point, and of the points held after it the lowest, the highest (with their
  // places in the run) and the last.
  struct HeldColumn {
    bool anchored = false;
    char x[32] = {};
    std::size_t x_size = 0;
    double x_value = 0, y = 0, low = 0, high = 0, last = 0;
    int held = 0, low_at = 0, high_at = 0;
  } column_;
};

//! The PostScript player writing into an open stream (owned by the caller).
class PostScriptFile : public PostScript {
 public:
  PostScriptFile(std::FILE* out, bool upright, const PageRect* page, std::unique_ptr<TextMetrics> metrics)
      : PostScript(upright, page, std::move(metrics)), out_(out) {}

 protected:
  void Emit(const char* text) override { std::fputs(text, out_); }

 private:
  std::FILE* out_;
};

//! The creation date of the header: the first 19 characters of the C library's date text
//! on a 12-hour clock, then AM or PM (12 PM is noon, 12 AM midnight).
std::string CreationDateText(const std::tm& local);
//! The PostScript name of a face in a style (italic + 2 bold): blanks become "-".
std::string PostScriptFontName(const std::string& face, int style);
//! A text as a PostScript string, with "(", ")" and "\" escaped.
std::string PostScriptString(const char* text);

//! Where the prolog and epilog are looked for first (empty: beside the program).
void SetPostScriptResourceFolder(const char* folder);

}  // namespace quob::graphics

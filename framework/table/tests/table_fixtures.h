// A table of text cells with fixed metrics and column widths, and a paint surface that
// records the rectangles it fills.
#pragma once
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/painter/paint_surface.h"
#include "framework/table/table.h"
#include "framework/table/table_edit.h"

namespace quob::framework::table::testing {

//! Cells "r,c" unless set; every GetCell is logged.
template <class Base>
class GridOf : public Base {
 public:
  // The number of widths is also the number of columns; there is no separate count to keep in
  // step.
  GridOf(std::int64_t row_count, std::vector<int> widths) : n_rows(row_count), widths_(std::move(widths)) {}
  void TableSize(std::int64_t& r, std::int64_t& c) const override {
    r = n_rows;
    c = static_cast<std::int64_t>(widths_.size());
  }
  // Columns outside the table are 0 wide, which keeps a stray index from reading past the vector.
  int ColumnWidth(std::int64_t c) const override { return c >= 0 && c < static_cast<std::int64_t>(widths_.size()) ? widths_[c] : 0; }
  int RowHeaderWidth() const override { return row_header; }
  int GetCell(std::int64_t r, std::int64_t c, char* text, TableCellFormat& format) override {
    // Logged before anything else, so requests outside the table are listed too.
    asked.push_back({r, c});
    // Counts a bad request and still answers it, so a test can check for zero at the end instead
    // of stopping in mid-paint.
    if (r < 0 || c < 0 || r >= n_rows || c >= static_cast<std::int64_t>(widths_.size())) ++outside;
    const auto found = cells.find({r, c});
    // Cuts the text to the buffer's size, so the caller's buffer must hold kCellTextSize
    // characters. The temporary string lives until the call is over.
    std::snprintf(text, kCellTextSize, "%s", found != cells.end() ? found->second.c_str() : (std::to_string(r) + "," + std::to_string(c)).c_str());
    // Only column 0 of the chosen row starts a span; at the default of -1 no row of the table
    // does.
    if (r == span_row && c == 0) format.span_end = span_end;
    // With span_covers every later cell of that row is covered, however short the span. Without it
    // those cells keep their "r,c" text unless the test sets them empty.
    return r == span_row && c > 0 && span_covers ? kCellCovered : kCellText;
  }
  void BeforeMove(int key, int flag) override {
    // Counts and then passes the call on, so the base's own handling still runs.
    ++before_moves;
    Base::BeforeMove(key, flag);
  }
  void AfterMove(int key, int flag) override {
    ++after_moves;
    Base::AfterMove(key, flag);
  }
  //! Fixed metrics: rows of 20 pixels, characters of 8; laid out in the window.
  void LayOut(display::ZoneRect window) {
    // Set before the layout, so that it works from these figures and the expected rectangles don't
    // depend on a real font.
    this->line_height = 20;
    this->char_width = 8;
    this->Layout(window);
  }

  std::int64_t n_rows;
  int row_header = 40;
  std::int64_t span_row = -1, span_end = kSpanNone;
  bool span_covers = true;  //!< false: the cells after the span are empty cells of their own
  std::map<std::pair<std::int64_t, std::int64_t>, std::string> cells;
  std::vector<std::pair<std::int64_t, std::int64_t>> asked;
  int outside = 0, before_moves = 0, after_moves = 0;

 private:
  std::vector<int> widths_;
};

//! Records fills; measures every character 7 pixels wide.
class RecordingSurface : public painter::PaintSurface {
 public:
  void SetPen(const painter::PenSpec&) override {}
  void SetBrush(const painter::BrushSpec&) override {}
  void SetFont(const painter::FontChoice&) override {}
  void StrokePolyline(const graphics::DevicePoint*, std::size_t) override {}
  // Turns position and size into top, left, bottom, right: x 10, y 20, 30 wide and 40 high is kept
  // as {20, 10, 60, 40}.
  void FillRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override { fills.push_back({y, x, y + h, x + w}); }
  void OutlineRect(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
  void FillPolygon(const graphics::DevicePoint*, int, bool) override {}
  void FillEllipse(double, double, double, double) override {}
  void Line(graphics::DevicePoint, graphics::DevicePoint) override {}
  void SetPixel(std::int32_t, std::int32_t, std::uint32_t) override {}
  painter::TextExtent Measure(const char* text) override {
    // Only the width follows the text, so "10" measures 14; the other figures are the same for any
    // text.
    return {7.0 * static_cast<double>(std::string(text).size()), 16, 13, 3, 20};
  }
  void Text(const char* text, double, double, double, double, double, double, int, bool) override {
    // Keeps the order of the texts but not where they were drawn.
    texts.push_back(text);
  }
  void SetTextColour(std::uint32_t) override {}
  void SetClip(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
  void ClearClip() override {}
  void InvertRect(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
  std::vector<display::ZoneRect> fills;
  std::vector<std::string> texts;
};

}  // namespace quob::framework::table::testing

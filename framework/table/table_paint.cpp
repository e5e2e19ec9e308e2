// Painting: only the update rectangle, below the top margin; only the cells that meet it
// are asked for.
#include <algorithm>

#include "framework/table/table.h"

namespace quob::framework::table {
namespace {

// Rectangles are top, left, bottom, right. Two that don't meet give an inverted result, not a zero
// one: rows 0 to 20 against rows 30 to 50 give top 30, bottom 20.
ZoneRect Intersect(const ZoneRect& a, const ZoneRect& b) {
  return {std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom), std::min(a.right, b.right)};
}

// The span and the highlight are not carried over: by now the first is part of the cell's
// rectangle and the second part of the style.
display::CellFormat FormatOf(const TableCellFormat& f) {
  return {static_cast<int>(f.alignment), f.decimals, f.borders};
}

}  // namespace

void ETable::DrawCellText(const ZoneRect& cell, const ZoneRect& clip, int style, const TableCellFormat& format,
                          const char* text) {
  if (!ShouldDrawCell(cell) || clip.Empty()) return;
  display.DrawCellText(0, cell, clip, style, FormatOf(format), text);
}

// An empty text drawn with the same rectangle as cell and clip paints just the background, so
// callers may pass areas that miss the clip.
void ETable::FillStyle(const ZoneRect& rect, const ZoneRect& clip, int style) {
  const ZoneRect area = Intersect(rect, clip);
  if (!area.Empty()) display.DrawCellText(0, area, area, style, {}, "");
}

void ETable::DrawRowText(int line, const char* text) {
  const ZoneRect band{line * line_height + 2, 2, (line + 1) * line_height + 2, 302};
  display.DrawCellText(0, band, band, kStyleNormal, {}, text);
}

void ETable::PaintColumnHeaders(const ZoneRect& clip, char* text) {
  const int top = columns.view.top, bottom = top + ColumnHeaderHeight();
  if (bottom <= clip.top || top >= clip.bottom) return;
  const std::int64_t count = ColumnCount();
  std::int64_t x = columns.view.left;
  for (std::int64_t k = columns.current; k < count && x < columns.view.right && x < clip.right; ++k) {
    const int w = ColumnWidth(k);
    const ZoneRect cell{top, static_cast<int>(x), bottom, static_cast<int>(x + w)};
    x += w;
    // x has already moved on, so a column left of the clip is stepped over without its heading
    // being asked for.
    if (cell.right <= clip.left) continue;
    int alignment = 1;
    text[0] = 0;
    ColumnHeader(k, text, alignment);
    TableCellFormat centred;
    centred.alignment = 2;
    // The view is part of the clip because the last column may reach past the view's right edge.
    display.DrawCellText(0, cell, Intersect(Intersect(cell, columns.view), clip), kStyleAlternate, FormatOf(centred), text);
  }
  // When the loop stopped at the clip's right edge, this strip lies outside the clip and nothing
  // is filled.
  FillStyle({top, static_cast<int>(x), bottom, columns.view.right}, clip, kStyleAlternate);
  FillStyle({top, window_rect.left, bottom, columns.view.left}, clip, kStyleAlternate);  // the corner
}

// The text buffer is the caller's and is overwritten by the header and by each cell asked for, so
// nothing in it outlasts one step.
void ETable::PaintRow(std::int64_t row, int y, int height, const ZoneRect& clip, char* text) {
  const int bottom = y + height;
  // The header is asked for only if the clip reaches into it: with a window left of 0 and a width
  // of 40, a clip starting at 40 skips it.
  if (RowHeaderWidth() > 0 && window_rect.left + RowHeaderWidth() > clip.left) {
    const ZoneRect header{y, window_rect.left, bottom, columns.view.left};
    int alignment = 1;
    text[0] = 0;
    RowHeader(row, text, alignment);
    TableCellFormat format;
    format.alignment = static_cast<std::uint32_t>(alignment);
    display.DrawCellText(0, header, Intersect(header, clip), kStyleAlternate, FormatOf(format), text);
  }
  const std::int64_t count = ColumnCount();
  std::int64_t x = columns.view.left;
  // The empty cells a spanning text covers are not drawn over it; only the cells that meet
  // the clip are asked for, and those left of it only when the first one met is empty.
  std::int64_t spanned_to = -1;
  // Only the first cell inside the clip can be covered by a text that starts left of it; later
  // spans are noticed as the loop meets them.
  bool first_met = true;
  for (std::int64_t k = columns.current; k < count && x < columns.view.right && x < clip.right; ++k) {
    const int w = ColumnWidth(k);
    const std::int64_t left = x;
    x += w;  // the next column starts after this one's own width, whatever the text spans
    if (x <= clip.left) continue;
    TableCellFormat format;
    text[0] = 0;
    const int cell_kind = GetCell(row, k, text, format);
    if (first_met) {
      first_met = false;
      // If the clip starts in column 3 and a text in column 1 spans to 4, column 3 is found empty,
      // the text is drawn from column 1, and empty cells up to 4 are then skipped.
      if ((cell_kind >= kCellCovered || text[0] == 0) && k > columns.current)
        spanned_to = PaintSpanInto(row, k, left, y, bottom, clip);
    }
    if (cell_kind >= kCellCovered) continue;
    // A cell with a text of its own is still drawn inside a span; only the empty ones give way.
    if (k <= spanned_to && text[0] == 0) continue;
    // A span to the view's edge is stored as the column count, one past the last index, so every
    // later empty cell counts as covered.
    if ((cell_kind == kCellText || cell_kind == kCellAlternate) && text[0] != 0 &&
        (format.span_end == kSpanToViewEdge || format.span_end > k))
      spanned_to = format.span_end == kSpanToViewEdge ? count : format.span_end;
    // Only the two text kinds may widen over their neighbours; other kinds keep their own column's
    // width.
    const std::int64_t width = cell_kind == kCellText || cell_kind == kCellAlternate ? ColumnsWidth(k, format.span_end) : w;
    if (selection_ && selection_->IsSelected(row, k)) format.highlight = 1;
    // The sum is kept in 64 bits and capped at half the int range, so a span over very many
    // columns can't overflow the narrowing.
    const ZoneRect cell{y, static_cast<int>(left), bottom, static_cast<int>(std::min<std::int64_t>(left + width, INT32_MAX / 2))};
    DrawCellText(cell, Intersect(Intersect(cell, data_area), clip), CellStyle(format.highlight, cell_kind), format,
                 cell_kind == kCellAbsent ? "" : text);
  }
  FillStyle({y, static_cast<int>(x), bottom, columns.view.right}, clip, kStyleNormal);
}

// Walks left from the column before the given one, no further than the first scrolled column, and
// lets the first cell with a text decide. Returns the last column that text covers, or -1 when
// none reaches the given column.
std::int64_t ETable::PaintSpanInto(std::int64_t row, std::int64_t column, std::int64_t column_left, int y, int bottom,
                                   const ZoneRect& clip) {
  // A buffer of its own, because PaintRow still tests its cell's text after this call.
  char text[kCellTextSize];
  std::int64_t left = column_left;
  for (std::int64_t j = column - 1; j >= columns.current; --j) {
    left -= ColumnWidth(j);
    TableCellFormat format;
    text[0] = 0;
    const int cell_kind = GetCell(row, j, text, format);
    if (cell_kind >= kCellCovered || text[0] == 0) continue;  // a text further left may cover these
    if (cell_kind != kCellText && cell_kind != kCellAlternate) return -1;
    // For column 3, a text whose span ends at 2 stops short and nothing is drawn; one that ends at
    // 3 reaches it.
    if (format.span_end != kSpanToViewEdge && format.span_end < column) return -1;
    if (selection_ && selection_->IsSelected(row, j)) format.highlight = 1;
    const std::int64_t width = ColumnsWidth(j, format.span_end);
    const ZoneRect cell{y, static_cast<int>(left), bottom, static_cast<int>(std::min<std::int64_t>(left + width, INT32_MAX / 2))};
    DrawCellText(cell, Intersect(Intersect(cell, data_area), clip), CellStyle(format.highlight, cell_kind), format, text);
    return format.span_end == kSpanToViewEdge ? ColumnCount() : format.span_end;
  }
  return -1;
}

void ETable::Paint() {
  if (!laid_out || !display.AcquireDC()) return;
  // The top margin belongs to the derived window: the table never paints there.
  ZoneRect clip = update_rect;
  clip.top = std::max(clip.top, TableTop());
  if (!clip.Empty()) {
    display.SetClipRect(clip);
    display.SelectFont();
    char text[kCellTextSize];
    PaintColumnHeaders(clip, text);
    const std::int64_t count = RowCount();
    int y = rows.view.top;
    for (std::int64_t r = rows.current; r < count && y < rows.view.bottom && y < clip.bottom; ++r) {
      const int h = RowHeight(r);
      // A height of zero would leave y where it is and send the loop through all the remaining
      // rows.
      if (h <= 0) break;
      // Rows wholly above the clip only advance y; their cells are not asked for.
      if (y + h > clip.top) PaintRow(r, y, h, clip, text);
      y += h;
    }
    // Fills below the last row, under the headers and the cells separately since their styles
    // differ. It also covers the rest of the view when a row height ended the loop.
    if (y < rows.view.bottom) {
      FillStyle({y, window_rect.left, rows.view.bottom, columns.view.left}, clip, kStyleAlternate);
      FillStyle({y, columns.view.left, rows.view.bottom, columns.view.right}, clip, kStyleNormal);
    }
    display.ReleaseFont();
    display.ClearClip();
  }
  // The whole update rectangle is passed, not the clip, even when the clip was empty and nothing
  // was painted.
  ValidateArea(update_rect);
  display.ReleaseDC();
  // Editing starts only after the cells are painted and the DC is released.
  BeginEdit();
}

}  // namespace quob::framework::table

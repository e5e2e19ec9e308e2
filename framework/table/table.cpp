// Geometry, layout, keys, mouse and cursor moves of the table.
#include "framework/table/table.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "framework/display/mouse_router.h"
#include "framework/display/scroll_object.h"
#include "framework/display/surface/display_font.h"
#include "framework/metrics/text_metrics.h"
#include "framework/selection/multiple_choice.h"

namespace quob::framework::table {
namespace {

// Lays out a scrolled grid of cells and turns keys and mouse events into cursor moves. Layout
// splits the window into headers and data_area and sets the ranges of two scroll objects, rows and
// columns, whose current (first visible), focus (cursor) and view the other methods read. Window
// geometry is measured from the first visible cell, and HitTest goes back from a pixel to a cell.
// HandleKey, OnMouse and MoveOutside all end in MoveCursorTo, which clamps, records the previous
// focus and scrolls. selection_ may be null, so each use of it is guarded.
std::int32_t Clip32(std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT_MIN / 2, INT_MAX / 2)); }

ZoneRect Intersect(const ZoneRect& a, const ZoneRect& b) {
  return {std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom), std::min(a.right, b.right)};
}

bool Meets(const ZoneRect& a, const ZoneRect& b) { return !Intersect(a, b).Empty(); }

}  // namespace

ETable::ETable() : rows(this), columns(this) {
  kind = 1;  // the focus box is drawn around the cursor cell
}

// --- Sizes and widths.

std::int64_t ETable::RowCount() const {
  std::int64_t r = 0, c = 0;
  TableSize(r, c);
  return r;
}

std::int64_t ETable::ColumnCount() const {
  std::int64_t r = 0, c = 0;
  TableSize(r, c);
  return c;
}

// The sum is signed and leaves out the higher column: with widths 50, 60 and 70, (0, 2) gives 110
// and (2, 0) gives -110. ColumnLeft relies on the sign to place columns scrolled off to the left.
std::int64_t ETable::ExtentBetween(std::int64_t a, std::int64_t b) const {
  const std::int64_t low = std::min(a, b), high = std::max(a, b);
  std::int64_t sum = 0;
  for (std::int64_t k = low; k < high; ++k) sum += ColumnWidth(k);
  return a > b ? -sum : sum;
}

std::int64_t ETable::ColumnLeft(std::int64_t column) const {
  return columns.view.left + ExtentBetween(columns.current, column);
}

std::int64_t ETable::ColumnsWidth(std::int64_t first, std::int64_t last) const {
  if (last == kSpanToViewEdge) return std::max<std::int64_t>(0, columns.view.right - ColumnLeft(first));
  if (last == kSpanNone || last < first) return ColumnWidth(first);
  std::int64_t sum = 0;
  for (std::int64_t k = first; k <= last; ++k) sum += ColumnWidth(k);
  return sum;
}

// Widths 50, 60 and 70 in a view of 120 pixels: 50 + 60 fits and adding 70 does not, so the answer
// from column 0 is 1. When the start column alone is too wide, the result is start - 1.
std::int64_t ETable::LastFittingColumn(std::int64_t start) const {
  const std::int64_t view_width = columns.view.right - columns.view.left;
  const std::int64_t count = ColumnCount();
  std::int64_t sum = 0, k = start;
  for (; k < count; ++k) {
    sum += ColumnWidth(k);
    if (sum > view_width) break;
  }
  return k - 1;
}

// Walks left from start to find the leftmost column that can stand first while start is still
// wholly in view. The min returns start itself when that column alone is wider than the view.
std::int64_t ETable::FirstFittingColumnBefore(std::int64_t start) const {
  if (start < 0) return 0;
  const std::int64_t view_width = columns.view.right - columns.view.left;
  std::int64_t sum = 0, k = start;
  for (; k >= 0; --k) {
    sum += ColumnWidth(k);
    if (sum > view_width) break;
  }
  return std::min(start, k + 1);
}

// --- Geometry.

ZoneRect ETable::CellRect(std::int64_t row, std::int64_t column) const {
  const std::int64_t top = row * RowUnit();
  const std::int64_t left = ExtentBetween(0, column);
  // Clip32 keeps each edge within half the int range, so that the difference of two edges still
  // fits an int: 1073741823 - (-1073741824) = 2147483647.
  return {Clip32(top), Clip32(left), Clip32(top + RowHeight(row)), Clip32(left + ColumnWidth(column))};
}

ZoneRect ETable::ScrollOriginRect() const { return CellRect(rows.current, columns.current); }

ZoneRect ETable::CellWindowRect(std::int64_t row, std::int64_t column) const {
  // Relative to the first visible cell, so that no coordinate of a long table overflows.
  const std::int64_t top = rows.view.top + (row - rows.current) * RowUnit();
  const std::int64_t left = ColumnLeft(column);
  return {Clip32(top), Clip32(left), Clip32(top + RowHeight(row)), Clip32(left + ColumnWidth(column))};
}

std::int64_t ETable::RowFromPoint(ZonePoint point) const {
  if (point.y < 0) return kAboveCells;
  if (point.y >= data_area.Height()) return kBelowCells;  // only visible rows are hit
  const std::int64_t count = RowCount();
  std::int64_t bottom = 0;
  for (std::int64_t r = rows.current; r < count; ++r) {
    const int h = RowHeight(r);
    if (h <= 0) break;
    bottom += h;
    if (point.y < bottom) return r;
  }
  return kBelowCells;
}

std::int64_t ETable::ColumnFromPoint(ZonePoint point) const {
  if (point.x < 0) return kAboveCells;
  if (point.x >= data_area.Width()) return kBelowCells;
  const std::int64_t count = ColumnCount();
  std::int64_t right = 0;
  for (std::int64_t k = columns.current; k < count; ++k) {
    right += ColumnWidth(k);
    if (point.x < right) return k;
  }
  return kBelowCells;
}

bool ETable::HitTest(ZonePoint point, TableCell& cell) const {
  const ZonePoint inside{point.x - data_area.left, point.y - data_area.top};
  cell = {RowFromPoint(inside), ColumnFromPoint(inside)};
  // Both parts of cell are written even when the point misses, and this test needs kAboveCells and
  // kBelowCells to be negative.
  return cell.row >= 0 && cell.column >= 0;
}

bool ETable::CellVisible(const ZoneRect& rect) const { return Meets(rect, data_area); }

bool ETable::CellFullyVisible(const ZoneRect& rect) const {
  return rect.top >= data_area.top && rect.left >= data_area.left && rect.bottom <= data_area.bottom &&
         rect.right <= data_area.right && !data_area.Empty();
}

// rows.page counts whole rows, so a row cut off at the bottom is not shown: a view of 110 pixels
// with 20-pixel rows has a page of 5, and the sixth row fails.
bool ETable::RowShown(std::int64_t row) const { return row >= rows.current && row < rows.current + rows.page; }

bool ETable::ColumnShown(std::int64_t column) const {
  return column >= columns.current && column <= LastFittingColumn(columns.current);
}

ZoneRect ETable::RowHeaderRect(std::int64_t row) const {
  const ZoneRect cell = CellWindowRect(row, columns.current);
  return {cell.top, window_rect.left, cell.bottom, columns.view.left};
}

ZoneRect ETable::ColumnHeaderRect(std::int64_t column) const {
  const ZoneRect cell = CellWindowRect(rows.current, column);
  return {columns.view.top, cell.left, columns.view.top + ColumnHeaderHeight(), cell.right};
}

int ETable::CellStyle(int highlight, int cell_kind) const {
  // Tested before the highlight, so an absent cell keeps its own style even inside a selection.
  if (cell_kind == kCellAbsent) return kStyleAbsent;
  if (highlight) return kStyleSelected;
  return cell_kind == kCellText ? kStyleNormal : kStyleAlternate;
}

int ETable::CellChangeState(std::int64_t row, std::int64_t column) const {
  return selection_ ? selection_->ChangeState(row, column) : 0;
}

void ETable::ColumnHeader(std::int64_t, char* text, int& alignment) {
  text[0] = 0;
  alignment = 1;
}

void ETable::RowHeader(std::int64_t, char* text, int& alignment) {
  text[0] = 0;
  alignment = 1;
}

// --- Layout.

void ETable::OnReady() {
  if (flags & display::kZonePrepared) return;
  EEventZone::OnReady();
  // The font comes first because Layout asks for column widths, which may be multiples of
  // char_width.
  MeasureFont();
  Layout(GetClientRect());
}

void ETable::MeasureFont() {
  display::FontMetrics m = display.GetFontMetrics();
  if (m.line_height <= 0) {
    // Between paints the display has no surface: the text metrics service measures the font.
    const painter::FontChoice font = display::CreateTableFont();
    // Pixels become points at 96 pixels to the inch: 16 pixels give 12 points, and 13 give 9.75,
    // rounded to 10.
    FontDescription description{font.face, static_cast<int>(std::lround(font.pixels * 72.0 / 96.0)),
                                font.bold ? 700 : 400, font.italic};
    const FontMetrics f = TextMetrics().Metrics(description);
    // The midpoint of the average and the widest character, rounded up: 7 and 12 give 10.
    m.char_width = (f.average_char_width + f.max_char_width + 1) / 2;
    m.line_height = f.height + f.external_leading;
  }
  char_width = m.char_width;
  line_height = std::max(1, m.line_height);
}

int ETable::OnSize() {
  size_pending = false;
  // Before the zone is prepared a new size only clears the pending flag; OnReady lays out from the
  // client rectangle.
  if (flags & display::kZonePrepared) Layout(GetClientRect());
  return 0;
}

// Columns scroll in a view that includes their headers, rows in one that includes theirs, and the
// cells are where the two overlap. With a top of 0, row headers 40 wide, column headers 20 high
// and a window 400 by 300, the cells get top 20, left 40, bottom 300, right 400.
void ETable::Layout(const ZoneRect& window) {
  window_rect = window;
  const int top = TableTop();
  rows.pixels_per_unit = std::max(1, RowUnit());
  columns.SetViewRect({top, window.left + RowHeaderWidth(), window.bottom, window.right});
  rows.SetViewRect({top + ColumnHeaderHeight(), window.left, window.bottom, window.right});
  data_area = Intersect(columns.view, rows.view);
  laid_out = true;
  UpdateScrollRanges();
  AfterLayout();
}

void ETable::UpdateScrollRanges() {
  std::int64_t n_rows = 0, n_columns = 0;
  TableSize(n_rows, n_columns);
  rows.SetPageSize(std::max(0, rows.view.Height()) / std::max(1, RowUnit()));
  rows.SetExtent(n_rows - 1);
  columns.SetPageSize(std::max<std::int64_t>(0, columns.PageDownStep(0)));
  columns.SetExtent(n_columns - 1);
  for (display::EFocusObject* scroll : {static_cast<display::EFocusObject*>(&rows), static_cast<display::EFocusObject*>(&columns)}) {
    // Runs after the page sizes and extents are set, so a table that shrank pulls its first
    // visible cell back. The inner max keeps the clamp valid where last_scroll lies below first.
    scroll->current = std::clamp(scroll->current, scroll->first, std::max(scroll->first, scroll->last_scroll));
    scroll->ClampFocus();
    scroll->UpdateScrollBar();
  }
}

// --- Invalidation.

void ETable::InvalidateCell(std::int64_t row, std::int64_t column) {
  const ZoneRect rect = Intersect(CellWindowRect(row, column), data_area);
  if (rect.Empty()) return;
  paint_pending = true;
  AddRegion(rect);
}

void ETable::InvalidateRow(std::int64_t row) {
  // The row at current + page is let through because it may be partly visible below the last whole
  // one: with current 10 and page 5, rows 10 to 15 are painted.
  if (row < rows.current || row > rows.current + rows.page) return;
  const ZoneRect cell = CellWindowRect(row, columns.current);
  paint_pending = true;
  AddRegion({cell.top, columns.view.left, cell.bottom, columns.view.right});
}

void ETable::InvalidateDataArea() {
  paint_pending = true;
  AddRegion(data_area);
}

void ETable::InvalidateSelectedCells() {
  const std::int64_t n_rows = RowCount(), n_columns = ColumnCount();
  const std::int64_t last_row = std::min(n_rows - 1, rows.current + rows.page);
  // Goes one column past the last fitting one, for the column cut off at the right edge.
  const std::int64_t last_column = std::min(n_columns - 1, LastFittingColumn(columns.current) + 1);
  for (std::int64_t r = rows.current; r <= last_row; ++r)
    for (std::int64_t c = columns.current; c <= last_column; ++c)
      if (CellChangeState(r, c) != 0) InvalidateCell(r, c);
}

void ETable::ValidateArea(const ZoneRect&) { paint_pending = false; }

void ETable::InvalidateTextLine() { InvalidateZoneRect({2, 2, line_height + 2, 302}); }

// --- Focus box.

bool ETable::FocusBoxRect(ZoneRect& box) const {
  if (IsEmpty() || !laid_out) return false;
  const ZoneRect cell = CellWindowRect(rows.focus, columns.focus);
  if (!CellVisible(cell)) return false;
  box = cell;
  AdjustFocusRect(box);
  return true;
}

bool ETable::DropBoxRect(ZonePoint point, ZoneRect& box) const {
  TableCell cell;
  if (IsEmpty() || !(selection_ && selection_->Dragging()) || !HitTest(point, cell)) return false;
  box = CellWindowRect(cell.row, cell.column);
  AdjustFocusRect(box);
  return true;
}

bool ETable::OldBoxRect(ZoneRect& box) const {
  box = last_box;
  return !last_box.Empty();
}

// --- Keys.

bool ETable::OnKey(int message, int key, bool) { return HandleKey(key, message == 0x100); }

bool ETable::KeyHook(int code, int) { return selection_ && selection_->KeyHook(code); }

void ETable::BeforeMove(int, int) {
  if (selection_) selection_->BeforeMove();
}

void ETable::AfterMove(int, int) {
  if (selection_) selection_->AfterMove(key_state & selection::kShiftFlag, key_state & selection::kCtrlFlag);
}

// Returns true for a navigation key even if the cursor did not move. The hooks run before the
// empty-table test, so they see keys in a table without cells too.
bool ETable::HandleKey(int key, bool is_virtual) {
  if (!is_virtual) return false;
  const int code = display::NavigationCode(key);
  if (code == 0) return false;
  if (KeyHook(code, key)) return true;
  if (code == display::kNavEscape && EscapeHook()) return true;
  // A table without cells has no cursor to move.
  if (IsEmpty()) return true;
  const TableCell at = Cursor();
  const std::int64_t last_row = RowCount() - 1, last_column = ColumnCount() - 1;
  TableCell to = at;
  switch (code) {
    case display::kNavUp: --to.row; break;
    case display::kNavDown: ++to.row; break;
    case display::kNavLeft: --to.column; break;
    case display::kNavRight: ++to.column; break;
    case display::kNavPageUp: to.row -= rows.page; break;
    case display::kNavPageDown: to.row += rows.page; break;
    // Home and End run along the row when enter_direction is 2, otherwise along the column.
    case display::kNavHome: (enter_direction == 2 ? to.column : to.row) = 0; break;
    case display::kNavEnd: enter_direction == 2 ? to.column = last_column : to.row = last_row; break;
    case display::kNavEnter:
      if (enter_direction == 1) ++to.row;
      if (enter_direction == 2) ++to.column;
      break;
    default: break;
  }
  // Steps may overshoot: page up from row 3 with a page of 10 gives -7, which becomes 0.
  to.row = std::clamp<std::int64_t>(to.row, 0, last_row);
  to.column = std::clamp<std::int64_t>(to.column, 0, last_column);
  if (CanMoveTo(to.row, to.column)) {
    // BeforeMove and AfterMove run even when the clamp left the target on the cursor's own cell.
    BeforeMove(key, 0);
    MoveCursorTo(to.row, to.column, 0);
    AfterMove(key, 0);
  }
  return true;
}

// --- Cursor moves.

bool ETable::DiffersFromCursor(std::int64_t row, std::int64_t column, int) {
  return row != rows.focus || column != columns.focus;
}

void ETable::MoveCursorTo(std::int64_t row, std::int64_t column, int flag) {
  if (IsEmpty()) return;
  row = std::clamp<std::int64_t>(row, 0, RowCount() - 1);
  column = std::clamp<std::int64_t>(column, 0, ColumnCount() - 1);
  if (!DiffersFromCursor(row, column, flag)) return;
  const TableCell previous = Cursor();
  rows.previous_focus = previous.row;
  columns.previous_focus = previous.column;
  // The focus is set before scrolling, because ScrollCursorIntoView works from rows.focus and
  // columns.focus and gets the old cell as arguments.
  rows.focus = row;
  columns.focus = column;
  MarkMoved();
  BeginRegion();
  ScrollCursorIntoView(previous.row, previous.column);
  EndRegion();
}

bool ETable::ScrollColumnIntoView(std::int64_t previous) {
  const std::int64_t column = columns.focus, moved = column - previous;
  std::int64_t target = column;
  if (ColumnShown(previous)) {
    if (moved == 1) {
      // Puts the new column at the right edge rather than first: with widths 50, 60 and 70 and a
      // view of 130, column 2 shares the view with column 1, so column 1 becomes the first.
      target = FirstFittingColumnBefore(column);
    } else if (moved > 1 && moved <= columns.PageDownStep(columns.current)) {
      columns.PageDown();
      if (ColumnShown(column)) return true;
    } else if (moved < -1 && -moved <= columns.PageUpStep(columns.current)) {
      columns.PageUp();
      if (ColumnShown(column)) return true;
    }
  }
  // Reached by single steps, by long jumps and when paging missed; except after a step right, the
  // focused column itself is the target.
  columns.ScrollTo(target);
  return true;
}

bool ETable::ScrollRowIntoView(std::int64_t previous) {
  const std::int64_t row = rows.focus, moved = row - previous;
  // Line and page steps make sense only from a cursor that was on screen; the row is checked again
  // afterwards because such a step may not reach it.
  if (RowShown(previous)) {
    if (moved == 1) rows.LineDown();
    else if (moved == -1) rows.LineUp();
    else if (moved > 1 && moved <= rows.page) rows.PageDown();
    else if (moved < -1 && -moved <= rows.page) rows.PageUp();
    if (RowShown(row)) return true;
  }
  // Far away: the row comes to the top, or as near as the end of the table allows.
  rows.ScrollTo(row);
  return true;
}

void ETable::ScrollCursorIntoView(std::int64_t previous_row, std::int64_t previous_column) {
  const ZoneRect cell = CellWindowRect(rows.focus, columns.focus);
  if (CellFullyVisible(cell)) return;
  const bool row_shown = RowShown(rows.focus), column_shown = ColumnShown(columns.focus);
  if (row_shown && !column_shown) {
    ScrollColumnIntoView(previous_column);
  } else if (!row_shown && column_shown) {
    ScrollRowIntoView(previous_row);
  } else if (!row_shown && !column_shown) {
    // Both off screen: each position set at once, the views painted again.
    rows.current = std::clamp(rows.focus, rows.first, std::max(rows.first, rows.last_scroll));
    columns.current = std::clamp(columns.focus, columns.first, std::max(columns.first, columns.last_scroll));
    rows.UpdateScrollBar();
    columns.UpdateScrollBar();
    paint_pending = true;
    AddRegion(columns.view);
    AddRegion(rows.view);
  }
}

// --- Mouse.

void ETable::MoveOutside(ZonePoint point, int) {
  const bool left = point.x < columns.view.left, right = point.x >= columns.view.right;
  const bool above = point.y < rows.view.top, below = point.y >= rows.view.bottom;
  if ((left || right) == (above || below)) return;  // outside in one direction only
  TableCell to = Cursor();
  // Moves one cell per event and only while the view can still scroll that way, so a drag held
  // outside walks the cursor until the scroll range ends.
  if (left && columns.current > columns.first) --to.column;
  if (right && columns.current < columns.last_scroll) ++to.column;
  if (above && rows.current > rows.first) --to.row;
  if (below && rows.current < rows.last_scroll) ++to.row;
  if (to != Cursor() && CanMoveTo(to.row, to.column)) MoveCursorTo(to.row, to.column, 0);
}

bool ETable::OnMouse(int event, int keys, ZonePoint point) {
  if (MouseHook(event, keys, point)) return false;
  if (selection_) selection_->EnsureAnchor();
  if (selection_ && selection_->TrackMouse(event, point)) return false;
  // Kept before any move, so that later tests can tell whether this event changed the cell.
  const TableCell before = Cursor();
  const bool inside = point.x >= columns.view.left && point.x < columns.view.right && point.y >= rows.view.top &&
                      point.y < rows.view.bottom;
  if (event == display::kMouseMove && (keys & display::kLeftButtonKey) && !inside && !IsEmpty()) MoveOutside(point, keys);
  // A release is handled before the hit test, so it does not move the cursor.
  if (event == display::kMouseUp) {
    if (selection_) selection_->ButtonUp(point, keys);
    return true;
  }
  TableCell hit;
  const bool hits = !IsEmpty() && HitTest(point, hit);
  if (hits && CanMoveTo(hit.row, hit.column)) MoveCursorTo(hit.row, hit.column, 0);
  if (event == display::kMouseDouble) {
    if (!inside || !selection_ || !selection_->DoubleClickAccepts()) return false;
    // Only a double click on the cell that already held the cursor sets this state; one that moved
    // the cursor does not.
    if (hits && hit == before) mouse_state = 2;
    return true;
  }
  // Mouse moves reach the selection below only when a held button has brought the cursor to
  // another cell.
  if (event == display::kMouseMove && (!(keys & display::kLeftButtonKey) || Cursor() == before)) return true;
  if (!hits && Cursor() == before) return true;  // a click beside the cells selects nothing
  if (selection_ && !selection_->Dragging()) {
    // Dragging with the button held extends from the anchor.
    selection_->Click(point, event == display::kMouseMove ? keys | selection::kShiftFlag : keys);
  }
  return true;
}

}  // namespace quob::framework::table

// Layout by whole items, keys and clicks by the option bits, and painting of only the
// lines inside the update rectangle.
#include "framework/lists/scroll_list.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace quob::framework::lists {

using display::ZonePoint;
using display::ZoneRect;

namespace {
// The edges are half-open: a band ending at 20 and one starting at 20 do not meet, so a
// neighbouring line is not drawn needlessly.
bool Meets(const ZoneRect& a, const ZoneRect& b) {
  return a.top < b.bottom && b.top < a.bottom && a.left < b.right && b.left < a.right;
}
}  // namespace

void ListScroll::ScrollTo(std::int64_t position) {
  // The inner max keeps the upper bound from falling below first when there is nothing to scroll;
  // std::clamp is undefined for reversed bounds.
  const std::int64_t to = std::clamp(position, first, std::max(first, last_scroll));
  if (to == current) return;
  SetPosition(to);
  UpdateScrollBar();
  list_.InvalidateView();
  if (box != nullptr) box->MarkMoved();
}

EScrollList::EScrollList(int options) : options_(options) {
  SetOptions(options);
  vertical.line = 1;
  vertical.box = this;
  vertical.Init(0, 0);
  // An extent of -1 is what UpdateScrollRange sets for no lines. LineCount is overridden by
  // derived classes and cannot be asked for their count during this constructor.
  vertical.SetExtent(-1);
}

// The width of count such characters plus one margin, which DrawLineText splits between the two
// sides of the column.
int EScrollList::TabColumnWidth(char character, int count) { return margin + display.TextWidth(count, character); }

void EScrollList::MeasureFont() {
  const display::FontMetrics metrics = display.GetFontMetrics();
  if (metrics.line_height <= 0) return;  // no surface to measure on: the last measurement stays
  line_height = metrics.line_height;
  // Set before the tab stops are recomputed, because TabColumnWidth adds the margin to each
  // column.
  margin = metrics.char_width;
  tab_stops.RecomputeTabStops([this](char c, int n) { return TabColumnWidth(c, n); });
}

// The order matters: the font gives the line height, that gives the page, the page and line count
// give the scroll range, and only then can the position be brought back inside it.
void EScrollList::Layout(const ZoneRect& window) {
  if (line_height == 0) MeasureFont();
  window_rect = window;
  view = window;
  // A header taller than the window leaves an empty view, not one with its top below its bottom.
  view.top = std::min(window.bottom, window.top + HeaderHeight());
  const int unit = ScrollUnit();
  // Counts whole items only: a view 100 high with items of 16 has a page of 6, though PaintLines
  // also draws the part of a seventh.
  vertical.page = unit > 0 ? std::max(0, view.Height() / unit) : 0;
  UpdateScrollRange();
  vertical.ScrollTo(vertical.current);  // back inside the new range
}

void EScrollList::UpdateScrollRange() {
  vertical.SetExtent(LineCount() - 1);  // recomputes the last position and sets the bar
}

void EScrollList::ScrollTo(std::int64_t line, int mode) {
  vertical.MoveFocus(line, mode);
  // Without kClicksSelect the selection follows the focus, so keys, clicks and typed navigation
  // all select simply by coming through here.
  if (!Has(kClicksSelect)) SelectSingle(true, Has(kClickKeeps));
}

// Starts at the window's top instead of the view's, so the header is repainted too.
void EScrollList::InvalidateView() { InvalidateZoneRect({window_rect.top, view.left, view.bottom, view.right}); }

ZoneRect EScrollList::ItemRect(std::int64_t line) const {
  const std::int64_t top = view.top + (line - vertical.current) * ScrollUnit();
  const auto clip = [](std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); };
  return {clip(top), view.left, clip(top + ScrollUnit()), view.right};
}

// Cut to the view, so a line scrolled partly out does not invalidate the header above it.
void EScrollList::InvalidateLine(std::int64_t line) {
  ZoneRect band = ItemRect(line);
  band.top = std::max(band.top, view.top);
  band.bottom = std::min(band.bottom, view.bottom);
  InvalidateZoneRect(band);
}

// With items of 16, a point 33 below the view's top is two lines after the first shown, and a
// point 1 above it is one line before. The result is not limited to existing lines; it can be
// negative or past the last.
std::int64_t EScrollList::LineFromPoint(ZonePoint point) const {
  const int unit = std::max(1, ScrollUnit());
  const int dy = point.y - view.top;
  // Floor division, so a point above the view names the line above the first shown.
  const std::int64_t rows = dy >= 0 ? dy / unit : -((-dy + unit - 1) / unit);
  return vertical.current + rows;
}

// Only a wholly visible focus line has a box; one cut off at the bottom of the view, or scrolled
// out, has none.
bool EScrollList::FocusBoxRect(ZoneRect& rect) const {
  if (LineCount() <= 0 || ScrollUnit() <= 0) return false;
  const ZoneRect band = ItemRect(vertical.focus);
  if (band.top < view.top || band.bottom > view.bottom) return false;
  rect = band;
  return true;
}

bool EScrollList::OldBoxRect(ZoneRect& rect) const {
  if (last_box.Empty()) return false;
  rect = last_box;
  return true;
}

// Typed navigation is tried first, then the option bits for Escape and Space, then movement. The
// answer is true when the key was used; an Enter without kAcceptOnEnter answers false, which
// leaves it to the dialog's OK button.
bool EScrollList::OnKey(int message, int key, bool /*is_key_down*/) {
  const bool is_virtual = message == 0x100;
  switch (ClassifyKey(key, is_virtual)) {
    case 0:
      ScrollTo(NavigationTarget(), 1);
      return true;
    case 1:
      ResetNavigation();
      return false;
    default: break;
  }
  const int code = is_virtual ? display::NavigationCode(key) : 0;
  // Tested before the clearing below, so with both option bits set Escape goes to the owner and
  // the selection stays.
  if (code == display::kNavEscape && Has(kEscapeToOwner)) return false;
  if (Has(kClicksSelect)) {
    if (code == display::kNavSpace) {
      SelectSingle(false, false);
      return true;
    }
    if (code == display::kNavEscape) {
      BeginChange();
      SelectAllCells(0);
      EndChange();
      // Dropping the anchor makes the next movement key start a new range at the line it leaves.
      anchor_state = selection::kNoAnchor;
      return true;
    }
  }
  // Taken before the focus moves, so a Shift selection starts at the line the user came from.
  if (anchor_state == selection::kNoAnchor) anchor = GetCurrentCell();
  const std::int64_t before = vertical.focus;
  const std::int64_t last = LineCount() - 1;
  bool movement = true;
  switch (code) {
    case display::kNavUp: ScrollTo(vertical.focus - 1, 2); break;
    case display::kNavDown: ScrollTo(vertical.focus + 1, 2); break;
    // The step is measured from the first line shown, not from the focus.
    case display::kNavPageUp: ScrollTo(vertical.focus - vertical.PageStepBack(vertical.current), 2); break;
    case display::kNavPageDown: ScrollTo(vertical.focus + vertical.PageStepForward(vertical.current), 2); break;
    case display::kNavHome: ScrollTo(0, 0); break;
    case display::kNavEnd: ScrollTo(std::max<std::int64_t>(0, last), 1); break;
    // Left and Right move nothing here but still count as movement, so the selection step below
    // runs for the current line.
    case display::kNavLeft:
    case display::kNavRight: break;
    default: movement = false; break;
  }
  if (movement && last >= 0)
    ClickSelect((key_modifiers & selection::kShiftFlag) != 0, (key_modifiers & selection::kCtrlFlag) != 0);
  // 2 means accepted, which Accepted() and ELineDocument look for; Enter without the accept bit
  // gives 1 and other keys reaching this point give 0.
  mouse_state = code == display::kNavEnter ? (Has(kAcceptOnEnter) ? 2 : 1) : 0;
  return vertical.focus != before || mouse_state == 2;
}

bool EScrollList::OnMouse(int phase, int keys, ZonePoint point) {
  ResetNavigation();
  if (anchor_state == selection::kNoAnchor) anchor = GetCurrentCell();
  if (TrackMouse(phase, point)) return false;
  const bool above = point.y < view.top, below = point.y >= view.bottom;
  // Each move event outside the view advances one line. A drag scrolls the view and leaves the
  // focus alone; a plain held button takes the focus along.
  if (phase == display::kMouseMove && (above || below)) {
    if (Dragging() && Has(kDragScrolls))
      vertical.ScrollTo(vertical.current + (above ? -1 : 1));
    else if (!Dragging())
      ScrollTo(vertical.focus + (above ? -1 : 1), 2);  // as Up and Down do
    return true;
  }
  if (phase == display::kMouseUp) {
    OnButtonUp(point, keys);
    return true;
  }
  // Only a double-click on the focus line accepts. On another line it goes on below and is handled
  // like a press there.
  if (phase == display::kMouseDouble) {
    if (!Has(kAcceptOnEnter)) return false;
    if (LineFromPoint(point) == vertical.focus) {
      mouse_state = 2;
      return true;
    }
  }
  if (phase != display::kMouseDown && phase != display::kMouseMove && phase != display::kMouseDouble) return false;
  const std::int64_t line = LineFromPoint(point);
  // Moves within the focus line stop here, so the selection is updated once per line crossed and
  // not for each pixel.
  if (phase == display::kMouseMove && line == vertical.focus) return true;
  if (LineCount() <= 0) return true;
  ScrollTo(line, 3);
  if (Dragging()) return true;
  if (phase == display::kMouseMove) {
    // A held button drawn across lines extends the selection from the anchor.
    if (Has(kClicksSelect)) UpdateSelection(keys | selection::kShiftFlag, Has(kClickKeeps));
    return true;
  }
  // Asked after ScrollTo has moved the focus, so it concerns the line under the pointer, not the
  // one left.
  OnButtonDown(point, keys, IsCellSelected(GetCurrentCell()));
  return true;
}

void EScrollList::SelectAt(ZonePoint, int keys) { UpdateSelection(keys, Has(kClickKeeps)); }

void EScrollList::DeferredSelect(ZonePoint, int keys) { UpdateSelection(keys, Has(kClickKeeps)); }

void EScrollList::OnVScroll(int code, std::int64_t position) { vertical.OnScroll(code, position); }

void EScrollList::Paint() {
  // A layout without a surface could not measure the font; the paint's surface can.
  if (line_height == 0 && display.AcquireDC()) {
    display.ReleaseDC();
    Layout(window_rect);
  }
  if (!update_rect.Empty()) PaintLines(update_rect);
  paint_state = 0;
}

// Once the surface is acquired there must be no early return, because the font and the surface are
// released at the end.
void EScrollList::PaintLines(const ZoneRect& update) {
  if (!display.AcquireDC()) return;
  display.SelectFont();
  const int unit = ScrollUnit();
  char text[kLineBufferSize];
  if (unit > 0) {
    std::int64_t line = vertical.current;
    // Runs to the view's bottom, not for a page, so a partly visible last item is drawn as well.
    // Positions without a line are blanked, which removes what stood there before lines went away.
    for (std::int32_t top = view.top; top < view.bottom; top += unit, ++line) {
      const ZoneRect band{top, view.left, std::min(top + unit, view.bottom), view.right};
      if (!Meets(band, update)) continue;
      bool selected = false;
      text[0] = 0;
      if (GetLine(line, text, selected)) {
        // Bounds the strlen in DrawLineText even if GetLine filled the whole buffer.
        text[kLineBufferSize - 1] = 0;
        // The full item height is passed even where the view cuts the item, so its text is placed
        // as in a whole line.
        DrawLineText(text, {top, view.left, top + unit, view.right}, selected ? kStyleSelected : kStyleNormal);
      } else {
        display.DrawCellText(0, band, band, display::kCellNormal, {}, {});
      }
    }
  }
  const ZoneRect header{window_rect.top, view.left, view.top, view.right};
  if (HeaderHeight() > 0 && Meets(header, update)) {
    text[0] = 0;
    GetHeaderText(text);
    text[kLineBufferSize - 1] = 0;
    DrawLineText(text, header, kStyleHeader);
  }
  display.ReleaseFont();
  display.ReleaseDC();
}

void EScrollList::FillRest(int left, const ZoneRect& line, int style) {
  if (left >= line.right) return;
  const ZoneRect rest{line.top, left, line.bottom, line.right};
  display.DrawCellText(0, rest, rest, style, {}, {});
}

// Tabs end fields and newlines end physical lines; the loop includes the terminating zero so that
// the last field is drawn too. Each field takes the tab stop of its index, and the index starts
// again at 0 after a newline. Text past kDrawnCharacters is dropped.
void EScrollList::DrawLineText(const char* text, const ZoneRect& band, int style) {
  char work[kDrawnCharacters + 1];
  const std::size_t length = std::min<std::size_t>(std::strlen(text), kDrawnCharacters);
  std::memcpy(work, text, length);
  work[length] = 0;
  const int offset = HorizontalOffset();
  const int height = line_height > 0 ? line_height : band.Height();
  ZoneRect line{band.top, band.left, std::min(band.bottom, band.top + height), band.right};
  std::size_t field = 0;
  int done = line.left;  // the right end of what this physical line has drawn
  std::size_t start = 0;
  for (std::size_t i = 0; i <= length; ++i) {
    const char c = work[i];
    if (c != '\t' && c != '\n' && c != 0) continue;
    const std::string_view field_text(work + start, i - start);
    ZoneRect cell = line, clip = line;
    int alignment = 0;
    if (field < tab_stops.Count()) {
      const TabStop& stop = tab_stops.At(field);
      const int column = line.left + static_cast<int>(stop.left);
      const int column_end = column + static_cast<int>(stop.width);
      alignment = stop.alignment;
      clip.left = column;
      clip.right = column_end;
      // Both sides together take exactly one margin: with a margin of 7 the text starts 3 inside
      // the column and ends 4 before its end. The clip keeps the full column, so the background
      // has no gaps.
      cell.left = column + margin / 2;
      cell.right = column_end - (margin + 1) / 2;
      // A stop "from offset" takes the rest of the line when its field is the line's last;
      // a field after it still starts at the stop's end.
      if (alignment == kStopFromOffset) {
        alignment = 0;
        if (c != '\t') {
          cell.right = line.right;
          clip.right = line.right;
        }
      }
      done = clip.right;
    } else {
      // Past the last stop: left-aligned over the rest of the line.
      clip.left = done;
      cell.left = done + margin / 2;
      // With 100 drawn so far, a margin of 8 and a text 40 wide, the text starts at 104 and the
      // next field at 148.
      done = cell.left + display.Width(field_text) + margin / 2;
      clip.right = std::min(line.right, std::max(done, clip.left));
      if (c == '\n' || c == 0) {
        clip.right = line.right;
        done = line.right;
      }
    }
    // Only the drawn rectangles are shifted; done stays unshifted for the next field. FillRest
    // therefore subtracts the offset itself: a line ending at 300 scrolled by 30 is drawn to 270
    // and filled from there.
    cell.left -= offset, cell.right -= offset, clip.left -= offset, clip.right -= offset;
    display.DrawCellText(0, cell, clip, style, {alignment, 0, 0}, field_text);
    ++field;
    start = i + 1;
    if (c == '\n' || c == 0) {
      FillRest(done - offset, line, style);
      if (c == 0) break;
      line.top += height;
      line.bottom += height;
      field = 0;
      done = line.left;
    }
  }
  // An item's further lines that the text leaves empty are filled in the same style.
  if (line.bottom < band.bottom) FillRest(band.left, {line.bottom, band.left, band.bottom, band.right}, style);
}

// Draws nothing itself: it invalidates the shown lines whose LineChangeState is not 0, and the
// next paint redraws them. The extra line covers a partly visible last item: height 100 and items
// of 16 give 7.
void EScrollList::DrawSelection() {
  const int unit = std::max(1, ScrollUnit());
  const std::int64_t visible = view.Height() / unit + 1;
  for (std::int64_t line = vertical.current; line < vertical.current + visible; ++line)
    if (LineChangeState(line) != 0) InvalidateLine(line);
}

}  // namespace quob::framework::lists

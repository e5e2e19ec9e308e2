// Lines read from the owner's items; only selection bits are written.
#include "framework/lists/select_list.h"

#include <algorithm>
#include <cstring>

namespace quob::framework::lists {

void ESelectList::GetLineText(std::uint64_t key, char* buffer) {
  buffer[0] = 0;
  if (key == 0) return;
  const char* text = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(key));
  // At most 255 characters are copied, so the terminator still fits in the 256-byte buffer; a
  // longer text is cut.
  std::size_t n = 0;
  while (n < kLineBufferSize - 1 && text[n] != 0) ++n;
  std::memcpy(buffer, text, n);
  buffer[n] = 0;
}

bool ESelectList::GetLine(std::int64_t line, char* text, bool& selected) {
  // On false, text and selected are left unwritten.
  if (line < 0 || line >= items_->Count()) return false;
  GetLineText(items_->KeyAt(line), text);
  selected = items_->IsSelected(line);
  return true;
}

// Returns the row's new state, so false means either just deselected or out of range.
bool ESelectList::ToggleCell(const selection::Cell& cell) {
  if (cell.row < 0 || cell.row >= items_->Count()) return false;
  const bool now = !items_->IsSelected(cell.row);
  items_->SelectRange(cell.row, cell.row, now ? 1 : 0);
  return now;
}

// The ends may come in either order and are clamped to the items: rows 7 and 2 of 5 items give 2
// to 4. An empty list gives 0 to -1, and nothing is selected.
void ESelectList::SelectCellRange(const selection::Cell& a, const selection::Cell& b, int flag) {
  const std::int64_t last = items_->Count() - 1;
  const std::int64_t from = std::max<std::int64_t>(0, std::min(a.row, b.row));
  const std::int64_t to = std::min(last, std::max(a.row, b.row));
  if (from <= to) items_->SelectRange(from, to, flag);
}

void ESelectList::Reload() {
  UpdateScrollRange();
  const std::int64_t before = vertical.focus;
  vertical.ClampFocus();
  if (vertical.focus != before) MarkMoved();
  has_lines = items_->Count() > 0;
  UpdateFocusBox(false);
  // Only pulls the position back: with first 0, last_scroll 2 and current 5 it scrolls to 2.
  vertical.ScrollTo(std::min(vertical.current, std::max(vertical.first, vertical.last_scroll)));
  InvalidateView();
}

}  // namespace quob::framework::lists

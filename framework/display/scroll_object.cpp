// Positions in closed form: the last scroll position, the snap to the line grid in the
// views, and the margins of focus moves.
#include "framework/display/scroll_object.h"

#include <algorithm>

namespace quob::framework::display {

int NavigationCode(int key) {
  static constexpr std::pair<int, int> table[] = {
      {kKeyEnd, kNavEnd},    {kKeyDown, kNavDown},   {kKeyNext, kNavPageDown},    {kKeyLeft, kNavLeft},
      {kKeyRight, kNavRight}, {kKeyHome, kNavHome},  {kKeyUp, kNavUp},            {kKeyPrior, kNavPageUp},
      {kKeyReturn, kNavEnter}, {kKeyEscape, kNavEscape}, {kKeySpace, kNavSpace}};
  for (auto [k, code] : table)
    if (k == key) return code;
  // 0 is free to mean no code because the codes start at 1.
  return 0;
}

void EScrollObject::Init(std::int64_t last, std::int64_t first_position) {
  first = first_position;
  current = first_position;
  // last_content stays as it was, so a later SetPageSize or SetExtent replaces this value with one
  // computed from the content.
  last_scroll = last;
  UpdateScrollBar();
}

bool EScrollObject::OnScroll(int code, std::int64_t thumb) {
  const std::int64_t before = current;
  switch (code) {
    case 0: ScrollTo(current - line); break;
    case 1: ScrollTo(current + line); break;
    case 2: PageUp(); break;
    case 3: PageDown(); break;
    case 4:
    case 5: ScrollTo(thumb); break;
    case 6: ScrollTo(first); break;
    case 7: ScrollTo(last_scroll); break;
    default: return false;
  }
  return current != before;
}

void EScrollObject::SetExtent(std::int64_t n) {
  const std::int64_t step = line > 0 ? line : 1;
  last_content = first + step * ((n - first) / step + 1) - 1;
  RecomputeLast();
  UpdateScrollBar();
}

void EScrollObject::SetFirst(std::int64_t position) {
  first = position;
  SetExtent(last_content);
}

void EScrollObject::SetPageSize(std::int64_t size) {
  page = size;
  RecomputeLast();
  UpdateScrollBar();
}

void EScrollObject::RecomputeLast() {
  const std::int64_t step = line > 0 ? line : 1;
  last_scroll = first + step * ((step + last_content - PageStepBack(last_content + 1) - first) / step);
}

void EScrollObject::SetLast(std::int64_t position) {
  last_scroll = position;
  UpdateScrollBar();
}

void EScrollObject::UpdateScrollBar() {
  if (bar_window == nullptr) return;
  ScrollBarInfo info;  // a content that fits shows a disabled bar, 0 to 0
  if (first < last_scroll) info = {true, first, last_content, page, current};
  bar_window->SetScrollBar(bar, info);
}

void EScrollObject::AttachBar(EViewSurface* window, int which) {
  if (window == nullptr) return;
  bar_window = window;
  bar = which;
}

void EFocusObject::Init(std::int64_t last, std::int64_t first_position) {
  EScrollObject::Init(last, first_position);
  focus = first_position;
  previous_focus = first_position;
}

// The inner max keeps the upper limit from falling below first when there is no content;
// std::clamp is undefined for such a range.
void EFocusObject::ClampFocus() { focus = std::clamp(focus, first, std::max(first, last_content)); }

std::int64_t EFocusObject::Margin(int kind) {
  if (kind == 2) {
    // Kind 2 keeps the row the focus had on the page; if that row was outside the page, a margin
    // of 1 is used.
    const std::int64_t margin = previous_focus - current;
    return margin >= 0 && margin < PageStepForward(current) ? margin : 1;
  }
  return kind == 1 ? 1 : 0;
}

void EFocusObject::EnsureFocusVisible(int kind) {
  if (kind == 3) return;
  const std::int64_t margin = Margin(kind);
  if (focus >= current && focus < current + PageStepForward(current)) return;
  // With current 10, page 5 and focus going from 14 to 15, the margin is 4 and top becomes 11, so
  // the focus stays on the bottom row.
  const std::int64_t top = std::min(last_scroll, std::max(first, focus - margin));
  // Page steps can differ by position, so if the page from top would not reach the focus, the
  // focus itself becomes the top.
  ScrollTo(focus < top + PageStepForward(top) ? top : focus);
}

void EFocusObject::MoveFocus(std::int64_t target, int kind) {
  // Saved before the focus changes, because Margin needs the old row and the last line needs to
  // know whether the focus really moved.
  previous_focus = focus;
  focus = std::clamp(target, first, std::max(first, last_content));
  if (kind != 3) EnsureFocusVisible(kind);
  if (focus != previous_focus && box != nullptr) box->MarkMoved();
}

bool EFocusObject::OnNavigationKey(int key, bool is_key_down) {
  if (!is_key_down) return false;
  switch (NavigationCode(key)) {
    case kNavUp: MoveFocus(focus - 1, 2); return true;
    case kNavDown: MoveFocus(focus + 1, 2); return true;
    case kNavPageUp: MoveFocus(focus - PageStepBack(current), 2); return true;
    case kNavPageDown: MoveFocus(focus + PageStepForward(current), 2); return true;
    // Home and End aim one past the edge and rely on MoveFocus to clamp. A handled key returns
    // true even if the focus stays put; Enter, Escape and Space return false.
    case kNavHome: MoveFocus(first - 1, 0); return true;
    case kNavEnd: MoveFocus(last_content + 1, 1); return true;
    case kNavLeft:
    case kNavRight: return true;
    default: return false;
  }
}

}  // namespace quob::framework::display

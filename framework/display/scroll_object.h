// The scrolling state of one direction and the focus line within it.
#pragma once
#include <cstdint>

#include "framework/display/focus_box_handler.h"
#include "framework/display/view_surface.h"

namespace quob::framework::display {

//! Navigation codes of keys.
inline constexpr int kNavUp = 1, kNavDown = 2, kNavLeft = 3, kNavRight = 4, kNavPageUp = 5,
                     kNavPageDown = 6, kNavHome = 7, kNavEnd = 8, kNavEnter = 11, kNavEscape = 12,
                     kNavSpace = 13;
//! Keys of the navigation table (the system's virtual key codes).
inline constexpr int kKeyPrior = 0x21, kKeyNext = 0x22, kKeyEnd = 0x23, kKeyHome = 0x24, kKeyLeft = 0x25,
                     kKeyUp = 0x26, kKeyRight = 0x27, kKeyDown = 0x28, kKeyReturn = 0x0D, kKeyEscape = 0x1B,
                     kKeySpace = 0x20;
//! The navigation code of a key; 0 when the key has none.
int NavigationCode(int key);

//! Positions of one scroll direction and its bar.
class EScrollObject {
 public:
  virtual ~EScrollObject() = default;
  virtual void Init(std::int64_t last_scroll, std::int64_t first);
  virtual std::int64_t PageStepBack(std::int64_t) { return page; }
  virtual std::int64_t PageStepForward(std::int64_t) { return page; }
  virtual void SetPosition(std::int64_t position) { current = position; }
  virtual void ScrollTo(std::int64_t position) { SetPosition(position); }
  //! A scroll-bar code; true when the current position changed.
  virtual bool OnScroll(int code, std::int64_t thumb);

  void PageUp() { ScrollTo(current - PageStepBack(current)); }
  void PageDown() { ScrollTo(current + PageStepForward(current)); }
  void LineUp() { ScrollTo(current - line); }
  void LineDown() { ScrollTo(current + line); }
  void ToTop() { ScrollTo(first); }
  void ToBottom() { ScrollTo(last_scroll); }
  void SetExtent(std::int64_t n);  //!< n raised to the end of its line is the last content
  void SetFirst(std::int64_t position);
  void SetPageSize(std::int64_t size);
  void RecomputeLast();  //!< the first position at which the last page shows the last line
  void SetLast(std::int64_t position);
  void UpdateScrollBar();
  void AttachBar(EViewSurface* window, int which);

  std::int64_t first = 0;
  std::int64_t last_scroll = 0;
  std::int64_t last_content = 0;
  std::int64_t current = 0;
  std::int64_t line = 1;
  std::int64_t page = 0;
  EViewSurface* bar_window = nullptr;
  int bar = kVerticalBar;
};

//! A scroll direction with a focus line (the cursor).
class EFocusObject : public EScrollObject {
 public:
  void Init(std::int64_t last_scroll, std::int64_t first) override;
  //! Moves the focus; kind 0 no margin, 1 a margin of one, 2 keeps the row, 3 never scrolls.
  void MoveFocus(std::int64_t target, int kind);
  void EnsureFocusVisible(int kind);
  bool OnNavigationKey(int key, bool is_key_down);
  void FocusLineUp() { MoveFocus(focus - 1, 2); }
  void FocusLineDown() { MoveFocus(focus + 1, 2); }
  void FocusPageUp() { MoveFocus(focus - PageStepBack(current), 2); }
  void FocusPageDown() { MoveFocus(focus + PageStepForward(current), 2); }
  void FocusHome() { MoveFocus(first - 1, 0); }
  void FocusEnd() { MoveFocus(last_content + 1, 1); }
  void FocusTo(std::int64_t position) { MoveFocus(position, 1); }
  void ClampFocus();

  std::int64_t focus = 0;
  std::int64_t previous_focus = 0;
  bool focus_flag = false;
  EFocusBoxHandler* box = nullptr;  //!< the window's focus box, marked moved by focus moves

 private:
  std::int64_t Margin(int kind);
};

}  // namespace quob::framework::display

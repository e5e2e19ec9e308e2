// Where the keyboard focus box is and what changed about it since it was last drawn.
#pragma once
#include <cstdint>

#include "framework/display/zone_rect.h"

namespace quob::framework::display {

//! Change states of the focus box.
inline constexpr int kBoxUnchanged = 0;
inline constexpr int kBoxShown = 1;
inline constexpr int kBoxMoved = 2;
inline constexpr int kBoxHidden = -1;

//! The focus box of a view.
class EFocusBoxHandler {
 public:
  virtual ~EFocusBoxHandler() = default;
  virtual bool FocusBoxRect(ZoneRect&) const { return false; }  //!< the box now; false: none
  virtual bool OldBoxRect(ZoneRect&) const { return false; }    //!< the box to clear after a move

  void ShowBox();  //!< when hidden and a box exists: shown, state 1
  void HideBox();  //!< when shown: hidden, state -1
  void SetKind(int kind);  //!< a new kind marks the box changed
  void MarkMoved() { change = kBoxMoved; }

  int shown = 0;
  int kind = 0;
  int change = kBoxUnchanged;
  ZoneRect last_box;
};

}  // namespace quob::framework::display

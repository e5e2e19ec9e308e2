// The shape of the mouse cursor over document windows, shown through a hook that the
// desktop fills (an override cursor) and a run without a display leaves empty.
#pragma once
#include <functional>

namespace quob::framework {

//! The arrow, the wait cursor and the two drag cursors "NoDrops" and "DropFiles".
enum class CursorShape { kArrow, kWait, kNoDrops, kDropFiles };

//! Installs the function that shows a cursor shape (empty: shapes are not shown).
void SetCursorHook(std::function<void(CursorShape)> hook);
//! Shows the shape through the hook.
void ShowCursorShape(CursorShape shape);

}  // namespace quob::framework

// The stack of page levels a recorder holds while a page of panes is recorded.
#pragma once

namespace quob::graphics {

class GraphRecorder;

inline constexpr int kPaneLevelLimit = 4;  //!< levels a recorder holds

//! True when the recorder has room for one more level.
bool HasRoomForPaneLevel(GraphRecorder& r);

//! Pushes a level of columns x rows (each at least 1) at its first pane; error 4800 when the
//! stack is full, before anything changes.
void PushPaneLevel(GraphRecorder& r, int columns, int rows, bool equal_scales, int fill_order);

//! Drops the current level; false when there is none.
bool PopPaneLevel(GraphRecorder& r);

}  // namespace quob::graphics

// Opening the focus line refreshes every document, as a command does.
#include "framework/lists/line_document.h"

#include "framework/application.h"

namespace quob::framework::lists {

void ELineDocument::OpenFocusLine() {
  mouse_state = 0;  // one activation opens the item once
  OpenItem(static_cast<long>(CurrentLine()));
  if (EApplication* app = EApplication::Current()) app->UpdateAll();
}

bool ELineDocument::OnKey(int message, int key, bool is_key_down) {
  EScrollList::OnKey(message, key, is_key_down);
  if (mouse_state == 2) OpenFocusLine();
  return true;
}

bool ELineDocument::OnMouse(int phase, int keys, display::ZonePoint point) {
  if (phase == display::kMouseDown) mouse_state = 0;
  if (!EScrollList::OnMouse(phase, keys, point)) return false;
  if (mouse_state == 2) OpenFocusLine();
  return true;
}

void ELineDocument::OnReady() {
  MeasureFont();
  vertical.SetExtent(LineCount() - 1);
  EScrollList::OnReady();
}

void ELineDocument::ResetLines(std::int64_t last, std::int64_t first) {
  vertical.EScrollObject::Init(last, first);  // the focus line stays, to be clamped below
  if (!IsReady()) return;
  Layout(GetClientRect());
  vertical.ClampFocus();
  if ((flags & display::kZoneShown) && relayout_depth == 0) InvalidateAll();
}

void ELineDocument::OnActivated() {
  ShowBox();
  UpdateFocusBox(false);
}

void ELineDocument::OnDeactivated(EDocument*) {
  HideBox();
  UpdateFocusBox(false);
}

}  // namespace quob::framework::lists

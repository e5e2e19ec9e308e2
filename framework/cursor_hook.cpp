// The process-wide cursor hook (set and used on the user-interface thread).
#include "framework/cursor_hook.h"

#include <utility>

namespace quob::framework {

namespace {
std::function<void(CursorShape)>& Hook() {
  static std::function<void(CursorShape)> hook;
  return hook;
}
}  // namespace

void SetCursorHook(std::function<void(CursorShape)> hook) { Hook() = std::move(hook); }

void ShowCursorShape(CursorShape shape) {
  if (Hook()) Hook()(shape);
}

}  // namespace quob::framework

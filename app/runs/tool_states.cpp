/*
 * Chooses a tool button's tip from its alternate flag: code 9 turns from "Execute Instructions" to
 * "Stop".
 */
#include "app/runs/tool_states.h"

namespace quob::app::runs {

const char* ToolStates::Tip(int code) const {
  // The state is read before the code is compared, so even a code without a tip must lie within 0
  // to 16.
  const bool alternate = (*this)[code].alternate;
  if (code == kRunStopButton) return alternate ? "Stop" : "Execute Instructions";
  if (code == kReadyModeButton) return alternate ? "Switch to Ready Mode" : "Switch to Local Edit Mode";
  return "";
}

}  // namespace quob::app::runs

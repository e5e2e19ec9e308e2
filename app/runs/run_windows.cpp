/*
 * Keeps one process-wide RunWindows, created on first use, and answers from it whether a window
 * still exists and whether a run is unfinished.
 */
#include "app/runs/run_windows.h"

#include <algorithm>

#include "app/runs/quob_text_document.h"
#include "runtime/units/window_device.h"

namespace quob::app::runs {

RunWindows& GetRunWindows() {
  static RunWindows windows;
  return windows;
}

bool IsAlive(const void* window) {
  const std::vector<QUOBTextDocument*>& alive = GetRunWindows().alive;
  // Only addresses are compared; the window itself is not touched. Null gives false.
  return window != nullptr && std::find(alive.begin(), alive.end(), window) != alive.end();
}

bool RunPending() {
  const runtime::QUOBApplRunState& run = runtime::GetRunState();
  // Any one is enough: busy holds until EndRun clears it, even with no line left.
  return run.run_pending.load() || run.line_in_progress || GetRunWindows().busy;
}

void RefreshAllToolStates() {
  for (QUOBTextDocument* window : GetRunWindows().alive) window->UpdateToolStates();
}

void ResetRunWindows() {
  RunWindows& w = GetRunWindows();
  w.input_window = w.output_window = w.active_text_window = w.run_output_window = w.read_window = nullptr;
  w.reactivate_after_run = nullptr;
  w.side_by_side = true;
  w.busy = false;
  w.beeps = 0;
}

}  // namespace quob::app::runs

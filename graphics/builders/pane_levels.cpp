// Page levels live in the recorder: up to four, the current one by index (-1 for none).
#include "graphics/builders/pane_levels.h"

#include <algorithm>

#include "graphics/graph_recorder.h"
#include "runtime/errors/error_report.h"

namespace quob::graphics {

bool HasRoomForPaneLevel(GraphRecorder& r) { return r.CurrentLevel() + 1 < kPaneLevelLimit; }

void PushPaneLevel(GraphRecorder& r, int columns, int rows, bool equal_scales, int fill_order) {
  if (!HasRoomForPaneLevel(r)) runtime::ReportError(4800, static_cast<long>(kPaneLevelLimit));
  PaneLevel& level = r.PaneLevels()[static_cast<std::size_t>(++r.CurrentLevel())];
  level.columns = std::max(columns, 1);
  level.rows = std::max(rows, 1);
  level.column = level.row = 1;
  level.equal_scales = equal_scales;
  level.fill_order = fill_order;
}

bool PopPaneLevel(GraphRecorder& r) {
  if (r.CurrentLevel() < 0) return false;
  --r.CurrentLevel();
  return true;
}

}  // namespace quob::graphics

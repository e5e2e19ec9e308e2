// The process-wide entry range of the graph being recorded.
#include "graphics/graph_recorder.h"

namespace quob::graphics {

GraphEntryRange& GraphRange() {
  static GraphEntryRange range;
  return range;
}

}  // namespace quob::graphics

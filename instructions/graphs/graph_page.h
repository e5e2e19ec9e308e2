// Where a graph instruction records: the next pane of the open page, or a new graph window;
// and the end of a graph when no page level is open.
#pragma once

#include "graphics/graph_windows.h"

namespace quob::graphinstr {

//! The size of a graph in inches: the WID and HEI options, else the graph settings.
struct GraphSize {
  double width = 0, height = 0;
};
GraphSize GraphSizeOptions(int width_option, int height_option);

//! The graph being recorded: its window and that window's recorder.
struct GraphTarget {
  graphics::GraphWindow* window = nullptr;
  graphics::GraphRecorder* recorder = nullptr;
};

//! The target of a new graph: inside a page the page's (closing its previous pane), else a
//! window begun with the title (null numbers it) and size.
GraphTarget BeginGraphRecording(const char* title, GraphSize size);

//! True when the graph is a pane of a page level that asked for equal scales.
bool PaneWantsEqualScales(graphics::GraphRecorder& recorder);

//! Ends the graph through the window service when the recorder has no open page level.
void FinishGraphRecording(const GraphTarget& target);

//! The title of a graph: the first of the texts that is given.
const char* GraphTitle(const char* window, const char* header, const char* footer);

}  // namespace quob::graphinstr

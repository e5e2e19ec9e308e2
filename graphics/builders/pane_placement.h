// The placement of a graph in the next pane of an open page of panes.
#pragma once

#include "graphics/graph_recorder.h"

namespace quob::graphics {

//! ViewportPush and ViewportShrink with the pane's rectangle (the identity outside a page);
//! a column and a row above 0 choose the pane, and the page's position then advances.
void PlacePane(GraphRecorder& recorder, int row, int column);

}  // namespace quob::graphics

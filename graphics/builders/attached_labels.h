// Labels attached to the lines of a family, each where its line has the most room.
#pragma once

#include "graphics/builders/graph_family.h"
#include "graphics/graph_recorder.h"

namespace quob::graphics {

//! A TextPlace per series that has values: above or below the window of entries where the
//! series has the most free room. With debug, every position and the choice are printed.
void PlaceAttachedLabels(GraphRecorder& recorder, const GraphFamily& family, const char* const* labels,
                         bool debug = false);

}  // namespace quob::graphics

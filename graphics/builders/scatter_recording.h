// The recording of a family of scatter pairs.
#pragma once

#include "graphics/builders/graph_family.h"
#include "graphics/graph_recorder.h"

namespace quob::graphics {

//! ScatterBegin, the zero position for bar-like styles, per pair ScatterMapping, a
//! ScatterMap per point present (ScatterMappingsDone for a gap) and ScatterData; ScatterEnd.
void RecordScatterFamily(GraphRecorder& recorder, const GraphFamily& family);

}  // namespace quob::graphics

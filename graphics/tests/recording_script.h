// A fixed recording script (header, axes, time axis, two families, key, highlights) that
// the format tests record in both forms.
#pragma once
#include "graphics/graph_recorder.h"

namespace quob::graphics::testing {

//! Records the script into a recorder that BeginGraph has started.
void RecordScript(GraphRecorder& r);

}  // namespace quob::graphics::testing

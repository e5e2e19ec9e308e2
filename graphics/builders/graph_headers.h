// The standard headers of a graph from the four label texts of the data windows' graphs.
#pragma once
#include <string>

#include "graphics/graph_recorder.h"

namespace quob::graphics {

//! Header, subheader, horizontal label and vertical label (process-wide).
struct GraphLabelTexts {
  std::string header, subheader, hlabel, vlabel;
};
GraphLabelTexts& GraphLabelStrings();

//! Header and Subheader when not empty, HeadersDone, HLabel and VLabels when not empty.
void RecordGraphHeaders(GraphRecorder& recorder);

}  // namespace quob::graphics

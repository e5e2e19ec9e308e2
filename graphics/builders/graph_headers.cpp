// The standard headers.
#include "graphics/builders/graph_headers.h"

namespace quob::graphics {

// Keeps one set of label texts, created on first use and handed out by reference, so that a
// caller's changes appear in the headers recorded afterwards.
GraphLabelTexts& GraphLabelStrings() {
  static GraphLabelTexts texts;
  return texts;
}

void RecordGraphHeaders(GraphRecorder& r) {
  const GraphLabelTexts& t = GraphLabelStrings();
  if (!t.header.empty()) r.Header(t.header.c_str());
  if (!t.subheader.empty()) r.Subheader(t.subheader.c_str());
  r.HeadersDone();
  if (!t.hlabel.empty()) r.HLabel(t.hlabel.c_str());
  if (!t.vlabel.empty()) r.VLabels(t.vlabel.c_str(), nullptr, SCALEPOSITION(1));
}

}  // namespace quob::graphics

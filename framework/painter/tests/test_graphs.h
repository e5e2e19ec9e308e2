// The test graphs of the picture tests: monthly series with a key and a header, bars, a
// fan and a scatter, recorded in the zipped JSON form.
#pragma once
#include <memory>

#include "graphics/graph_recorder.h"
#include "graphics/graph_source.h"
#include "graphics/json_graph.h"

namespace quob::painter::testing {

//! The value of series s (0 or 1) at entry e of the monthly graph (a fraction of the plot).
double MonthlyValue(int s, int e);
void MonthlyWithKey(graphics::GraphRecorder& r);
void Bars(graphics::GraphRecorder& r);
void Fan(graphics::GraphRecorder& r);
void Scatter(graphics::GraphRecorder& r);

//! A graph of 6.5 by 4 inches recorded by the script, as a source.
std::unique_ptr<graphics::GraphSource> Source(graphics::JSONGraph& g, void (*script)(graphics::GraphRecorder&));

}  // namespace quob::painter::testing

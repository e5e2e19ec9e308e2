// The two ways of recording a family of time series: series by series, or entry by entry
// (stacked bars, high-low-close and fans).
#pragma once

#include "graphics/builders/graph_family.h"
#include "graphics/graph_recorder.h"

namespace quob::graphics {

//! The plot position of the value 0 on the vertical mapping: -1 when 0 is outside its range.
double ZeroPosition(const AxisMapping& mapping);

//! FamilyBegin, per series FamilyMapping, its FamilyEntry records and FamilySeriesData, FamilyEnd.
void RecordFamilyBySeries(GraphRecorder& recorder, const GraphFamily& family);

//! Family2Begin, the mappings, per entry the values present (running sums for stacked
//! bars), Family2End.
void RecordFamilyByEntry(GraphRecorder& recorder, const GraphFamily& family);

}  // namespace quob::graphics

// The scale of an axis: its nice ends, its number picture, and the records that begin and
// draw it.
#pragma once

#include "graphics/builders/graph_family.h"
#include "graphics/graph_recorder.h"

namespace quob::graphics {

//! Chooses the nice scale for min..max (both become its ends), the picture, and records
//! VAxisInit for a vertical axis.
void ComputeAxisScale(GraphRecorder& recorder, double* min, double* max, AxisSetup& setup, bool standardize = false);

//! With tick values: min and max widen to them and VAxisInit is recorded; else the nice scale.
void RecordAxisInit(GraphRecorder& recorder, AxisSetup& setup, double* min, double* max, bool standardize);

//! AxisDrawUser with the tick values, else AxisDraw with the nice scale.
void RecordAxisDraw(GraphRecorder& recorder, const AxisSetup& setup);

}  // namespace quob::graphics

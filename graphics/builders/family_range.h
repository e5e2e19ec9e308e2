// The data ranges of a family of series and of a family of scatter pairs.
#pragma once

#include "graphics/builders/graph_family.h"

namespace quob::graphics {

//! The vertical range of a family (stacked sums for the stacked-bar style); 0 to 0 and
//! false when it has no value.
bool FamilyRange(const GraphFamily& family, double* min, double* max);

//! The horizontal and vertical ranges of a scatter family; widen grows the horizontal
//! range by half a point spacing at each end. True only when both sides have values.
bool ScatterRanges(const GraphFamily& family, bool widen, double* xmin, double* xmax, double* ymin, double* ymax);

}  // namespace quob::graphics

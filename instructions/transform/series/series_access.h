// Storage of series over a range, as arrays that start at the range's first entry.
#pragma once
#include <cstdint>
#include <vector>

#include "language/sample.h"

namespace quob::language {
class SERIES;
}

namespace quob::transform {

//! Reserves the series for writing over first..last (errors 506, 514, 505), widens its
//! defined range, and returns its values from entry first on.
double* WritableRange(language::SERIES* series, std::int64_t first, std::int64_t last);

//! Reserves the series for reading ("Using") over first..last and returns its values from
//! entry first on.
double* ReadableRange(language::SERIES* series, std::int64_t first, std::int64_t last);

//! The value array of a series' storage from entry first on (storage must cover it).
double* ValuesFrom(language::SERIES* series, std::int64_t first);

//! Every REAL series of the workspace that has been written to (error 501 without a table).
std::vector<language::SERIES*> WrittenWorkspaceSeries();

//! The sample's inclusion flags from its start on; null when every entry is included.
const std::int16_t* MaskFromStart(const language::ESample& s);

}  // namespace quob::transform

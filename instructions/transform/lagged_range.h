// The range of a filter-like instruction: omitted ends fitted to the input so that every
// lag of the filter stays inside its data, then the usual defaults and checks.
#pragma once
#include <cstdint>

#include "language/sample.h"

namespace quob::language {
class SERIES;
}

namespace quob::transform {

//! start..end (kNotGiven for omitted ends) fitted to the series with the smallest and then
//! the largest lag, SMPL defaults and exclusions, and errors 510, 511 and 513.
language::ESample LaggedRange(std::int64_t start, std::int64_t end, const language::SERIES* series,
                              std::int64_t smallest, std::int64_t largest);

//! The values of series entries first..last (reserved for "Using"), indexed by entry
//! number: element t of the result is entry t (the storage is that of the series).
const double* EntryIndexedInput(language::SERIES* series, std::int64_t first, std::int64_t last);

}  // namespace quob::transform

// The series of a graph card fitted to its range, the graph range over every card, and the
// formulas that count as not given.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "language/sample.h"

namespace quob::language {
class SERIES;
}
namespace quob::transform {
class CompiledFormula;
}

namespace quob::graphinstr {

inline constexpr std::int64_t kEntryNotGiven = -32766;

//! A series with its range; values[k] is entry first + k.
struct GraphSeriesRange {
  language::SERIES* series = nullptr;
  const double* values = nullptr;
  std::int64_t first = 0, last = -1;
  std::string name;  //!< up to 32 characters
};

//! Fits the series to a range whose ends may be omitted and makes its storage cover it
//! (errors 506, 514, 505).
GraphSeriesRange FitGraphSeries(language::SERIES* series, std::int64_t start, std::int64_t end);

//! The union of the series' ranges narrowed by the sample formula (or the SMPL list);
//! errors 513, 511, 510.
language::ESample GraphRangeOf(const std::vector<GraphSeriesRange>& series, const transform::CompiledFormula& smpl);

//! The inclusion flags of the range from its start; null when every entry is kept.
const std::int16_t* MaskFrom(const language::ESample& sample);

//! True for a formula that is the constant 0.
bool IsConstantZero(const transform::CompiledFormula& formula);

}  // namespace quob::graphinstr

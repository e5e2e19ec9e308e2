// The variable lists of SMPL(REG), INQUIRE(REG) and MAKE: a regressor card with lags, or
// the last regression's regressors.
#pragma once
#include <cstdint>
#include <vector>

#include "instructions/transform/series/smpl_instruction.h"

namespace quob::transform {

//! The (series, lag) pairs of the next regressor card ("x x{1 to 3} constant"); expected is
//! the number of card items required (0: any). Errors of the card reader and the list expansion.
std::vector<LaggedSeries> ReadRegressorCard(std::int64_t expected);

//! The last regression: its regressors (then its dependent variable when asked) and its
//! estimation range with its exclusions.
struct LastRegressionVariables {
  std::vector<LaggedSeries> variables;
  language::ESample range;                //!< its mask points into mask
  std::vector<std::int16_t> mask;         //!< inclusion flags from range.start (empty: none)
};

//! The last regression's variables; false when no regression has been run.
bool LastRegression(bool with_dependent, LastRegressionVariables* out);

//! True for the CONSTANT series: 1.0 at every entry, so it never narrows a range.
bool IsConstantVariable(const LaggedSeries& v);

}  // namespace quob::transform

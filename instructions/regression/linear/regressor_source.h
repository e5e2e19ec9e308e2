// Where a regression's regressors come from: the last regression (LASTREG), an EQUATION,
// or a supplementary regressor card; the dependent variable from parameter 1 or that source.
#pragma once
#include <cstdint>
#include <vector>

#include "estimation/least_squares/regressor_list.h"

namespace quob::language {
class SERIES;
}

namespace quob::regression {

struct RegressorSource {
  std::vector<estimation::Pair> pairs;
  language::SERIES* dependent = nullptr;
};

//! Reads the source from the options last (switch), equation and entries (the card's item
//! count). With last, error 1401 when there is no last regression or its kind lacks
//! required_kind; error 506 when no dependent variable is found.
RegressorSource ReadRegressorSource(int last, int equation, int entries, std::int32_t required_kind = 0);

}  // namespace quob::regression

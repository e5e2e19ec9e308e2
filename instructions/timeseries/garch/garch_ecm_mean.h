// The mean of GARCH from a MODEL with error-correction terms: the members in their
// error-correction form, as series of first differences and of the composite regressors.
#pragma once
#include <vector>

namespace quob::language {
class EQUATION;
class MODEL;
class SERIES;
}  // namespace quob::language

namespace quob::timeseries {

struct GarchEcmMean {
  std::vector<language::SERIES*> dependents;  //!< temporary: the first differences, by member
  language::EQUATION* regressors = nullptr;   //!< temporary: one term (a series at lag 0) per regressor
};

//! Lagged differences, plain regressors and the error-correction terms at the previous
//! entry (labels "D_%s{%ld}", "%s{%ld}", "EC%ld{1}"), all members sharing the first one's.
GarchEcmMean ErrorCorrectionMean(language::MODEL* model);

}  // namespace quob::timeseries

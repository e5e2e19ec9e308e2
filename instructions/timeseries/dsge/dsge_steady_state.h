// The steady state of a DSGE model by Newton iterations on its formulas, every lag and
// lead of a variable reading the same value.
#pragma once
#include <cstdint>

#include "instructions/timeseries/dsge/dsge_model.h"

namespace quob::timeseries {

struct SteadyStateOptions {
  std::int64_t iterations = 50;  //!< at most iterations - 1 Newton steps
  double criterion = 1e-5;
  bool logs = false;             //!< steps in logarithms
  bool svd = false;              //!< SVD instead of LU for the Newton step
  bool trace = false;            //!< print the values before each step
};

//! Iterates on x0 (one value per listed variable); sets %CVCRIT and %CONVERGED (missing and
//! 0 when no step is taken) and raises warning 1314 without convergence. Errors 1313, 1316.
void SolveSteadyState(DsgeModel* model, double* x0, const SteadyStateOptions& options);

}  // namespace quob::timeseries

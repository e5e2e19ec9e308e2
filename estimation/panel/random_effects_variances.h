// The variances of the error components of a random-effects panel regression: moment
// estimators on fixed-effects, between or pooled residuals, and maximum likelihood.
#pragma once
#include <cstdint>
#include <vector>

#include "estimation/panel/panel_regression.h"

namespace quob::estimation {

//! Variance-component methods, in the order of the VCOMP choice (from 1).
enum VarianceMethod : int { kVcompWK = 1, kVcompFB, kVcompWH, kVcompSA, kVcompML, kVcompGRE, kVcompWOO, kVcompNER };
//! Degrees-of-freedom corrections, in the order of the CORRECT choice (from 1).
enum VarianceCorrection : int { kCorrectFull = 1, kCorrectDegrees, kCorrectNone };

//! What the estimators read: the panel record with its groupings set up and PanelMeans of
//! the dependent variable done, the sample, the columns (regressors 0..k-1, the dependent
//! at k, then instruments), the effects type and the fixed-effects regression.
struct RandomEffectsInput {
  PanelStats* stats = nullptr;
  const language::ESample* sample = nullptr;
  std::vector<const double*> columns;
  std::int64_t k = 0;
  std::vector<std::int64_t> instruments;  //!< instrument columns (empty: none)
  const double* reference = nullptr;      //!< raw cross products of the columns (pivot scale)
  int effects = 1, method = kVcompWK, correct = kCorrectFull;
  const PanelFit* fixed = nullptr;
  std::int64_t diffuse_steps = 0;  //!< of the fixed-effects filter run
  std::int64_t observations = 0;
};

struct VarianceComponents {
  double sigma2 = 0, indiv = 0, time = 0;
};

//! The name of a method as the report shows it.
const char* VarianceMethodName(int method);

//! The components by the input's method. Errors 4462 (singular moment equations), 4463
//! (idiosyncratic variance not positive) and 4464 (a method the effects leave short of
//! equations); the filter is left reset to nothing in particular.
VarianceComponents RandomEffectsVariances(const RandomEffectsInput& input);

}  // namespace quob::estimation

// GARCH's STARTUP, HADJUST and UADJUST formulas and the targets they can read while the
// likelihood runs: the variance and residual series are written entry by entry.
#pragma once
#include <cstdint>
#include <vector>

#include "estimation/least_squares/estimation_sample.h"
#include "language/series.h"

namespace quob::timeseries {

struct GarchEntryHooks {
  std::vector<std::int64_t> startup, h_adjust, u_adjust;  //!< compiled code (empty: none)
  language::SERIES* hseries = nullptr;
  language::SERIES* resids = nullptr;
  std::vector<language::SERIES*> rse;
  std::int64_t start = 0;                 //!< entry of sample position 0

  //! The hooks of the current instruction's options; null when no formula is given.
  static GarchEntryHooks* FromOptions(GarchEntryHooks& storage, const estimation::ESample& sample, std::int64_t n);
  //! STARTUP, once before an evaluation of the likelihood.
  void Startup();
  //! HSERIES at t takes h (the first variance), then HADJUST runs at t.
  void AfterVariance(std::int64_t t, double h);
  //! RESIDS and the RSE series take u at t (n values), then UADJUST runs at t.
  void AfterResiduals(std::int64_t t, const double* u, std::int64_t n);
};

}  // namespace quob::timeseries

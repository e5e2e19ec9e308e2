// The estimation driver shared by the one-series and multivariate GARCH models: optimiser
// passes, per-entry derivatives of the log likelihood and the covariance of the estimates.
#pragma once
#include <cstdint>
#include <vector>

#include "estimation/optimise/optimizer.h"
#include "estimation/optimise/parmset_binding.h"

namespace quob::timeseries {

//! What the driver needs of a GARCH likelihood.
struct GarchLikelihood {
  virtual ~GarchLikelihood() = default;
  //! Minus the summed log likelihood (the missing value when unusable); per-entry log
  //! likelihoods into out when given.
  virtual double MinusLogLikelihood(const double* theta, double* out) = 0;
  //! Entries of the sample.
  virtual std::int64_t Length() const = 0;
  //! Leading entries left out of the likelihood sum (and its gradient).
  virtual std::int64_t Skipped() const { return 0; }
  //! Per-entry +dl(t)/dtheta by an exact analytic evaluator; false when unusable.
  virtual bool AnalyticScores(const double*, double*, double*) { return false; }
  //! MinusLogLikelihood of `lanes` vectors (vector l at thetas + l stride) in one pass over
  //! the data, bit for bit what the calls one after another in lane order give and leave:
  //! values[l] the value of vector l, outs[l] (when given) its per-entry values and
  //! written[l] how many leading entries were written there (the rest are left as they
  //! were). False, with nothing done, where the model cannot run its vectors side by side.
  virtual bool MinusLogLikelihoods(const double*, std::int64_t, std::int64_t, double* const*, double*,
                                   std::int64_t*) {
    return false;
  }
  //! The forward differences of the first lanes - 1 coordinates: column i (entry by entry)
  //! FiniteOrZero((value of lane i + 1 - value of lane 0) / steps[i]), lane 0 at thetas and
  //! lane i + 1 at thetas + (i + 1) stride, taken as MinusLogLikelihoods' per-entry values
  //! are formed, where every lane runs through the sample. With base (the per-entry values of
  //! the point the differences are taken at, from a pass that ran through), every lane is a
  //! perturbed point: column i from lane i at thetas + i stride and base in place of lane 0.
  //! False where it cannot: the model's stores may then have changed, and are set again by
  //! the next pass.
  virtual bool ForwardDifferenceColumns(const double*, std::int64_t, std::int64_t, const double*, double* const*,
                                        const double*) {
    return false;
  }
};

struct GarchRun {
  GarchLikelihood* model = nullptr;
  estimation::ParmsetBinding binding;
  estimation::Optimizer record;
  std::int64_t k = 0;                   // estimated parameters
  bool analytic = false;                // ANA where the analytic scores are exact
  std::vector<double> base, plus, minus, plus2, minus2;  // per-entry log likelihoods
  std::vector<double> lane_points, lane_values;          // the vectors of a one-pass gradient and their entries
  //! The point and per-entry values of the last one-vector pass without an output of its own
  //! that ran through (a line search's trial): the gradient taken next at the same point
  //! starts from them instead of running that point again.
  std::vector<double> kept_point, kept_values;
  bool kept = false;
  std::vector<double> derivatives;      // k columns of the sample length
  std::vector<double> hessian;          // HES, k x k
  //! Groups of parameters tied by integrated variances: the first is set from the others.
  std::vector<std::vector<std::int64_t>> integrated_groups;
  double* Derivative(std::int64_t i) { return derivatives.data() + i * model->Length(); }
};

//! The likelihood at x with the PARMSET part stored first.
double GarchObjective(GarchRun& run, const double* x, double* out);
//! Per-entry derivatives at the optimiser's x (d_i(t) = +dl(t)/dtheta_i), the gradient and,
//! when asked, the BHHH inverse or the first BFGS matrix.
void GarchDerivatives(GarchRun& run, bool first, bool bhhh, bool initial_steps);
//! One optimiser pass of the METHOD code with its iteration limit.
void GarchRunPass(GarchRun& run, std::int32_t method, std::int64_t limit, double t0, bool trace);
//! After a derivative-based pass: the packed covariance (BHHH outer product inverse or the
//! projected inverse Hessian; sandwiched with ROBUST around middle, or the summed outer
//! products when middle is empty; mapped under integrated variances).
std::vector<double> GarchCovariance(GarchRun& run, bool robust, const std::vector<double>& middle);

}  // namespace quob::timeseries

// The univariate conditional-variance model of GARCH: the parameter layout, the variance
// recursions (GARCH, GJR and E-GARCH forms, integrated variances), the conditional
// densities and the per-entry stores the likelihood fills.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "estimation/least_squares/estimation_sample.h"
#include "instructions/timeseries/garch/garch_driver.h"
#include "instructions/timeseries/garch/garch_entry_hooks.h"
#include "interpreter/machine/builtin_frame.h"
#include "runtime/memory/uninitialized_allocator.h"

namespace quob::numerics {
class KernelTeam;
}

namespace quob::timeseries {

//! DIST choices.
enum GarchDistribution : int { kGarchNormal = 1, kGarchStudent = 2, kGarchGed = 3 };
//! I choices.
enum GarchIntegrated : int { kGarchNotIntegrated = 0, kGarchNoDrift = 1, kGarchDrift = 2 };

//! One series' model: the data over the sample, the layout of the parameter vector and the
//! per-entry stores (entry t of the sample at index t - start).
struct GarchModel final : GarchLikelihood {
  std::int64_t start = 0, end = -1;
  std::int64_t p = 1, q = 1;            //!< GARCH and ARCH lags
  std::int64_t mean_count = 0;          //!< mean coefficients
  bool constants_only = true;           //!< the mean is MEAN's constant (or none)
  std::int64_t shift_count = 0;         //!< variance regressors
  std::vector<double> shifts;           //!< their columns (shift_count of Length())
  std::int64_t v_base = 0;              //!< base of their coefficients
  std::vector<double> columns;          //!< regressor columns (mean_count of Length()) otherwise
  //! Per regressor: 0 a data column, 1 %MVGAVGE (the residual lag entries back), 2 %GARCHV
  //! (the variance lag entries back), 3 a term read as the likelihood runs (the formulas may
  //! change it); empty when every column is data.
  std::vector<int> column_kind;
  std::vector<std::int64_t> column_lag;
  std::vector<estimation::Pair> live;   //!< the terms of kind 3
  GarchEntryHooks* hooks = nullptr;     //!< STARTUP, HADJUST and UADJUST; null: none
  bool asymmetric = false, exponential = false, conditional = false;
  int integrated = kGarchNotIntegrated;
  int distribution = kGarchNormal;
  interp::UserFunctionCode* density = nullptr;  //!< DEN: the user log density of (h, u); null: none
  bool shape_estimated = false;
  double fixed_shape = 0;
  double sign = 0;                      //!< SIG value of the series; 0 when not given
  // Block bases into the parameter vector.
  std::int64_t c_base = 0, a_base = 0, b_base = 0, d_base = 0, shape_base = -1, count = 0;
  std::vector<double> y;                //!< dependent values
  std::vector<double> h, u2, v;         //!< variance (p presample), u^2 and asymmetry (q presample)
  std::vector<double> u;                //!< residuals
  std::vector<double> work;             //!< the constrained parameter copy
  std::vector<double> dh, du2;          //!< analytic stores: dh/dtheta per parameter, du^2/dmu
  std::vector<double> score_factors;    //!< analytic stores: each entry's two factors of the scores
  double presample = 0;                 //!< S
  //! Work arrays of MinusLogLikelihoods: the vectors, their coefficients lane by lane and
  //! the lanes' interleaved stores. The stores are grown without clearing (every cell a pass
  //! reads it writes first), so that a page no pass writes is never touched.
  using LaneStore = std::vector<double, runtime::UninitializedAllocator<double>>;
  std::vector<double> lane_theta, lane_coefficients;
  std::vector<double> lane_scalars;      //!< per lane: the constant, shape, density terms and sum
  std::vector<int> lane_ends;            //!< per lane: how its pass ended
  std::vector<std::int64_t> lane_reached;  //!< per lane: the entry it stopped at
  LaneStore lane_h, lane_u2, lane_v, lane_u, lane_work;
  std::vector<double> lane_last_h, lane_last_u2, lane_last_v, lane_last_u;  //!< the last lane's, laid out
  std::vector<double> lane_difference_values;  //!< the lanes' sums of ForwardDifferenceColumns
  //! The team of the normal-density pass (garch_lanes.cpp), chosen by the sample's length at
  //! the first pass and kept for the model's passes (copies share it; they run in turn);
  //! lane_members > 0 sets its size instead (1: one thread).
  std::shared_ptr<numerics::KernelTeam> lane_team;
  bool lane_team_chosen = false;
  unsigned lane_members = 0;

  std::int64_t Length() const override { return end - start + 1; }
  std::int64_t Skipped() const override { return conditional ? q : 0; }
  //! Lays the blocks out after the mean coefficients; the count of variance-model values.
  void Layout();
  //! The model title of the report.
  const char* Title() const;
  //! Writes the labels of the mean and variance blocks (33 bytes each).
  void Labels(char* labels, const char* series_name) const;
  //! Starting values of the variance blocks (and an estimated shape) from S.
  void StartValues(double* theta) const;
  //! y - mean at sample position t.
  double Residual(const double* theta, std::int64_t t) const {
    double e = y[static_cast<std::size_t>(t)];
    if (constants_only) return mean_count > 0 ? e - theta[0] : e;
    for (std::int64_t i = 0; i < mean_count; ++i) e -= theta[i] * ColumnValue(i, t);
    return e;
  }
  //! Regressor i at sample position t.
  double ColumnValue(std::int64_t i, std::int64_t t) const;
  //! Least-squares mean coefficients into theta, residuals u and S = their mean square.
  void FitMean(double* theta);
  //! Makes the A and B values of theta sum to one under I (the last ARCH value, or the last
  //! GARCH value without ARCH lags, takes the rest).
  void ApplyIntegratedConstraint(double* theta) const;
  //! Minus the summed log likelihood (the missing value when an entry gives none);
  //! per-entry log likelihoods into out when given (out[t - start]).
  double MinusLogLikelihood(const double* theta, double* out) override;
  //! The vectors side by side in one pass (garch_lanes.cpp); false where LanesUsable is.
  bool MinusLogLikelihoods(const double* thetas, std::int64_t stride, std::int64_t lanes, double* const* outs,
                           double* values, std::int64_t* written) override;
  //! MinusLogLikelihoods with the difference columns taken in the normal-density pass
  //! (garch_lanes.cpp); false where a lane stops or that pass does not apply.
  bool ForwardDifferenceColumns(const double* thetas, std::int64_t stride, std::int64_t lanes, const double* steps,
                                double* const* derivative_columns, const double* base) override;
  //! The steps, columns and base values of ForwardDifferenceColumns while it runs (null
  //! otherwise), and whether its pass could take them.
  const double* difference_steps = nullptr;
  double* const* difference_columns = nullptr;
  const double* difference_base = nullptr;
  bool differences_taken = false;
  //! True when the likelihood reads nothing but the data and its own stores of the pass: no
  //! entry formulas, no user density, no live terms and no residual or variance term of the
  //! entry itself or a later one.
  bool LanesUsable() const;
  //! The normal density with a plain mean, on vectors across the lanes, from entry 0 while
  //! no lane can stop; the entry it stopped before (Length() when it ran through).
  std::int64_t NormalEntries(std::int64_t lanes, std::int64_t m, const double* c, double* sum, double* const* outs);
  //! True when AnalyticScores is exact for the model: the normal density, a constant (or
  //! no) mean, no asymmetry, no E-GARCH or integrated form and no estimated shape.
  bool AnalyticExact() const { return AnalyticConflict() == nullptr; }
  //! The first option that makes the analytic scores inexact (null: none).
  const char* AnalyticConflict() const;
  //! Per-entry +dl(t)/dtheta of the normal GARCH(P,Q) likelihood by the differentiated
  //! recursion (count columns of Length() values into scores); the per-entry log
  //! likelihoods into out. False when an entry gives no value.
  bool AnalyticScores(const double* theta, double* scores, double* out) override;
  //! The log density of u given h with the shape.
  double LogDensity(double h, double residual, double shape) const;
};

//! Least squares (X'X)^-1 X'y of k columns of m entries; singular columns are left at 0.
void LeastSquaresFit(const double* columns, std::int64_t k, std::int64_t m, const double* y, double* beta);

}  // namespace quob::timeseries

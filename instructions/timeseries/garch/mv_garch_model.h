// The multivariate conditional-variance models of GARCH: the parameter layout and labels,
// the starting values, the mean model shared by the series, and the per-entry likelihood
// frame with the variance forms (DVE, EWMA, VECH and the BEKK family in
// mv_garch_vech_bekk.cpp; DIAGONAL, CC, DCC, ADCC and Cholesky in mv_garch_correlation.cpp).
#pragma once
#include <cstdint>
#include <vector>

#include "estimation/least_squares/estimation_sample.h"
#include "instructions/timeseries/garch/garch_driver.h"
#include "instructions/timeseries/garch/garch_entry_hooks.h"
#include "instructions/timeseries/garch/garch_model.h"
#include "interpreter/machine/builtin_frame.h"

namespace quob::timeseries {

//! MV choices, in the option's order.
enum MvGarchForm : int {
  kMvDve = 1, kMvBekk, kMvDiagonal, kMvCc, kMvDcc, kMvVech, kMvAdcc, kMvEwma, kMvTbekk, kMvDbekk, kMvCholesky
};
//! VARIANCES choices.
enum MvGarchVariances : int { kVarSimple = 1, kVarVarma, kVarExponential, kVarSpillover, kVarKoutmos };
//! DCC choices.
enum MvGarchDcc : int { kDccCov = 1, kDccCor, kDccCdc, kDccTes };
//! Layout codes of a coefficient block: packed, diagonal, full, lower triangular, N x N.
enum MvGarchBlock : int { kBlockNone = 0, kBlockPacked = 1, kBlockDiagonal = 2, kBlockFull = 3, kBlockLower = 4, kBlockVech = 6 };
//! Forms of C: none, packed, one per variable, lower-triangular factor.
enum MvGarchConstant : int { kConstNone = 0, kConstPacked = 1, kConstDiagonal = 2, kConstFactor = 4 };

struct MvGarchModel final : GarchLikelihood {
  std::int64_t n = 2, N = 3;             //!< variables; packed size n(n+1)/2
  std::int64_t start = 0, end = -1;
  std::int64_t p = 1, q = 1;
  int form = kMvDve, variances = kVarSimple, dcc = kDccCov;
  bool separate_factors = false;         //!< XBE=SEP
  bool asymmetric = false, exponential = false, conditional = false, integrated_nodrift = false;
  bool integrated = false;               //!< I in force for the model
  int distribution = 1;                  //!< 1 normal, 2 t, 3 GED
  interp::UserFunctionCode* density = nullptr;  //!< DEN: the user log density of (H, u); null: none
  language::MATRIX* density_h = nullptr;          //!< the SYMMETRIC and VECTOR arguments it is given
  language::MATRIX* density_u = nullptr;
  std::vector<double> density_work;               //!< the positive-definiteness test's copy of H(t)
  bool shape_estimated = false;
  double fixed_shape = 0;
  std::vector<double> sign;              //!< SIG per variable; empty when not given
  // Mean: per variable none (0), MEAN's constant (1, constants_only) or the shared regressors.
  std::int64_t mean_per = 1;
  bool constants_only = true;
  std::vector<double> y;                 //!< n rows of Length() dependent values
  std::vector<double> columns;           //!< regressor columns of Length() (shared, or each variable's in turn)
  //! A MODEL's mean: per variable its coefficient count, base in theta and first column
  //! (empty: mean_per each, shared columns).
  std::vector<std::int64_t> mean_counts, mean_bases, column_bases;
  std::int64_t CountOf(std::int64_t i) const { return mean_counts.empty() ? mean_per : mean_counts[static_cast<std::size_t>(i)]; }
  std::int64_t BaseOf(std::int64_t i) const { return mean_bases.empty() ? i * mean_per : mean_bases[static_cast<std::size_t>(i)]; }
  std::int64_t ColumnOf(std::int64_t i) const { return column_bases.empty() ? 0 : column_bases[static_cast<std::size_t>(i)]; }
  std::int64_t TotalMean() const {
    std::int64_t total = 0;
    for (std::int64_t i = 0; i < n; ++i) total += CountOf(i);
    return total;
  }
  std::vector<estimation::Pair> live;    //!< with formulas: the regressors, read as the likelihood runs
  //! Per column: 0 data, 1 %MVGAVGE (the first variable's residual lag entries back),
  //! 2 %GARCHV (the first variance lag entries back); empty when every column is data.
  std::vector<int> column_kind;
  std::vector<std::int64_t> column_lag;
  double ColumnValue(std::int64_t column, std::int64_t t) const;
  GarchEntryHooks* hooks = nullptr;      //!< STARTUP, HADJUST and UADJUST; null: none
  std::int64_t shift_count = 0;
  std::vector<double> shifts;            //!< variance regressor columns
  // Layout.
  int c_form = kConstPacked, a_code = kBlockPacked, b_code = kBlockPacked, d_code = kBlockPacked;
  std::int64_t c_count = 0, a_stride = 0, b_stride = 0, d_stride = 0;
  std::int64_t c_base = 0, a_base = 0, b_base = 0, d_base = 0, v_base = 0, extra_base = 0, extra_count = 0;
  std::int64_t shape_base = -1, count = 0;
  double start_a = 0.05, start_b = 0.45, start_d = 0.02;
  // Stores: H from max(P,Q,1) entries before the start, U and V from max(Q,1), N per entry.
  std::int64_t hp = 1, uq = 1;
  std::vector<double> h, hout, uu, vv, u;  //!< u: n residuals per entry
  std::vector<double> dh, du;             //!< analytic stores: dH/dtheta and d(uu')/dmu per entry
  std::vector<double> S, qbar, nbar, qcur, qnext, hwork, work, ework, mat, tes;
  bool qbar_given = false;

  std::int64_t Length() const override { return end - start + 1; }
  std::int64_t Skipped() const override { return conditional && (form == kMvDve || form == kMvEwma) ? q : 0; }
  //! The title of the report (with the variance suffix for the correlation forms).
  const char* Title() const;
  //! Block codes, strides and bases from form, variances, the lags and the mean; sizes the stores.
  void Layout();
  //! Writes the labels of the variance-model blocks from c_base (33 bytes each).
  void Labels(char* labels, const char* const* shift_labels) const;
  //! Least-squares mean coefficients into theta, the residuals and S = (1/T) sum u u'.
  void FitMean(double* theta);
  //! One least-squares pass of every variable's mean over the current columns.
  void FitMeanPass(double* theta);
  //! Starting values of the variance model from S.
  void StartValues(double* theta) const;
  //! Groups of parameters tied by integrated variances (the constrained one first).
  std::vector<std::vector<std::int64_t>> IntegratedGroups() const;
  double MinusLogLikelihood(const double* theta, double* out) override;
  //! The first option that keeps the analytic scores from being exact (null: none).
  const char* AnalyticConflict() const;
  //! Per-entry +dl(t)/dtheta of the normal DVE or BEKK model with constant means (count columns of
  //! Length() values); false when an entry gives no value.
  bool AnalyticScores(const double* theta, double* scores, double* out) override;
  //! The same for the BEKK family.
  bool BekkScores(const double* theta, double* scores, double* out);
  //! VECH form of the first lag: C (N), A, B, D (N x N, row-major); false without one.
  bool VechForm(const double* theta, double* c, double* a, double* b, double* d) const;

  double Residual(const double* theta, std::int64_t i, std::int64_t t) const;
  double* H(std::int64_t t) { return h.data() + (t + hp) * N; }
  double* U(std::int64_t t) { return uu.data() + (t + uq) * N; }
  double* V(std::int64_t t) { return vv.data() + (t + uq) * N; }

  // Variance forms (false: no usable variance at this entry).
  bool FormDve(const double* theta, std::int64_t t, double* out);
  bool FormVech(const double* theta, std::int64_t t, double* out);
  bool FormBekk(const double* theta, std::int64_t t, double* out);
  bool FormCorrelation(const double* theta, std::int64_t t, double* out);
  //! The univariate variances of the correlation forms into the diagonal of out.
  bool UnivariateVariances(const double* theta, std::int64_t t, double* out);
  //! A lag's coefficient matrix of the BEKK family (n x n, column-major: the products use M S M').
  const double* ExpandLag(const double* block, int code);

 private:
  void PresampleFill();
  void ApplyIntegratedConstraint(double* theta) const;
  void AddShifts(double* hv, const double* theta, std::int64_t t, bool diagonal) const;
  double LogDensity(const double* hv, const double* e, double shape);
  void UpdateProducts(std::int64_t t, const double* e);
};

//! The expected asymmetry products under a normal distribution with packed covariance s
//! (signs: SIG per variable, empty when not given).
void ExpectedNegativeProducts(const double* s, std::int64_t n, const std::vector<double>& sign, double* out);

}  // namespace quob::timeseries

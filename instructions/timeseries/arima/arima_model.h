// The model context of BOXJENK shared by the residual and likelihood engine and the
// outlier search: lag lists and their products, differencing, transfer inputs and
// regression items, the working series, the estimation range and the state space.
#pragma once
#include <cstdint>
#include <vector>

#include "instructions/timeseries/statespace/kalman_model.h"
#include "numerics/lu_sparse_rows.h"

namespace quob::timeseries {

//! One (lag, coefficient) term of a lag polynomial; lag 0 is implied and never stored.
struct ArimaTerm {
  std::int64_t lag;
  double coefficient;
};

//! Lags of one AR or MA part (span-scaled) and where its coefficients sit in the vector.
struct ArimaLagList {
  std::vector<std::int64_t> lags;
  std::int64_t offset = 0;
  std::int64_t Largest() const { return lags.empty() ? 0 : lags.back(); }
};

//! A data array over entries first..last (zero outside the values written).
struct ArimaArray {
  std::vector<double> values;
  std::int64_t first = 0;
  std::int64_t last = -1;
  void Allocate(std::int64_t from, std::int64_t to);
  double& operator[](std::int64_t t) { return values[static_cast<std::size_t>(t - first)]; }
  double operator[](std::int64_t t) const { return values[static_cast<std::size_t>(t - first)]; }
  bool Has(std::int64_t t) const { return t >= first && t <= last; }
};

//! A transfer input (kind 1) or a regressor (kind 0).
struct ArimaInput {
  std::vector<std::int64_t> numerator;    //!< lags, lag 0 first
  std::vector<std::int64_t> denominator;  //!< lags
  std::int64_t shift = 0;
  int kind = 1;
  std::int64_t numerator_offset = 0;      //!< coefficient positions (transfer inputs)
  std::int64_t denominator_offset = 0;
  ArimaArray data;                        //!< working data (differenced when inputs are)
  ArimaArray filtered;                    //!< data / delta(L), with the presample cells
  std::int64_t first = 0, last = -1;      //!< the input's own range
};

//! Regression items of GLS mode: card regressors, then outliers found by the search.
enum ArimaItemKind : int { kItemSeries = 1, kItemAdditive = 2, kItemLevelShift = 3, kItemTemporary = 4 };
struct ArimaItem {
  int kind = kItemSeries;
  std::int64_t entry = 0;        //!< outliers
  ArimaArray raw;                //!< raw regressor data (series items), at the item's lag
  ArimaArray data;               //!< working data over the estimation range (differenced)
};

struct ArimaModel {
  ArimaLagList ar, sar, ma, sma;
  std::vector<ArimaTerm> ar_product;  //!< P(L) = phi(L) Phi(L) without lag 0
  std::vector<ArimaTerm> ma_product;  //!< M(L) = theta(L) Theta(L) without lag 0
  std::vector<ArimaTerm> differencing;  //!< Delta(L), lag 0 included
  std::int64_t differencing_span = 0;
  std::int64_t span = 1;               //!< seasonal span s
  bool constant = false;
  std::vector<ArimaInput> inputs;
  std::vector<ArimaItem> items;       //!< GLS mode
  std::int64_t card_regressors = 0;   //!< the card's items (the rest are outliers)
  std::int64_t arma_count = 0;        //!< AR, SAR, MA, SMA coefficients
  std::int64_t constant_index = -1;   //!< in the coefficient vector (LS/ML)
  std::vector<double> coefficients;   //!< the trial vector as used last
  ArimaArray w;                       //!< working series over start - presample .. end
  ArimaArray u, e;                    //!< noise and residuals
  std::int64_t start = 0, end = -1, presample = 0;
  const std::int16_t* mask = nullptr; //!< inclusion flags, mask[t - mask_origin]
  std::int64_t mask_origin = 0;
  bool fixed_variance = false;
  double variance = 1.0;
  bool final_mode = false;
  bool has_missing = false;           //!< the working series has missing values in the range
  bool engine_filter = false;         //!< always run the general Kalman pass (tests)
  bool differencing_in_model = false; //!< y undifferenced, P(L) Delta(L) in the transition
  std::vector<double> g_basis;        //!< stable combinations G (g_rows x r), in-model differencing
  std::int64_t g_rows = -1;           //!< -1 until the first evaluation computes G
  bool gls = false;
  bool ml = false;

  // State space (ML and GLS).
  std::int64_t r = 0;
  KalmanModel kalman;
  std::vector<double> transition;     //!< r x r, column-major
  std::vector<double> noise;          //!< Q packed
  std::vector<double> initial;        //!< P0 packed
  std::vector<double> observation;    //!< C = e_0
  std::vector<double> psi, lyapunov, lyapunov_rhs, scale;
  std::vector<double> noise_cells;    //!< Q by diagonals, for the companion filter
  std::vector<double> filter_cells, filter_next, filter_products;  //!< its variance cells
  std::vector<double> ar_row;         //!< a_0..a_r of the transition's last row
  std::vector<std::int64_t> perm, lyapunov_rows;
  std::vector<double> lyapunov_ar;    //!< the AR row the factors in lyapunov belong to (empty: none)
  bool lyapunov_factored = false;     //!< those factors are not singular
  numerics::LUSparseRows lyapunov_sparse;  //!< their nonzero terms by rows
  std::vector<double> kalman_y, kalman_v, kalman_f;  //!< entry-indexed from start
  double mean_log_det = 0.0;
  double log_likelihood = 0.0;
  double innovation_ssr = 0.0;
  std::int64_t likelihood_count = 0;
  std::vector<double> regression_block;  //!< (X~'X~)^-1 packed, GLS mode
  std::vector<double> regression;        //!< beta, GLS mode
  std::vector<ArimaArray> standardized;  //!< X~ of every regression item
  ArimaArray y_tilde;

  bool Included(std::int64_t t) const { return mask == nullptr || mask[t - mask_origin] != 0; }
  std::int64_t RegressionCount() const { return static_cast<std::int64_t>(items.size()); }
};

//! Copies the trial vector and builds P(L) and M(L).
void SetTrialCoefficients(ArimaModel& m, const double* x);
//! Filtered inputs v = x / delta(L); false when a value passes 1e100.
bool FilterInputDenominators(ArimaModel& m);
//! u_t = w_t - mu - sum of the transfer terms for t in from..end (only included entries
//! when included_only).
void NoiseSeries(ArimaModel& m, std::int64_t from, bool included_only);
//! Conditional least-squares residuals over the range; false on an explosive recursion.
bool ConditionalResiduals(ArimaModel& m, const double* x);

//! Dimensions the state space (once).
void KalmanSetup(ArimaModel& m);
//! Transition, psi weights, Q and P0 at the current products; false for a non-invertible
//! MA part or a non-stationary AR part.
bool ArmaStateSpace(ArimaModel& m);
//! Kalman innovations of z over the range: v_t / sqrt(f_t) into out on included entries
//! (known variance); false when the filter fails.
bool StandardizedInnovations(ArimaModel& m, const ArimaArray& z, ArimaArray& out);
//! Exact ML residuals e_t of the working noise; false when the evaluation fails.
bool InnovationResiduals(ArimaModel& m, const double* x);
//! ML residuals with the regression items concentrated out by GLS.
bool GLSResiduals(ArimaModel& m, const double* x);

}  // namespace quob::timeseries

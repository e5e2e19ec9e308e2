// Sandwich covariance engines of single-equation estimators: middle matrices (plain,
// lag-window, clustered), the robust covariance, instrument moments and the J statistic.
#pragma once
#include <cstdint>
#include <vector>

#include "estimation/panel/panel_grouping.h"
#include "estimation/least_squares/row_source.h"

namespace quob::language {
class MATRIX;
}

namespace quob::estimation {

//! Lag-window kinds of the options record.
inline constexpr std::int32_t kWindowUser = -1, kWindowClustered = -2, kWindowHC1 = 9, kWindowHC2 = 10;
//! Options flags.
inline constexpr std::int32_t kCovLagWindow = 1, kCovClustered = 4, kCovUnset = 8;
//! Call flags of the middle engines.
inline constexpr int kMiddleCentre = 1, kMiddleDivide = 2;

//! How the covariance of the coefficients is to be computed.
struct CovarianceOptions {
  std::int32_t kind = 0;
  std::int32_t flags = 0;
  double damping = 0.0;
  double lag_setting = 0.0;
  std::int64_t lags = 0;
  const double* window = nullptr;  //!< 2 lags + 1 weights, element lags = lag 0; null: all 1
  bool symmetric = true;
  const double* cluster_values = nullptr;  //!< entry-indexed
  std::vector<ValueGroup> groups;          //!< of the cluster values
  std::int64_t hc1_degrees_of_freedom = 0; //!< HC1 divisor; 0: rows - coefficients

  double WindowWeight(std::int64_t lag) const { return window != nullptr ? window[lags + lag] : 1.0; }
};

//! The arrays the engines work in: own score rows (n), the other side (m).
struct CovarianceContext {
  std::int64_t n = 0, weight_rank = 0, m = 0;
  RowSource rows;
  std::vector<double> row, lagged_row;  //!< n each
  std::vector<long double> score, lagged_score;  //!< n each: the scores in extended precision
  std::vector<double> a;                //!< packed n: the weight matrix W (or (X'X)^-1)
  std::vector<double> b;                //!< packed m: the bread (X'ZWZ'X)^-1
  std::vector<double> zx;               //!< n x m
  std::vector<double> f;                //!< n x m: A Z'X B
  std::vector<double> moments;          //!< n: Z'u
  const double* offset = nullptr;       //!< n, subtracted from scores and moments
  std::vector<double> mean_score;       //!< n when used
  bool use_mean_score = false;
  std::vector<double> middle;           //!< packed n
  std::vector<long double> middle_ext;  //!< packed n: the last middle matrix before rounding
  std::vector<long double> bread_ext;   //!< packed m: the bread in extended precision (empty: b)
  std::vector<long double> leverage;    //!< n x m (column-major): F of the HC2 leverages h_t = z_t' F x_t
  RowSource leverage_rows;              //!< the rows x_t of the leverages (the regressors)
  std::vector<double> leverage_row;     //!< m: scratch for x_t
  CovarianceOptions* options = nullptr;
  std::int64_t rows_counted = 0;
  ColumnRows instruments;               //!< the instrument columns an instrument setup installs

  //! Sizes every array; installs rows as the score source.
  static void Init(CovarianceContext& c, std::int64_t n, std::int64_t m, const RowSource& rows);
  //! Stores a copy of the packed m x m bread matrix.
  static void SetWeightMatrix(CovarianceContext& c, const double* packed);
  //! cov (packed m) = F' S F with F = A Z'X B; with recompute, Z'X from the regressor rows.
  //! S, F and the product are formed in extended precision in a fixed order. HC2 weights
  //! the scores by 1/(1 - h_t), h_t = z_t' F x_t the diagonal of the fitted-value map
  //! X (X'ZWZ'X)^-1 X'ZWZ' (x_t' (X'X)^-1 x_t in least squares).
  static void RobustCovariance(double* cov, const double* residuals, const RowSource& regressors,
                               const ESample& sample, CovarianceContext& c, bool recompute);
  //! Least squares (own rows = regressors): cov = B S B with the bread B (bread_ext when
  //! set, else b), in extended precision; HC2 leverages from B, the HC1 factor n/df.
  static void LeastSquaresCovariance(double* cov, const double* residuals, const ESample& sample,
                                     CovarianceContext& c);
  //! moments = sum of (w/s) u z, less count x offset.
  static void InstrumentMoments(const double* residuals, const ESample& sample, CovarianceContext& c);
  //! m' (D S D')^-1 m with D = Z'X F' - I (after RobustCovariance).
  static double JStatistic(CovarianceContext& c);
  //! Significance of J under a weight matrix that need not be optimal: 1 - P(z'Mz <= J),
  //! M = L'(W - W Z'X B X'Z W)L with S = LL' (needs the middle matrix, A, B and Z'X).
  static double JSignificance(const CovarianceContext& c, double j);
  //! The weight matrix A: IWMATRIX inverted, else WMATRIX, else (Z'Z)^-1 over the sample;
  //! the rank goes to weight_rank (warning 1410 when short). 2 when a matrix was given, else 1.
  static int InstrumentWeights(CovarianceContext& c, const language::MATRIX* wmatrix,
                               const language::MATRIX* iwmatrix, const ESample& sample);
};

//! Makes c a context over the global instrument list for k regressors (error 1409 when
//! required and there are fewer instruments than k); answers true.
bool InstrumentSetup(CovarianceContext& c, std::int64_t k, bool required);

//! Z'X over the derivative rows, m = Z'u, gradient (k) = X'Z W m; answers true.
bool GMMGradient(double* gradient, const RowSource& derivatives, const double* residuals, std::int64_t k,
                 double* row, const ESample& sample, CovarianceContext& c);
//! Z'X, m, P (packed k) = (X'ZWZ'X)^-1, q = X'Z W m, r = P q; diagonal (or null) receives
//! the diagonal of X'ZWZ'X before the inverse. Answers the rank.
std::int64_t GMMCrossProducts(double* p, double* q, double* r, double* diagonal, const RowSource& derivatives,
                              const double* residuals, std::int64_t k, double* row, const ESample& sample,
                              CovarianceContext& c);

//! Clustered, lag-window or plain middle matrix, by the options flags.
std::int64_t SelectCovarianceMiddle(double* middle, const double* residuals, CovarianceContext& c, int flags,
                                    const ESample& sample);
//! Lag-window (HAC) middle: sum of window(i) w_t (a_t b' + b a_t'); returns the rows.
std::int64_t CovarianceMiddleLags(double* middle, const double* residuals, CovarianceContext& c, int flags,
                                  const ESample& sample);
//! Lag-window middle for any window into a full n x n matrix (column-major):
//! sum of w(0) a_t a_t' + w(i) a_t a_{t-i}' + w(-i) a_{t-i} a_t'; returns the rows.
std::int64_t CovarianceMiddleLagsFull(double* middle, const double* residuals, CovarianceContext& c, int flags,
                                      const ESample& sample);
//! Plain middle: w_0 g_0 G_0 + sum w_f g_f (G_f + G_f'), divided by n (n^2 with flag 2).
std::int64_t CovarianceMiddle(double* middle, const double* residuals, CovarianceContext& c, int flags,
                              const ESample& sample);
//! Clustered middle: sum over clusters of g g' (g = the cluster's score sum).
std::int64_t CovarianceMiddleClustered(double* middle, const double* residuals, CovarianceContext& c, int flags,
                                       const ESample& sample);
//! The weighted mean of the scores into c.mean_score.
void MeanScore(const double* residuals, CovarianceContext& c, const ESample& sample);
//! m' A m.
double GMMObjective(const double* residuals, const ESample& sample, CovarianceContext& c);

}  // namespace quob::estimation

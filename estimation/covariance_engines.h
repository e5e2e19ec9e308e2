// Sandwich covariance engines of single-equation estimators: middle matrices (plain,
// lag-window, clustered), the robust covariance, instrument moments and the J statistic.
#pragma once
#include <cstdint>
#include <vector>

#include "estimation/panel_grouping.h"
#include "estimation/row_source.h"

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
  std::vector<double> a;                //!< packed n: the weight matrix W (or (X'X)^-1)
  std::vector<double> b;                //!< packed m: the bread (X'ZWZ'X)^-1
  std::vector<double> zx;               //!< n x m
  std::vector<double> f;                //!< n x m: A Z'X B
  std::vector<double> moments;          //!< n: Z'u
  const double* offset = nullptr;       //!< n, subtracted from scores and moments
  std::vector<double> mean_score;       //!< n when used
  bool use_mean_score = false;
  std::vector<double> middle;           //!< packed n
  CovarianceOptions* options = nullptr;
  std::int64_t rows_counted = 0;

  //! Sizes every array; installs rows as the score source.
  static void Init(CovarianceContext& c, std::int64_t n, std::int64_t m, const RowSource& rows);
  //! Stores a copy of the packed m x m bread matrix.
  static void SetWeightMatrix(CovarianceContext& c, const double* packed);
  //! cov (packed m) = F' S F with F = A Z'X B; with recompute, Z'X from the regressor rows.
  static void RobustCovariance(double* cov, const double* residuals, const RowSource& regressors,
                               const ESample& sample, CovarianceContext& c, bool recompute);
  //! moments = sum of (w/s) u z, less count x offset.
  static void InstrumentMoments(const double* residuals, const ESample& sample, CovarianceContext& c);
  //! m' (D S D')^-1 m with D = Z'X F' - I (after RobustCovariance).
  static double JStatistic(CovarianceContext& c);
};

//! Clustered, lag-window or plain middle matrix, by the options flags.
std::int64_t SelectCovarianceMiddle(double* middle, const double* residuals, CovarianceContext& c, int flags,
                                    const ESample& sample);
//! Lag-window (HAC) middle: sum of window(i) w_t (a_t b' + b a_t'); returns the rows.
std::int64_t CovarianceMiddleLags(double* middle, const double* residuals, CovarianceContext& c, int flags,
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

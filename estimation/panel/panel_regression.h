// Least squares on packed panel cross products (plain or two-stage) and the cross
// products of group sums that the between and variance-component estimators need.
#pragma once
#include <cstdint>
#include <vector>

#include "estimation/panel/panel_stats.h"

namespace quob::estimation {

//! A solved panel regression: coefficients, the inverse of the (projected) regressor cross
//! products, the rank, the residual sum of squares and, with instruments, J.
struct PanelFit {
  std::vector<double> b;
  std::vector<double> inverse;  //!< packed k x k
  std::int64_t rank = 0;
  double rss = 0;
  double j = 0;
  std::int64_t j_df = 0;
};

//! Solves the packed cross products of m columns (regressors 0..k-1, the dependent at k);
//! instruments lists the columns of the instruments (empty: least squares). Columns that
//! fail the pivot test get zero coefficients; reference (packed m x m, may be null), the raw
//! cross products, scales the pivot test so that a column the effects absorb drops out.
PanelFit PanelLeastSquares(const double* cross, std::int64_t m, std::int64_t k, const std::vector<std::int64_t>& instruments,
                           const double* reference = nullptr);

//! The Hausman statistic of random against fixed effects and its degrees of freedom.
struct HausmanResult {
  double statistic = 0;
  std::int64_t degrees_of_freedom = 0;
};

//! d = b_FE - b_RE, V = sigma2 (FE inverse cross products) - Cov(b_RE), H = d'V^-1 d; the
//! degrees of freedom are the rank of V (coefficients failing the pivot test drop out).
HausmanResult HausmanTest(const PanelFit& fixed, const PanelFit& random, double sigma2);

//! GroupSumCrossProducts flags.
inline constexpr int kGroupIndividuals = 1, kGroupPeriods = 2, kGroupAll = 4, kGroupByCount = 16;

//! Sum over groups of s s' (divided by the group count with kGroupByCount), s the sum of
//! the columns' values (null column: 1) over the group's included entries. Packed m x m.
std::vector<double> GroupSumCrossProducts(PanelStats& stats, const std::vector<const double*>& columns,
                                          const language::ESample& sample, int flags);

//! Packed cross products of the columns over the included entries (extended precision).
std::vector<double> RawCrossProducts(const std::vector<const double*>& columns, const language::ESample& sample);

}  // namespace quob::estimation

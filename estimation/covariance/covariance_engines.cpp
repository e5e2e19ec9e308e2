// Middle matrices of sandwich covariances, the robust covariance and instrument moments.
#include "estimation/covariance/covariance_engines.h"

#include <algorithm>
#include <cmath>

#include "estimation/least_squares/cross_products.h"
#include "language/working_calendar.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

using numerics::PackedIndex;
using numerics::SymmetricAt;

using Extended = long double;

// Only the lower triangle is stored, row after row, so the larger index has to go first: element
// (1, 2) is read at (2, 1). The branch lets callers loop over full rows and columns without
// sorting the indices.
Extended SymmetricAtExt(const Extended* s, std::int64_t i, std::int64_t j) {
  return i >= j ? s[PackedIndex(i, j)] : s[PackedIndex(j, i)];
}

// HC2 leverage scale 1/sqrt(1 - h) of entry t with score row z, h = factor z'F x_t (F
// installed only for HC2).
Extended LeverageScale(CovarianceContext& c, std::int64_t t, const double* z, double factor) {
  // An empty leverage matrix means no HC2 scaling is installed, and every score passes through
  // unchanged. RobustCovariance and LeastSquaresCovariance fill it only around their call of the
  // middle engine.
  if (c.leverage.empty()) return 1.0L;
  double* x = c.leverage_row.data();
  if (!RowSource::FetchRow(c.leverage_rows, t, x)) return 1.0L;
  Extended h = 0.0L;
  for (std::int64_t j = 0; j < c.m; ++j) {
    Extended sum = 0.0L;
    for (std::int64_t i = 0; i < c.n; ++i) sum += z[i] * c.leverage[static_cast<std::size_t>(i + j * c.n)];
    h += sum * x[j];
  }
  // The factor is the entry's own sample weight, so h is the leverage in the weighted regression.
  // Leaving it out would mix weighted cross products in F with unweighted rows here.
  h *= factor;
  // The scale goes on the score, so its square reaches the outer product: h = 0.75 gives 2 here
  // and 4 = 1/(1 - h) in the middle matrix. At h of 1 or more the root does not exist and the
  // score stays unscaled.
  return h < 1.0L ? 1.0L / sqrtl(1.0L - h) : 1.0L;
}

// The score of entry t into out (extended precision; row is scratch for the data row);
// false when the entry is not usable.
bool Score(CovarianceContext& c, const double* u, const ESample& s, std::int64_t t, int flags, double* row,
           Extended* out) {
  // The tests run from cheap to dear, and FetchRow comes last because it also fills row, which the
  // rest of the method reads. After a false return neither row nor out may be used.
  if (t < s.start || !s.Included(t) || !RowSource::FetchRow(c.rows, t, row)) return false;
  const std::int64_t k = s.Mapped(t);
  Extended v;
  if (u != nullptr) {
    if (!runtime::IsValidValue(u[t])) return false;
    v = s.spread != nullptr ? static_cast<Extended>(u[t]) / s.spread[k] : static_cast<Extended>(u[t]);
  } else {
    // Without residuals the row itself is the score. The square root is taken so that the outer
    // product of two such scores carries 1/spread: a spread of 4 gives 0.5 here and 0.25 in the
    // product.
    v = s.spread != nullptr ? 1.0L / sqrtl(static_cast<Extended>(s.spread[k])) : 1.0L;
  }
  v *= LeverageScale(c, t, row, s.Factor(k));
  for (std::int64_t i = 0; i < c.n; ++i) {
    out[i] = row[i] * v;
    // The offset and the mean are subtracted after the row has been scaled by v, so they are not
    // multiplied by the residual, the spread or the leverage scale.
    if (c.offset != nullptr) out[i] -= c.offset[i];
    if ((flags & kMiddleCentre) != 0 && c.use_mean_score) out[i] -= c.mean_score[static_cast<std::size_t>(i)];
  }
  return true;
}

// Own and lagged scores live in separate buffers because the lag loops keep the score of entry t
// while they fetch one earlier entry after another.
bool OwnScore(CovarianceContext& c, const double* u, const ESample& s, std::int64_t t, int flags) {
  return Score(c, u, s, t, flags, c.row.data(), c.score.data());
}

bool LaggedScore(CovarianceContext& c, const double* u, const ESample& s, std::int64_t t, int flags) {
  return Score(c, u, s, t, flags, c.lagged_row.data(), c.lagged_score.data());
}

template <typename T>
void Zero(T* p, std::int64_t n) {
  for (std::int64_t i = 0; i < n; ++i) p[i] = T{};
}

// middle += k a a', packed.
void AddOuter(Extended* middle, const Extended* a, std::int64_t n, Extended k) {
  // Fills the lower triangle alone; PackedIndex(i, 0) is the start of packed row i, so j runs
  // along adjacent elements.
  for (std::int64_t i = 0; i < n; ++i) {
    const Extended ka = k * a[i];
    Extended* row = middle + PackedIndex(i, 0);
    for (std::int64_t j = 0; j <= i; ++j) row[j] += ka * a[j];
  }
}

// middle += k (a b' + b a'), packed.
void AddCrossTerm(Extended* middle, const Extended* a, const Extended* b, std::int64_t n, Extended k) {
  // Both orders are added, which keeps the sum symmetric and lets one triangle hold it. With a =
  // (1, 2), b = (3, 4) and k = 0.5, element (1, 0) gains 0.5 (2 x 3 + 4 x 1) = 5.
  for (std::int64_t i = 0; i < n; ++i) {
    Extended* row = middle + PackedIndex(i, 0);
    for (std::int64_t j = 0; j <= i; ++j) row[j] += k * (a[i] * b[j] + b[i] * a[j]);
  }
}

// The extended middle divided by divisor (1: none) and rounded into out.
void RoundMiddle(double* out, Extended* middle, std::int64_t size, Extended divisor) {
  // The division is done in place, so the extended matrix and its rounded copy describe the same
  // scaled middle. SandwichOf reads the extended one and JStatistic the rounded one.
  for (std::int64_t i = 0; i < size; ++i) {
    if (divisor != 1.0L) middle[i] /= divisor;
    out[i] = static_cast<double>(middle[i]);
  }
}

// Corrects sizes only and does not clear arrays that already fit, so each engine has to zero its
// sums itself before it adds to them.
void EnsureMiddle(CovarianceContext& c) {
  const auto un = static_cast<std::size_t>(c.n);
  if (c.middle_ext.size() != un * (un + 1) / 2) c.middle_ext.assign(un * (un + 1) / 2, 0.0L);
  if (c.score.size() != un) c.score.assign(un, 0.0L);
  if (c.lagged_score.size() != un) c.lagged_score.assign(un, 0.0L);
}

}  // namespace

// Sets the dimensions on which the other methods rely and drops any earlier bread, leverage,
// offset and mean. Set those after this call, since anything installed before is lost. The options
// pointer and the instrument columns are left as they are, which lets InstrumentSetup build the
// columns first.
void CovarianceContext::Init(CovarianceContext& c, std::int64_t n, std::int64_t m, const RowSource& rows) {
  c.n = n;
  c.m = m;
  c.rows = rows;
  const auto un = static_cast<std::size_t>(n), um = static_cast<std::size_t>(m);
  c.row.assign(un, 0.0);
  c.lagged_row.assign(un, 0.0);
  c.score.assign(un, 0.0L);
  c.lagged_score.assign(un, 0.0L);
  c.a.assign(un * (un + 1) / 2, 0.0);
  c.b.clear();
  c.bread_ext.clear();
  c.leverage.clear();
  c.zx.assign(un * um, 0.0);
  c.f.assign(un * um, 0.0);
  c.moments.assign(un, 0.0);
  c.mean_score.assign(un, 0.0);
  c.middle.assign(un * (un + 1) / 2, 0.0);
  c.middle_ext.assign(un * (un + 1) / 2, 0.0L);
  c.offset = nullptr;
  c.use_mean_score = false;
}

// The length is taken from c.m, so Init must have run. Clearing bread_ext matters because BreadOf
// prefers it: a leftover would override the matrix just stored. A caller with an extended bread
// has to set it after this call.
void CovarianceContext::SetWeightMatrix(CovarianceContext& c, const double* packed) {
  c.b.assign(packed, packed + c.m * (c.m + 1) / 2);
  c.bread_ext.clear();
}

void MeanScore(const double* residuals, CovarianceContext& c, const ESample& sample) {
  EnsureMiddle(c);
  std::vector<Extended> sum(static_cast<std::size_t>(c.n), 0.0L);
  Extended weights = 0.0L;
  for (std::int64_t t = sample.start; t <= sample.end; ++t) {
    // Flags 0 keeps centring off, otherwise a mean left from an earlier call would be subtracted
    // from the scores being averaged. The offset is still taken off.
    if (!OwnScore(c, residuals, sample, t, 0)) continue;
    const Extended w = sample.Weight(sample.Mapped(t));
    for (std::int64_t i = 0; i < c.n; ++i) sum[static_cast<std::size_t>(i)] += w * c.score[static_cast<std::size_t>(i)];
    weights += w;
  }
  // With no usable entry, or weights that sum to zero, the mean becomes 0 and later centring
  // changes nothing.
  for (std::int64_t i = 0; i < c.n; ++i)
    c.mean_score[static_cast<std::size_t>(i)] =
        weights != 0.0L ? static_cast<double>(sum[static_cast<std::size_t>(i)] / weights) : 0.0;
}

std::int64_t CovarianceMiddleLags(double* middle, const double* residuals, CovarianceContext& c, int flags,
                                  const ESample& sample) {
  const std::int64_t n = c.n;
  EnsureMiddle(c);
  Extended* s = c.middle_ext.data();
  Zero(s, n * (n + 1) / 2);
  // This has to come before the main loop, as Score reads mean_score, and it overwrites c.score on
  // the way. The mean is subtracted only if kMiddleCentre is also among the flags.
  if (c.use_mean_score) MeanScore(residuals, c, sample);
  const std::int64_t lags = c.options != nullptr ? c.options->lags : 0;
  const std::int64_t r = language::PanelPeriods();
  std::int64_t rows = 0;
  Extended weights = 0.0L;
  for (std::int64_t t = sample.start; t <= sample.end; ++t) {
    if (!OwnScore(c, residuals, sample, t, flags)) continue;
    const Extended w = sample.Weight(sample.Mapped(t));
    const Extended w0 = c.options != nullptr ? c.options->WindowWeight(0) : 1.0;
    AddOuter(s, c.score.data(), n, w0 * w);
    ++rows;
    weights += w;
    // The bound t - sample.start keeps t - i inside the sample. With 4 lags the third entry of the
    // sample has just lags 1 and 2.
    for (std::int64_t i = 1; i <= std::min(lags, t - sample.start); ++i) {
      // A lag may not reach into the previous individual of a panel. At position 2 lags 1 and 2
      // are used and lag 3 gives -1; larger lags would reach even further back, so the loop ends
      // instead of skipping.
      if (r > 0 && PanelPosition(t, r) - i < 0) break;
      // An unusable earlier entry costs only this pair, and longer lags are still tried.
      if (!LaggedScore(c, residuals, sample, t - i, flags)) continue;
      // The pair is weighted with w of the later entry t. Options cannot be null here, because
      // lags is 0 without them and the loop does not run.
      AddCrossTerm(s, c.score.data(), c.lagged_score.data(), n, c.options->WindowWeight(i) * w);
    }
  }
  // The divisor is the sum of the weights, not the number of rows; the two agree when all weights
  // are 1. Without usable rows the zero matrix is left undivided.
  RoundMiddle(middle, s, n * (n + 1) / 2, (flags & kMiddleDivide) != 0 && rows > 0 ? weights : 1.0L);
  return rows;
}

std::int64_t CovarianceMiddleLagsFull(double* middle, const double* residuals, CovarianceContext& c, int flags,
                                      const ESample& sample) {
  const std::int64_t n = c.n;
  EnsureMiddle(c);
  // The sum has its own n x n buffer and does not touch middle_ext, so SandwichOf cannot be
  // applied to the result of this engine.
  std::vector<Extended> full(static_cast<std::size_t>(n * n), 0.0L);
  if (c.use_mean_score) MeanScore(residuals, c, sample);
  const CovarianceOptions* o = c.options;
  const std::int64_t lags = o != nullptr ? o->lags : 0;
  const std::int64_t r = language::PanelPeriods();
  std::int64_t rows = 0;
  Extended weights = 0.0L;
  // Adds k a b' to the full column-major matrix. Unlike AddCrossTerm it treats one order at a
  // time, since the two orders may carry different weights.
  auto add = [&](const Extended* a, const Extended* b, Extended k) {
    for (std::int64_t j = 0; j < n; ++j) {
      const Extended kb = k * b[j];
      for (std::int64_t i = 0; i < n; ++i) full[static_cast<std::size_t>(i + j * n)] += a[i] * kb;
    }
  };
  for (std::int64_t t = sample.start; t <= sample.end; ++t) {
    if (!OwnScore(c, residuals, sample, t, flags)) continue;
    const Extended w = sample.Weight(sample.Mapped(t));
    add(c.score.data(), c.score.data(), (o != nullptr ? o->WindowWeight(0) : 1.0) * w);
    ++rows;
    weights += w;
    for (std::int64_t i = 1; i <= std::min(lags, t - sample.start); ++i) {
      if (r > 0 && PanelPosition(t, r) - i < 0) break;
      if (!LaggedScore(c, residuals, sample, t - i, flags)) continue;
      add(c.score.data(), c.lagged_score.data(), o->WindowWeight(i) * w);
      // The transposed term takes the weight of the negative lag. With lags = 2, lag 1 reads
      // window[3] and lag -1 reads window[1], so the result is symmetric only if the window is.
      add(c.lagged_score.data(), c.score.data(), o->WindowWeight(-i) * w);
    }
  }
  RoundMiddle(middle, full.data(), n * n, (flags & kMiddleDivide) != 0 && rows > 0 ? weights : 1.0L);
  return rows;
}

std::int64_t CovarianceMiddle(double* middle, const double* residuals, CovarianceContext& c, int flags,
                              const ESample& sample) {
  const std::int64_t n = c.n;
  const std::int64_t lags = c.options != nullptr ? c.options->lags : 0;
  EnsureMiddle(c);
  Extended* s = c.middle_ext.data();
  Zero(s, n * (n + 1) / 2);
  // The output is cleared before the test on lags, so a negative lag count yields a zero matrix
  // and not old contents.
  Zero(middle, n * (n + 1) / 2);
  if (lags < 0) return 0;
  const std::int64_t r = language::PanelPeriods();
  std::vector<Extended> gamma(static_cast<std::size_t>(n * n));
  std::int64_t rows0 = 0;
  // Rows and residuals are read directly and not through Score, so offset, mean score and leverage
  // scale play no part in this engine. The residuals are dereferenced and must not be null.
  auto usable = [&](std::int64_t t, double* row) {
    return sample.Included(t) && runtime::IsValidValue(residuals[t]) && RowSource::FetchRow(c.rows, t, row);
  };
  for (std::int64_t f = 0; f <= lags; ++f) {
    Zero(gamma.data(), n * n);
    Extended g = 0.0L;
    // Starting f entries into the sample keeps t - f at or after its start.
    for (std::int64_t t = sample.start + f; t <= sample.end; ++t) {
      if (r > 0 && f > 0 && !language::SamePanelIndividual(t, t - f)) break;
      // Both ends of the pair must be usable, so gamma and g are summed over exactly the same
      // pairs.
      if (!usable(t, c.row.data()) || !usable(t - f, c.lagged_row.data())) continue;
      for (std::int64_t j = 0; j < n; ++j) {
        const Extended lj = c.lagged_row[static_cast<std::size_t>(j)];
        for (std::int64_t i = 0; i < n; ++i) gamma[static_cast<std::size_t>(i + j * n)] += c.row[static_cast<std::size_t>(i)] * lj;
      }
      g += static_cast<Extended>(residuals[t]) * residuals[t - f];
      if (f == 0) ++rows0;
    }
    const Extended w = c.options != nullptr ? c.options->WindowWeight(f) : 1.0;
    for (std::int64_t i = 0; i < n; ++i)
      for (std::int64_t j = 0; j <= i; ++j) {
        const Extended gij = gamma[static_cast<std::size_t>(i + j * n)], gji = gamma[static_cast<std::size_t>(j + i * n)];
        // The residual autocovariance g multiplies the row cross products as a whole, in place of
        // products taken entry by entry. Lag 0 is its own transpose and is added once. Rows 1 and
        // 2 with residuals 1 and -1 give G = 5 and g = 2, hence 10; over the 2 rows that is 5, and
        // 2.5 with kMiddleDivide.
        s[PackedIndex(i, j)] += f == 0 ? w * g * gij : w * g * (gij + gji);
      }
  }
  Extended d = 1.0L;
  if (rows0 > 0)
    d = (flags & kMiddleDivide) != 0 ? static_cast<Extended>(rows0) * static_cast<Extended>(rows0)
                                     : static_cast<Extended>(rows0);
  RoundMiddle(middle, s, n * (n + 1) / 2, d);
  return n;
}

std::int64_t CovarianceMiddleClustered(double* middle, const double* residuals, CovarianceContext& c, int flags,
                                       const ESample& sample) {
  const std::int64_t n = c.n;
  EnsureMiddle(c);
  Extended* s = c.middle_ext.data();
  Zero(s, n * (n + 1) / 2);
  std::vector<Extended> g(static_cast<std::size_t>(n));
  // Options are read without a null test; SelectCovarianceMiddle comes here only when they exist
  // and carry the clustered flag.
  ClusterContext cluster{c.options->cluster_values, 0.0};
  std::int64_t rows = 0;
  for (const ValueGroup& group : c.options->groups) {
    cluster.current = group.value;
    Zero(g.data(), n);
    // A group's range can extend beyond the sample, so it is cut to the sample on both sides. An
    // empty intersection runs no iteration.
    for (std::int64_t t = std::max(group.first, sample.start); t <= std::min(group.last, sample.end); ++t) {
      // The range from first to last may also hold entries of other clusters, which are passed
      // over here.
      if (OutsideCluster(t, cluster) || !OwnScore(c, residuals, sample, t, flags)) continue;
      for (std::int64_t i = 0; i < n; ++i) g[static_cast<std::size_t>(i)] += c.score[static_cast<std::size_t>(i)];
      ++rows;
    }
    // Scores are summed before the outer product, which brings in the products between members of
    // one cluster: scores 1 and 2 give (1 + 2)^2 = 9, where separate clusters would give 1 + 4 =
    // 5. A cluster without usable entries adds zero.
    AddOuter(s, g.data(), n, 1.0L);
  }
  RoundMiddle(middle, s, n * (n + 1) / 2,
              (flags & kMiddleDivide) != 0 && rows > 0 ? static_cast<Extended>(rows) : 1.0L);
  return rows;
}

std::int64_t SelectCovarianceMiddle(double* middle, const double* residuals, CovarianceContext& c, int flags,
                                    const ESample& sample) {
  const std::int32_t f = c.options != nullptr ? c.options->flags : 0;
  // Clustering is tested first and wins when both flags are set. Each of the three engines leaves
  // its unrounded result in middle_ext, on which SandwichOf depends.
  if ((f & kCovClustered) != 0) return CovarianceMiddleClustered(middle, residuals, c, flags, sample);
  if ((f & kCovLagWindow) != 0) return CovarianceMiddleLags(middle, residuals, c, flags, sample);
  return CovarianceMiddle(middle, residuals, c, flags, sample);
}

namespace {

// n/df for HC1, else 1.
Extended HC1Scale(const CovarianceContext& c) {
  // Reads rows_counted, so it has to be called after the middle engine has set it. With 50 rows
  // counted, 5 coefficients and no explicit divisor the factor is 50/45; a divisor that is not
  // positive gives 1.
  if (c.options == nullptr || c.options->kind != kWindowHC1) return 1.0L;
  const std::int64_t df =
      c.options->hc1_degrees_of_freedom > 0 ? c.options->hc1_degrees_of_freedom : c.rows_counted - c.m;
  return df > 0 ? static_cast<Extended>(c.rows_counted) / static_cast<Extended>(df) : 1.0L;
}

bool WantsLeverage(const CovarianceContext& c) { return c.options != nullptr && c.options->kind == kWindowHC2; }

// The bread B in extended precision (packed m).
std::vector<Extended> BreadOf(const CovarianceContext& c) {
  if (!c.bread_ext.empty()) return c.bread_ext;
  return std::vector<Extended>(c.b.begin(), c.b.end());
}

// cov (packed m) = scale F' S F, F full n x m column-major, S = the extended middle.
void SandwichOf(double* cov, const std::vector<Extended>& f, const CovarianceContext& c, Extended scale) {
  const std::int64_t n = c.n, m = c.m;
  // S F is formed once and reused for every element of F'(S F), which avoids a double sum over n
  // for each pair of coefficients. Rounding to double happens only when an element of cov is
  // stored.
  std::vector<Extended> sf(static_cast<std::size_t>(n * m), 0.0L);
  for (std::int64_t j = 0; j < m; ++j)
    for (std::int64_t i = 0; i < n; ++i) {
      Extended sum = 0.0L;
      for (std::int64_t k = 0; k < n; ++k)
        sum += SymmetricAtExt(c.middle_ext.data(), i, k) * f[static_cast<std::size_t>(k + j * n)];
      sf[static_cast<std::size_t>(i + j * n)] = sum;
    }
  for (std::int64_t i = 0; i < m; ++i)
    for (std::int64_t j = 0; j <= i; ++j) {
      Extended sum = 0.0L;
      for (std::int64_t k = 0; k < n; ++k) sum += f[static_cast<std::size_t>(k + i * n)] * sf[static_cast<std::size_t>(k + j * n)];
      cov[PackedIndex(i, j)] = static_cast<double>(scale * sum);
    }
}

}  // namespace

void CovarianceContext::RobustCovariance(double* cov, const double* residuals, const RowSource& regressors,
                                         const ESample& sample, CovarianceContext& c, bool recompute) {
  const std::int64_t n = c.n, m = c.m;
  // Without recompute, zx must already hold Z'X for the same rows and sample. It is cleared first
  // because the accumulation adds to what is there.
  if (recompute) {
    Zero(c.zx.data(), n * m);
    std::vector<double> other(static_cast<std::size_t>(m));
    AccumulateCrossProducts2(c.zx.data(), c.rows, n, c.row.data(), regressors, m, other.data(), sample);
  }
  // F = A Z'X B.
  const std::vector<Extended> bread = BreadOf(c);
  std::vector<Extended> azx(static_cast<std::size_t>(n * m), 0.0L), f(static_cast<std::size_t>(n * m), 0.0L);
  for (std::int64_t j = 0; j < m; ++j)
    for (std::int64_t i = 0; i < n; ++i) {
      Extended sum = 0.0L;
      for (std::int64_t k = 0; k < n; ++k)
        sum += static_cast<Extended>(SymmetricAt(c.a.data(), i, k)) * c.zx[static_cast<std::size_t>(k + j * n)];
      azx[static_cast<std::size_t>(i + j * n)] = sum;
    }
  for (std::int64_t j = 0; j < m; ++j)
    for (std::int64_t i = 0; i < n; ++i) {
      Extended sum = 0.0L;
      for (std::int64_t k = 0; k < m; ++k) sum += azx[static_cast<std::size_t>(i + k * n)] * SymmetricAtExt(bread.data(), k, j);
      f[static_cast<std::size_t>(i + j * n)] = sum;
      // The rounded copy of F outlives the call because JStatistic builds its D matrix from it.
      c.f[static_cast<std::size_t>(i + j * n)] = static_cast<double>(sum);
    }
  // Leverages are installed just before the middle engine and removed right after it. Left in
  // place, they would also scale the scores of later calls such as MeanScore or a middle computed
  // on its own.
  c.leverage.clear();
  if (WantsLeverage(c)) {
    c.leverage = f;
    c.leverage_rows = regressors;
    c.leverage_row.assign(static_cast<std::size_t>(m), 0.0);
  }
  // Flags 0 asks for uncentred scores and, in the lag-window and clustered engines, an undivided
  // sum. The sandwich supplies the scaling through the bread.
  c.rows_counted = SelectCovarianceMiddle(c.middle.data(), residuals, c, 0, sample);
  c.leverage.clear();
  SandwichOf(cov, f, c, HC1Scale(c));
}

void CovarianceContext::LeastSquaresCovariance(double* cov, const double* residuals, const ESample& sample,
                                               CovarianceContext& c) {
  const std::int64_t n = c.n;
  const std::vector<Extended> bread = BreadOf(c);
  // Here F is the symmetric bread written out in full. That needs m equal to n, since SandwichOf
  // and LeverageScale run over c.m columns. c.f is not updated.
  std::vector<Extended> f(static_cast<std::size_t>(n * n));
  for (std::int64_t j = 0; j < n; ++j)
    for (std::int64_t i = 0; i < n; ++i) f[static_cast<std::size_t>(i + j * n)] = SymmetricAtExt(bread.data(), i, j);
  c.leverage.clear();
  if (WantsLeverage(c)) {
    c.leverage = f;
    // The score rows are the regressors themselves, so the leverage becomes the quadratic form of
    // one row in the bread.
    c.leverage_rows = c.rows;
    c.leverage_row.assign(static_cast<std::size_t>(n), 0.0);
  }
  c.rows_counted = SelectCovarianceMiddle(c.middle.data(), residuals, c, 0, sample);
  c.leverage.clear();
  SandwichOf(cov, f, c, HC1Scale(c));
}

void CovarianceContext::InstrumentMoments(const double* residuals, const ESample& sample, CovarianceContext& c) {
  Zero(c.moments.data(), c.n);
  const std::int64_t count = AccumulateXTv(c.moments.data(), c.rows, c.n, c.row.data(), sample, residuals);
  // Subtracting count times the offset equals taking it off each entry's term: 10 entries with an
  // offset of 0.2 lower the moment by 2.
  if (c.offset != nullptr)
    for (std::int64_t i = 0; i < c.n; ++i) c.moments[static_cast<std::size_t>(i)] -= static_cast<double>(count) * c.offset[i];
}

double GMMObjective(const double* residuals, const ESample& sample, CovarianceContext& c) {
  // The moments stay in the context after the call, so later steps such as JStatistic see those of
  // the latest residuals.
  CovarianceContext::InstrumentMoments(residuals, sample, c);
  return numerics::QuadraticForm(c.a.data(), c.moments.data(), c.n);
}

namespace {

// m' (D S D')^- m through the equivalent form m'S^-1 m - q'(X'Z S^-1 Z'X)^-1 q with
// q = X'Z S^-1 m (equal when S has full rank and X'Z W m = 0): the generalised inverse of
// D S D', which has rank n - m, is at the mercy of rounding in its near-zero pivots.
double FullRankJStatistic(const CovarianceContext& c, bool* done) {
  const std::int64_t n = c.n, m = c.m;
  // The factorisation works in place, and the fallback in JStatistic still needs the original
  // middle, hence the copy.
  std::vector<double> s_inv(c.middle);
  *done = numerics::CholeskyFactor(s_inv.data(), n, numerics::kCholeskyInverse) == n;
  if (!*done) return 0.0;
  std::vector<double> sm(static_cast<std::size_t>(n)), q(static_cast<std::size_t>(m), 0.0),
      p(static_cast<std::size_t>(m * (m + 1) / 2)), work(static_cast<std::size_t>(n));
  numerics::MultiplySymVector(s_inv.data(), c.moments.data(), sm.data(), n);
  double j = 0.0;
  for (std::int64_t i = 0; i < n; ++i) j += c.moments[static_cast<std::size_t>(i)] * sm[static_cast<std::size_t>(i)];
  for (std::int64_t k = 0; k < m; ++k)
    for (std::int64_t i = 0; i < n; ++i) q[static_cast<std::size_t>(k)] += c.zx[static_cast<std::size_t>(i + k * n)] * sm[static_cast<std::size_t>(i)];
  numerics::MultiplyXtSX(s_inv.data(), c.zx.data(), p.data(), work.data(), n, m);
  numerics::CholeskyFactor(p.data(), m, numerics::kCholeskyInverse);
  // With n = m = 1, Z'X = 2, S = 4 and m = 3, the first term is 9/4 = 2.25, q = 1.5 and the
  // inverse is 1, so J = 2.25 - 2.25 = 0, as expected of an exactly identified model.
  return j - numerics::QuadraticForm(p.data(), q.data(), m);
}

}  // namespace

// Expects moments from InstrumentMoments, and zx, f and middle from RobustCovariance, all for the
// same residuals. The form through D is used only when the middle matrix lacks full rank.
double CovarianceContext::JStatistic(CovarianceContext& c) {
  bool done = false;
  const double full_rank = FullRankJStatistic(c, &done);
  if (done) return full_rank;
  const std::int64_t n = c.n, m = c.m;
  std::vector<double> d(static_cast<std::size_t>(n * n));
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j < n; ++j) {
      // Starting the sum at -1 on the diagonal subtracts the identity, so d holds Z'X F' - I,
      // column-major.
      double sum = i == j ? -1.0 : 0.0;
      for (std::int64_t k = 0; k < m; ++k) sum += c.zx[static_cast<std::size_t>(i + k * n)] * c.f[static_cast<std::size_t>(j + k * n)];
      d[static_cast<std::size_t>(i + j * n)] = sum;
    }
  std::vector<double> dsd(static_cast<std::size_t>(n * (n + 1) / 2));
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j <= i; ++j) {
      double sum = 0.0;
      for (std::int64_t k = 0; k < n; ++k)
        for (std::int64_t l = 0; l < n; ++l)
          sum += d[static_cast<std::size_t>(i + k * n)] * SymmetricAt(c.middle.data(), k, l) * d[static_cast<std::size_t>(j + l * n)];
      dsd[static_cast<std::size_t>(PackedIndex(i, j))] = sum;
    }
  // The matrix is replaced by its inverse in place, and the quadratic form below reads that
  // inverse.
  numerics::CholeskyFactor(dsd.data(), n, numerics::kCholeskyStrictInverse);
  return numerics::QuadraticForm(dsd.data(), c.moments.data(), n);
}

}  // namespace quob::estimation

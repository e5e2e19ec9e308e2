// Middle matrices of sandwich covariances, the robust covariance and instrument moments.
#include "estimation/covariance_engines.h"

#include <cmath>

#include "estimation/cross_products.h"
#include "language/working_calendar.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

using numerics::PackedIndex;
using numerics::SymmetricAt;

// HC2 leverage scale 1/sqrt(1 - h) of a row (h from the bread, own rows = regressors).
double LeverageScale(const CovarianceContext& c, const double* x, double factor) {
  // Leverage x'Bx needs a row of the same order as b, so the scale stays 1 when n and m differ,
  // when no weight matrix is set, or for another kind.
  if (c.options == nullptr || c.options->kind != kWindowHC2 || c.n != c.m || c.b.empty()) return 1.0;
  const double h = factor * numerics::QuadraticForm(c.b.data(), x, c.n);
  // A leverage of 0.75 doubles the score: 1 / sqrt(0.25) = 2. At 1 or above the root would be zero
  // or undefined, so the row is left unscaled.
  return h < 1.0 ? 1.0 / std::sqrt(1.0 - h) : 1.0;
}

// The score of entry t into out; false when the entry is not usable.
bool Score(const CovarianceContext& c, const double* u, const ESample& s, std::int64_t t, int flags, double* out) {
  // The raw row is written to out and turned into the score in place. On false the content of out
  // is not a score, so callers have to skip the entry.
  if (t < s.start || !s.Included(t) || !RowSource::FetchRow(c.rows, t, out)) return false;
  // Spread, weight and factor are looked up at the mapped position k, the residual at the entry t
  // itself.
  const std::int64_t k = s.Mapped(t);
  double v;
  if (u != nullptr) {
    if (!runtime::IsValidValue(u[t])) return false;
    v = s.spread != nullptr ? u[t] / s.spread[k] : u[t];
  } else {
    // Without residuals the row is divided by the root of the spread, so that its outer product
    // carries 1 / spread: a spread of 4 gives 0.5 here and 0.25 in the product.
    v = s.spread != nullptr ? 1.0 / std::sqrt(s.spread[k]) : 1.0;
  }
  // This must come before the loop below, since the leverage is taken from the unscaled row that
  // out still holds.
  v *= LeverageScale(c, out, s.Factor(k));
  for (std::int64_t i = 0; i < c.n; ++i) {
    // Offset and mean are subtracted after the scaling, so both are in units of scores and not of
    // rows.
    out[i] *= v;
    if (c.offset != nullptr) out[i] -= c.offset[i];
    if ((flags & kMiddleCentre) != 0 && c.use_mean_score) out[i] -= c.mean_score[static_cast<std::size_t>(i)];
  }
  return true;
}

void Zero(double* p, std::int64_t n) {
  for (std::int64_t i = 0; i < n; ++i) p[i] = 0.0;
}

// middle += k (a b' + b a'), packed.
void AddCrossTerm(double* middle, const double* a, const double* b, std::int64_t n, double k) {
  // The sum of the two products is symmetric, so the lower triangle is enough; a diagonal element
  // receives 2 k a[i] b[i].
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j <= i; ++j) middle[PackedIndex(i, j)] += k * (a[i] * b[j] + b[i] * a[j]);
}

}  // namespace

// Sizes the context for n instruments and m regressors and clears what an earlier use left behind.
// The weight matrix b is emptied, not sized, so SetWeightMatrix must run before RobustCovariance.
// The options pointer is not touched.
void CovarianceContext::Init(CovarianceContext& c, std::int64_t n, std::int64_t m, const RowSource& rows) {
  c.n = n;
  c.m = m;
  c.rows = rows;
  const auto un = static_cast<std::size_t>(n), um = static_cast<std::size_t>(m);
  c.row.assign(un, 0.0);
  c.lagged_row.assign(un, 0.0);
  // Symmetric matrices are packed, so n = 3 takes 6 elements; zx and f below are full n by m
  // matrices stored by columns.
  c.a.assign(un * (un + 1) / 2, 0.0);
  c.b.clear();
  c.zx.assign(un * um, 0.0);
  c.f.assign(un * um, 0.0);
  c.moments.assign(un, 0.0);
  c.mean_score.assign(un, 0.0);
  c.middle.assign(un * (un + 1) / 2, 0.0);
  c.offset = nullptr;
  c.use_mean_score = false;
}

// This matrix has the order m of the regressors, whereas a has the order n of the instruments. For
// m = 3 six numbers are copied, so the caller's array may go away afterwards.
void CovarianceContext::SetWeightMatrix(CovarianceContext& c, const double* packed) {
  c.b.assign(packed, packed + c.m * (c.m + 1) / 2);
}

// Weighted mean of the scores over the usable entries, left in c.mean_score. A total weight of
// zero, as for an empty sample, gives a mean of zero instead of a division by zero.
void MeanScore(const double* residuals, CovarianceContext& c, const ESample& sample) {
  std::vector<double> sum(static_cast<std::size_t>(c.n), 0.0);
  double weights = 0.0;
  for (std::int64_t t = sample.start; t <= sample.end; ++t) {
    // Flags are 0 so that a mean from an earlier call is not subtracted while the new one is
    // formed.
    if (!Score(c, residuals, sample, t, 0, c.row.data())) continue;
    const double w = sample.Weight(sample.Mapped(t));
    for (std::int64_t i = 0; i < c.n; ++i) sum[static_cast<std::size_t>(i)] += w * c.row[static_cast<std::size_t>(i)];
    weights += w;
  }
  for (std::int64_t i = 0; i < c.n; ++i)
    c.mean_score[static_cast<std::size_t>(i)] = weights != 0.0 ? sum[static_cast<std::size_t>(i)] / weights : 0.0;
}

// Adds w k(0) s s' for each usable entry and, for each lag i, w k(i) times the cross product with
// the lagged score plus its transpose. Only weights of lags 0 and above are read, so a window that
// differs between i and -i needs the full form below. Returns the number of usable entries.
std::int64_t CovarianceMiddleLags(double* middle, const double* residuals, CovarianceContext& c, int flags,
                                  const ESample& sample) {
  const std::int64_t n = c.n;
  Zero(middle, n * (n + 1) / 2);
  // The mean covers the whole sample, so it has to be complete before the first centred score; it
  // also uses c.row as scratch.
  if (c.use_mean_score) MeanScore(residuals, c, sample);
  // Without options there are no lags, so the inner loop, which reads c.options unchecked, is not
  // entered.
  const std::int64_t lags = c.options != nullptr ? c.options->lags : 0;
  const std::int64_t r = language::PanelPeriods();
  std::int64_t rows = 0;
  double weights = 0.0;
  for (std::int64_t t = sample.start; t <= sample.end; ++t) {
    if (!Score(c, residuals, sample, t, flags, c.row.data())) continue;
    const double w = sample.Weight(sample.Mapped(t));
    const double w0 = c.options != nullptr ? c.options->WindowWeight(0) : 1.0;
    numerics::AddScaledOuterProduct(middle, c.row.data(), n, w0 * w);
    ++rows;
    weights += w;
    // The bound keeps t - i inside the sample: the third entry has at most two lags, whatever the
    // window allows.
    for (std::int64_t i = 1; i <= std::min(lags, t - sample.start); ++i) {
      // In a panel, a lag beyond the start of the individual's block would pair two individuals.
      // Longer lags reach back further still, so the loop ends: position 2 allows lags 1 and 2 and
      // stops at 3.
      if (r > 0 && PanelPosition(t, r) - i < 0) break;
      // An unusable lagged entry drops only this pair; longer lags can still be usable.
      if (!Score(c, residuals, sample, t - i, flags, c.lagged_row.data())) continue;
      // The cross term is weighted by the later entry t; the weight of t - i does not enter.
      AddCrossTerm(middle, c.row.data(), c.lagged_row.data(), n, c.options->WindowWeight(i) * w);
    }
  }
  // The divisor is the sum of the weights, which equals the row count only when the weights
  // average to 1. With no usable row the matrix stays zero.
  if ((flags & kMiddleDivide) != 0 && rows > 0)
    for (std::int64_t i = 0; i < n * (n + 1) / 2; ++i) middle[i] /= weights;
  return rows;
}

// The same sum as the packed form, but with separate weights for lag i and lag -i, so the result
// need not be symmetric. The caller must provide n * n elements, filled by columns.
std::int64_t CovarianceMiddleLagsFull(double* middle, const double* residuals, CovarianceContext& c, int flags,
                                      const ESample& sample) {
  const std::int64_t n = c.n;
  Zero(middle, n * n);
  if (c.use_mean_score) MeanScore(residuals, c, sample);
  const CovarianceOptions* o = c.options;
  const std::int64_t lags = o != nullptr ? o->lags : 0;
  const std::int64_t r = language::PanelPeriods();
  std::int64_t rows = 0;
  double weights = 0.0;
  auto add = [&](const double* a, const double* b, double k) {
    for (std::int64_t j = 0; j < n; ++j)
      for (std::int64_t i = 0; i < n; ++i) middle[i + j * n] += k * a[i] * b[j];
  };
  for (std::int64_t t = sample.start; t <= sample.end; ++t) {
    if (!Score(c, residuals, sample, t, flags, c.row.data())) continue;
    const double w = sample.Weight(sample.Mapped(t));
    add(c.row.data(), c.row.data(), (o != nullptr ? o->WindowWeight(0) : 1.0) * w);
    ++rows;
    weights += w;
    for (std::int64_t i = 1; i <= std::min(lags, t - sample.start); ++i) {
      if (r > 0 && PanelPosition(t, r) - i < 0) break;
      if (!Score(c, residuals, sample, t - i, flags, c.lagged_row.data())) continue;
      // The second call adds the transposed product with the weight of -i. Equal weights make the
      // pair symmetric and reproduce the packed form.
      add(c.row.data(), c.lagged_row.data(), o->WindowWeight(i) * w);
      add(c.lagged_row.data(), c.row.data(), o->WindowWeight(-i) * w);
    }
  }
  if ((flags & kMiddleDivide) != 0 && rows > 0)
    for (std::int64_t i = 0; i < n * n; ++i) middle[i] /= weights;
  return rows;
}

// Keeps residual products and row products apart: for each lag f the sum of u(t) u(t-f) multiplies
// the summed products of the rows. With no lags this is the homoskedastic form, (u'u / rows) Z'Z
// at unit window weight. Residuals must not be null here, unlike in Score.
std::int64_t CovarianceMiddle(double* middle, const double* residuals, CovarianceContext& c, int flags,
                              const ESample& sample) {
  const std::int64_t n = c.n;
  const std::int64_t lags = c.options != nullptr ? c.options->lags : 0;
  Zero(middle, n * (n + 1) / 2);
  // A negative lag count leaves a zero matrix and reports 0.
  if (lags < 0) return 0;
  const std::int64_t r = language::PanelPeriods();
  std::vector<double> gamma(static_cast<std::size_t>(n * n));
  std::int64_t rows0 = 0;
  // Both ends of a pair go through this test before anything is added, so the residual product and
  // the row product run over the same pairs.
  auto usable = [&](std::int64_t t, double* row) {
    return sample.Included(t) && runtime::IsValidValue(residuals[t]) && RowSource::FetchRow(c.rows, t, row);
  };
  for (std::int64_t f = 0; f <= lags; ++f) {
    Zero(gamma.data(), n * n);
    double g = 0.0;
    // Starting at start + f keeps t - f from falling before the sample.
    for (std::int64_t t = sample.start + f; t <= sample.end; ++t) {
      if (r > 0 && f > 0 && !language::SamePanelIndividual(t, t - f)) break;
      if (!usable(t, c.row.data()) || !usable(t - f, c.lagged_row.data())) continue;
      // Stored by columns, rows of t against rows of t - f; for f above 0 this matrix is generally
      // not symmetric.
      for (std::int64_t i = 0; i < n; ++i)
        for (std::int64_t j = 0; j < n; ++j) gamma[static_cast<std::size_t>(i + j * n)] += c.row[i] * c.lagged_row[j];
      g += residuals[t] * residuals[t - f];
      if (f == 0) ++rows0;
    }
    const double w = c.options != nullptr ? c.options->WindowWeight(f) : 1.0;
    for (std::int64_t i = 0; i < n; ++i)
      for (std::int64_t j = 0; j <= i; ++j) {
        const double gij = gamma[static_cast<std::size_t>(i + j * n)], gji = gamma[static_cast<std::size_t>(j + i * n)];
        // Adding the transpose accounts for lag -f. At f = 0 the matrix is its own transpose, and
        // adding it would count the term twice.
        middle[PackedIndex(i, j)] += f == 0 ? w * g * gij : w * g * (gij + gji);
      }
  }
  if (rows0 > 0) {
    // One division by the row count turns the residual sum into a mean; kMiddleDivide asks for a
    // second one, for the row products. The factors become doubles before they are multiplied, so
    // the square cannot overflow an integer.
    const double d = (flags & kMiddleDivide) != 0 ? static_cast<double>(rows0) * static_cast<double>(rows0)
                                                 : static_cast<double>(rows0);
    for (std::int64_t i = 0; i < n * (n + 1) / 2; ++i) middle[i] /= d;
  }
  return n;
}

// Adds the scores within each group first and takes the outer product of the sum, so cross
// products between entries of one cluster stay in the result. The options must be set, with groups
// that belong to cluster_values, because they are read without a null test.
std::int64_t CovarianceMiddleClustered(double* middle, const double* residuals, CovarianceContext& c, int flags,
                                       const ESample& sample) {
  const std::int64_t n = c.n;
  Zero(middle, n * (n + 1) / 2);
  std::vector<double> g(static_cast<std::size_t>(n));
  ClusterContext cluster{c.options->cluster_values, 0.0};
  std::int64_t rows = 0;
  for (const ValueGroup& group : c.options->groups) {
    cluster.current = group.value;
    Zero(g.data(), n);
    // The first and last entry only bound a group, and entries of other groups can lie in between.
    // With values 7, 3, 7 the group of 7 spans entries 1 to 3 and entry 2 must be passed over.
    for (std::int64_t t = std::max(group.first, sample.start); t <= std::min(group.last, sample.end); ++t) {
      if (OutsideCluster(t, cluster) || !Score(c, residuals, sample, t, flags, c.row.data())) continue;
      for (std::int64_t i = 0; i < n; ++i) g[static_cast<std::size_t>(i)] += c.row[static_cast<std::size_t>(i)];
      ++rows;
    }
    // A group without a usable entry still has a zero sum and adds nothing.
    numerics::AddOuterProduct(middle, g.data(), n);
  }
  // The divisor is the number of entries used, not the number of clusters.
  if ((flags & kMiddleDivide) != 0 && rows > 0)
    for (std::int64_t i = 0; i < n * (n + 1) / 2; ++i) middle[i] /= static_cast<double>(rows);
  return rows;
}

// The clustered flag is tested first and wins if both are set; with neither flag, or without
// options, the form with separate residual products is used.
std::int64_t SelectCovarianceMiddle(double* middle, const double* residuals, CovarianceContext& c, int flags,
                                    const ESample& sample) {
  const std::int32_t f = c.options != nullptr ? c.options->flags : 0;
  if ((f & kCovClustered) != 0) return CovarianceMiddleClustered(middle, residuals, c, flags, sample);
  if ((f & kCovLagWindow) != 0) return CovarianceMiddleLags(middle, residuals, c, flags, sample);
  return CovarianceMiddle(middle, residuals, c, flags, sample);
}

// Computes F'SF with F = A Z'X B, where a and b must have been filled by the caller. When Z = X
// and both are the inverse of X'X, F is that inverse too. The middle matrix, Z'X and F remain in
// the context, where JStatistic reads them.
void CovarianceContext::RobustCovariance(double* cov, const double* residuals, const RowSource& regressors,
                                         const ESample& sample, CovarianceContext& c, bool recompute) {
  const std::int64_t n = c.n, m = c.m;
  c.rows_counted = SelectCovarianceMiddle(c.middle.data(), residuals, c, 0, sample);
  // Without recompute, c.zx must already hold Z'X of this sample. The accumulation adds to what is
  // there, so the matrix is zeroed first.
  if (recompute) {
    Zero(c.zx.data(), n * m);
    std::vector<double> other(static_cast<std::size_t>(m));
    AccumulateCrossProducts2(c.zx.data(), c.rows, n, c.row.data(), regressors, m, other.data(), sample);
  }
  // F = A Z'X B.
  std::vector<double> azx(static_cast<std::size_t>(n * m), 0.0);
  // The product is formed in two steps, A Z'X here and then times B, with symmetric elements
  // looked up in packed storage.
  for (std::int64_t j = 0; j < m; ++j)
    for (std::int64_t i = 0; i < n; ++i) {
      double sum = 0.0;
      for (std::int64_t k = 0; k < n; ++k) sum += SymmetricAt(c.a.data(), i, k) * c.zx[static_cast<std::size_t>(k + j * n)];
      azx[static_cast<std::size_t>(i + j * n)] = sum;
    }
  for (std::int64_t j = 0; j < m; ++j)
    for (std::int64_t i = 0; i < n; ++i) {
      double sum = 0.0;
      for (std::int64_t k = 0; k < m; ++k) sum += azx[static_cast<std::size_t>(i + k * n)] * SymmetricAt(c.b.data(), k, j);
      c.f[static_cast<std::size_t>(i + j * n)] = sum;
    }
  // cov = F' S F.
  std::vector<double> sf(static_cast<std::size_t>(n * m), 0.0);
  // S F is formed once, so that each element of the result needs only one sum over n.
  for (std::int64_t j = 0; j < m; ++j)
    for (std::int64_t i = 0; i < n; ++i) {
      double sum = 0.0;
      for (std::int64_t k = 0; k < n; ++k) sum += SymmetricAt(c.middle.data(), i, k) * c.f[static_cast<std::size_t>(k + j * n)];
      sf[static_cast<std::size_t>(i + j * n)] = sum;
    }
  double scale = 1.0;
  if (c.options != nullptr && c.options->kind == kWindowHC1) {
    // Given degrees of freedom take precedence; otherwise they are rows less regressors, so 40
    // rows and 3 regressors scale by 40 / 37. If none are left, the scale stays 1.
    const std::int64_t df = c.options->hc1_degrees_of_freedom > 0 ? c.options->hc1_degrees_of_freedom : c.rows_counted - m;
    if (df > 0) scale = static_cast<double>(c.rows_counted) / static_cast<double>(df);
  }
  // F'SF is symmetric, so the m (m + 1) / 2 elements of the lower triangle are all that is written
  // to cov.
  for (std::int64_t i = 0; i < m; ++i)
    for (std::int64_t j = 0; j <= i; ++j) {
      double sum = 0.0;
      for (std::int64_t k = 0; k < n; ++k) sum += c.f[static_cast<std::size_t>(k + i * n)] * sf[static_cast<std::size_t>(k + j * n)];
      cov[PackedIndex(i, j)] = scale * sum;
    }
}

// Forms Z'u in c.moments. The offset is a value per row, so it is taken off once for each row that
// entered the sum, not for each entry of the sample.
void CovarianceContext::InstrumentMoments(const double* residuals, const ESample& sample, CovarianceContext& c) {
  Zero(c.moments.data(), c.n);
  const std::int64_t count = AccumulateXTv(c.moments.data(), c.rows, c.n, c.row.data(), sample, residuals);
  if (c.offset != nullptr)
    for (std::int64_t i = 0; i < c.n; ++i) c.moments[static_cast<std::size_t>(i)] -= static_cast<double>(count) * c.offset[i];
}

// The quadratic form of Z'u in the weight c.a. As a side effect the moments stay in the context
// for a later JStatistic.
double GMMObjective(const double* residuals, const ESample& sample, CovarianceContext& c) {
  CovarianceContext::InstrumentMoments(residuals, sample, c);
  return numerics::QuadraticForm(c.a.data(), c.moments.data(), c.n);
}

namespace {

// m' (D S D')^- m through the equivalent form m'S^-1 m - q'(X'Z S^-1 Z'X)^-1 q with
// q = X'Z S^-1 m (equal when S has full rank and X'Z W m = 0): the generalised inverse of
// D S D', which has rank n - m, is at the mercy of rounding in its near-zero pivots.
double FullRankJStatistic(const CovarianceContext& c, bool* done) {
  const std::int64_t n = c.n, m = c.m;
  // The factorisation works in place, so it gets a copy; the fallback in JStatistic still needs
  // the middle matrix.
  std::vector<double> s_inv(c.middle);
  *done = numerics::CholeskyFactor(s_inv.data(), n, numerics::kCholeskyInverse) == n;
  // A rank below n means that S has no inverse. The 0.0 is then only a placeholder, and done tells
  // the caller to ignore it.
  if (!*done) return 0.0;
  std::vector<double> sm(static_cast<std::size_t>(n)), q(static_cast<std::size_t>(m), 0.0),
      p(static_cast<std::size_t>(m * (m + 1) / 2)), work(static_cast<std::size_t>(n));
  // S^-1 m is shared by both terms: its product with m is the first one, and its product with X'Z
  // gives q.
  numerics::MultiplySymVector(s_inv.data(), c.moments.data(), sm.data(), n);
  double j = 0.0;
  for (std::int64_t i = 0; i < n; ++i) j += c.moments[static_cast<std::size_t>(i)] * sm[static_cast<std::size_t>(i)];
  for (std::int64_t k = 0; k < m; ++k)
    for (std::int64_t i = 0; i < n; ++i) q[static_cast<std::size_t>(k)] += c.zx[static_cast<std::size_t>(i + k * n)] * sm[static_cast<std::size_t>(i)];
  // Forms X'Z S^-1 Z'X in p, which is then inverted in place for the quadratic form in q.
  numerics::MultiplyXtSX(s_inv.data(), c.zx.data(), p.data(), work.data(), n, m);
  numerics::CholeskyFactor(p.data(), m, numerics::kCholeskyInverse);
  return j - numerics::QuadraticForm(p.data(), q.data(), m);
}

}  // namespace

// Works only on what the context holds, so the middle matrix, Z'X, F and the moments must be from
// the same sample and estimate: RobustCovariance and InstrumentMoments come first. F is needed
// only when S is singular.
double CovarianceContext::JStatistic(CovarianceContext& c) {
  bool done = false;
  const double full_rank = FullRankJStatistic(c, &done);
  if (done) return full_rank;
  const std::int64_t n = c.n, m = c.m;
  // D = Z'X F' - I. Its sign does not matter, because D enters the product D S D' twice.
  std::vector<double> d(static_cast<std::size_t>(n * n));
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j < n; ++j) {
      double sum = i == j ? -1.0 : 0.0;
      for (std::int64_t k = 0; k < m; ++k) sum += c.zx[static_cast<std::size_t>(i + k * n)] * c.f[static_cast<std::size_t>(j + k * n)];
      d[static_cast<std::size_t>(i + j * n)] = sum;
    }
  std::vector<double> dsd(static_cast<std::size_t>(n * (n + 1) / 2));
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j <= i; ++j) {
      // This sum costs n * n operations per element, so the whole product grows with the fourth
      // power of n; it is reached only when the factorisation of S fell short of full rank.
      double sum = 0.0;
      for (std::int64_t k = 0; k < n; ++k)
        for (std::int64_t l = 0; l < n; ++l)
          sum += d[static_cast<std::size_t>(i + k * n)] * SymmetricAt(c.middle.data(), k, l) * d[static_cast<std::size_t>(j + l * n)];
      dsd[static_cast<std::size_t>(PackedIndex(i, j))] = sum;
    }
  // D S D' is singular by construction, so this is the strict variant of the inversion, done in
  // place before the quadratic form in the moments.
  numerics::CholeskyFactor(dsd.data(), n, numerics::kCholeskyStrictInverse);
  return numerics::QuadraticForm(dsd.data(), c.moments.data(), n);
}

}  // namespace quob::estimation

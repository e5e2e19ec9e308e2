// Middle matrices, moments, GMM normal equations and sandwiches of systems of equations.
#include "estimation/covariance/system_covariance.h"

#include <algorithm>
#include <cmath>

#include "estimation/covariance/kronecker_products.h"
#include "language/working_calendar.h"
#include "numerics/packed_kernels.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

using numerics::PackedIndex;
using numerics::SymmetricAt;

// Turns the residual rows and design rows of a system into score covariances, moments and GMM
// equations. Allocate comes first, then AllocateEquation, which sizes the context from the
// selected pairs; the middle-matrix functions then walk the sample through FetchPair, and the
// sandwiches wrap their result in the bread. The record's row buffers are shared scratch, so a
// call overwrites what an earlier one left in them. Packed gives the length of a lower triangle,
// for example 6 for n = 3.
std::size_t Packed(std::int64_t n) { return static_cast<std::size_t>(n * (n + 1) / 2); }

bool Selected(const SystemCovariance& s, std::int64_t i, std::int64_t j) {
  return s.selection == nullptr || s.selection[i * s.k + j] != 0.0;
}

bool AllValid(const double* v, std::int64_t n) {
  for (std::int64_t i = 0; i < n; ++i)
    if (!runtime::IsValidValue(v[i])) return false;
  return true;
}

// The design row x (k) and residual row u (G) of entry t; false when the entry is not usable.
bool FetchPair(SystemCovariance& s, const CovarianceContext& c, const ESample& sample, std::int64_t t, double* u,
               double* x) {
  // The range test lets callers ask for a lagged entry before the sample start and simply get
  // false. On any false return u and x may be partly overwritten and must not be used.
  if (t < sample.start || t > sample.end || !sample.Included(t)) return false;
  if (!RowSource::FetchRow(c.rows, t, x) || !RowSource::FetchRow(s.residual_rows, t, u)) return false;
  return AllValid(x, s.k) && AllValid(u, s.g);
}

// The score u ⊗ x over the selected pairs, less the offset and (call bit 1) the mean score.
void Kronecker(const SystemCovariance& s, const CovarianceContext& c, const double* u, const double* x, int flags,
               double* out) {
  std::int64_t e = 0;
  for (std::int64_t i = 0; i < s.g; ++i)
    for (std::int64_t j = 0; j < s.k; ++j) {
      if (!Selected(s, i, j)) continue;
      double v = u[i] * x[j];
      // The offset and the mean score are indexed by position among the selected pairs, not by i *
      // k + j. With k = 2 and selection {1, 0, 1, 1}, pair (1, 0) is element 1.
      if (c.offset != nullptr) v -= c.offset[e];
      if ((flags & kMiddleCentre) != 0 && c.use_mean_score) v -= c.mean_score[static_cast<std::size_t>(e)];
      out[e++] = v;
    }
}

bool Score(SystemCovariance& s, const CovarianceContext& c, const ESample& sample, std::int64_t t, int flags,
           bool lagged, double* out) {
  // The lagged entry gets its own buffers, so fetching it leaves the current entry's rows intact.
  double* u = lagged ? s.u_lagged.data() : s.u_row.data();
  double* x = lagged ? s.x_lagged.data() : s.x_row.data();
  if (!FetchPair(s, c, sample, t, u, x)) return false;
  Kronecker(s, c, u, x, flags, out);
  return true;
}

void Zero(double* p, std::size_t n) { std::fill(p, p + n, 0.0); }

void Divide(double* p, std::size_t n, double d) {
  for (std::size_t i = 0; i < n; ++i) p[i] /= d;
}

// middle += k (a b' + b a'), packed.
void AddCrossTerm(double* middle, const double* a, const double* b, std::int64_t n, double k) {
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j <= i; ++j) middle[PackedIndex(i, j)] += k * (a[i] * b[j] + b[i] * a[j]);
}

// A skip test placed before the row source's own, for one cluster at a time.
struct ClusterSkip {
  SkipTest previous = nullptr;
  const void* previous_data = nullptr;
  ClusterContext cluster;
};

bool SkipOutsideCluster(std::int64_t entry, const void* data) {
  const auto* d = static_cast<const ClusterSkip*>(data);
  // The earlier test keeps its say: an entry it skips stays skipped whichever cluster is current.
  if (d->previous != nullptr && d->previous(entry, d->previous_data)) return true;
  return OutsideCluster(entry, d->cluster);
}

// Installs the cluster test on the row source and takes it away again on every exit, so a
// later computation on the same context sees every entry.
class InstalledClusterSkip {
 public:
  InstalledClusterSkip(RowSource& rows, const double* values) : rows_(rows) {
    data_.previous = rows.skip;
    data_.previous_data = rows.skip_data;
    data_.cluster.values = values;
    rows.skip = SkipOutsideCluster;
    // The row source now points into this object, which is why copying is deleted and why the
    // object must outlive every fetch made with the test installed.
    rows.skip_data = &data_;
  }
  ~InstalledClusterSkip() {
    rows_.skip = data_.previous;
    rows_.skip_data = data_.previous_data;
  }
  InstalledClusterSkip(const InstalledClusterSkip&) = delete;
  InstalledClusterSkip& operator=(const InstalledClusterSkip&) = delete;
  // Takes effect at once, because the installed skip data is this very object; the test need not
  // be installed again for each cluster.
  void SetCluster(double value) { data_.cluster.current = value; }

 private:
  RowSource& rows_;
  ClusterSkip data_;
};

// out_i = sum_j W_ij A v_j over G blocks of k (W packed G, A packed k).
void ApplyStructured(const SystemCovariance& s, const double* v, double* av, double* out) {
  const std::int64_t g = s.g, k = s.k;
  // A is applied to each block once and the equations are mixed afterwards, which takes g products
  // with A instead of g * g. av holds these intermediate blocks, so it must not overlap v or out.
  for (std::int64_t j = 0; j < g; ++j) numerics::MultiplySymVector(s.block.data(), v + j * k, av + j * k, k);
  for (std::int64_t i = 0; i < g; ++i)
    for (std::int64_t a = 0; a < k; ++a) {
      double sum = 0.0;
      for (std::int64_t j = 0; j < g; ++j) sum += SymmetricAt(s.sigma_inverse.data(), i, j) * av[j * k + a];
      out[i * k + a] = sum;
    }
}

}  // namespace

// Starts from identity weights, under which the equations count equally and without cross terms
// until the caller fills sigma and sigma_inverse. The block, the selection and the row sources are
// left as they were.
void SystemCovariance::Allocate(SystemCovariance& s, std::int64_t g, std::int64_t k) {
  s.g = g;
  s.k = k;
  s.sigma.assign(Packed(g), 0.0);
  for (std::int64_t i = 0; i < g; ++i) s.sigma[static_cast<std::size_t>(PackedIndex(i, i))] = 1.0;
  s.sigma_inverse = s.sigma;
  s.work.assign(static_cast<std::size_t>(g * g), 0.0);
  s.u_row.assign(static_cast<std::size_t>(g), 0.0);
  s.u_lagged = s.u_row;
  s.x_row.assign(static_cast<std::size_t>(k), 0.0);
  s.x_lagged = s.x_row;
  s.rows_counted = 0;
}

std::int64_t SystemCovariance::SelectedPairs(const SystemCovariance& s) {
  std::int64_t n = 0;
  for (std::int64_t i = 0; i < s.g; ++i)
    for (std::int64_t j = 0; j < s.k; ++j) n += Selected(s, i, j) ? 1 : 0;
  return n;
}

void SystemCovariance::AllocateEquation(SystemCovariance& s, CovarianceContext& c, std::int64_t m,
                                        const RowSource& rows) {
  // The pair count depends on g, k and the selection, so all three must be set before this call;
  // changing the selection later would leave the context with the wrong size.
  CovarianceContext::Init(c, SelectedPairs(s), m, rows);
}

void SystemMeanScore(SystemCovariance& s, CovarianceContext& c, const ESample& sample) {
  std::vector<double> sum(static_cast<std::size_t>(c.n), 0.0);
  std::int64_t rows = 0;
  for (std::int64_t t = sample.start; t <= sample.end; ++t) {
    // Flags of 0 keep the mean score itself out of the scores averaged here, while the offset is
    // still taken off. The stored mean is thus the mean after the offset, which matches the order
    // of subtraction in Kronecker.
    if (!Score(s, c, sample, t, 0, false, c.row.data())) continue;
    for (std::int64_t i = 0; i < c.n; ++i) sum[static_cast<std::size_t>(i)] += c.row[static_cast<std::size_t>(i)];
    ++rows;
  }
  // With no usable row the mean is set to zero, which avoids dividing by zero and makes later
  // centring a no-op.
  for (std::int64_t i = 0; i < c.n; ++i)
    c.mean_score[static_cast<std::size_t>(i)] = rows > 0 ? sum[static_cast<std::size_t>(i)] / static_cast<double>(rows) : 0.0;
}

std::int64_t SystemCovarianceMiddleLags(double* middle, SystemCovariance& s, CovarianceContext& c, int flags,
                                        const ESample& sample) {
  const std::int64_t n = c.n;
  // Must precede the main loop: the centred scores read c.mean_score, and the averaging pass uses
  // c.row as its scratch.
  if (c.use_mean_score) SystemMeanScore(s, c, sample);
  Zero(middle, Packed(n));
  const std::int64_t lags = c.options != nullptr ? c.options->lags : 0;
  const std::int64_t r = language::PanelPeriods();
  std::int64_t rows = 0;
  for (std::int64_t t = sample.start; t <= sample.end; ++t) {
    if (!Score(s, c, sample, t, flags, false, c.row.data())) continue;
    numerics::AddOuterProduct(middle, c.row.data(), n);
    ++rows;
    for (std::int64_t i = 1; i <= std::min(lags, t - sample.start); ++i) {
      // A lag may not reach into the previous individual of a panel. At position 2 lags 1 and 2
      // are allowed, and at lag 3 the loop ends, since longer lags would cross the boundary too.
      if (r > 0 && PanelPosition(t, r) - i < 0) break;
      // An unusable lagged entry drops only this one cross term; longer lags of the same entry are
      // still tried.
      if (!Score(s, c, sample, t - i, flags, true, c.lagged_row.data())) continue;
      // Reading c.options is valid here because a null options pointer gives lags = 0 and the lag
      // loop never runs.
      AddCrossTerm(middle, c.row.data(), c.lagged_row.data(), n, c.options->WindowWeight(i));
    }
  }
  if ((flags & kMiddleDivide) != 0 && rows > 0) Divide(middle, Packed(n), static_cast<double>(rows));
  return rows;
}

std::int64_t SystemCovarianceMiddle(double* middle, SystemCovariance& s, CovarianceContext& c, int flags,
                                    const ESample& sample) {
  // The size is the full g * k, not c.n: the selection is not consulted, and middle must have room
  // for Packed(g * k) elements.
  const std::int64_t g = s.g, k = s.k, n = g * k;
  Zero(middle, Packed(n));
  const std::int64_t lags = c.options != nullptr ? c.options->lags : 0;
  if (lags < 0) return 0;
  const std::int64_t r = language::PanelPeriods();
  // Full matrices are needed because the product of a row with a lagged row is not symmetric for f
  // > 0; both are column-major, as AddSymKronecker expects.
  std::vector<double> xf(static_cast<std::size_t>(k * k)), uf(static_cast<std::size_t>(g * g));
  std::int64_t rows0 = 0;
  for (std::int64_t f = 0; f <= lags; ++f) {
    Zero(xf.data(), xf.size());
    Zero(uf.data(), uf.size());
    for (std::int64_t t = sample.start + f; t <= sample.end; ++t) {
      if (r > 0 && f > 0 && !language::SamePanelIndividual(t, t - f)) break;
      // Both entries must be usable before either sum moves, so uf and xf cover the same pairs of
      // entries. At f = 0 the two fetches read the same entry.
      if (!FetchPair(s, c, sample, t, s.u_row.data(), s.x_row.data()) ||
          !FetchPair(s, c, sample, t - f, s.u_lagged.data(), s.x_lagged.data()))
        continue;
      for (std::int64_t b = 0; b < k; ++b)
        for (std::int64_t a = 0; a < k; ++a) xf[static_cast<std::size_t>(a + b * k)] += s.x_row[a] * s.x_lagged[b];
      for (std::int64_t j = 0; j < g; ++j)
        for (std::int64_t i = 0; i < g; ++i) uf[static_cast<std::size_t>(i + j * g)] += s.u_row[i] * s.u_lagged[j];
      if (f == 0) ++rows0;
    }
    if (f == 0) {
      // At lag 0 both sums are symmetric, so their lower triangles suffice. This step has to come
      // first, since KroneckerPacked overwrites middle and the later lags add to it.
      std::vector<double> up(Packed(g)), xp(Packed(k));
      for (std::int64_t i = 0; i < g; ++i)
        for (std::int64_t j = 0; j <= i; ++j) up[static_cast<std::size_t>(PackedIndex(i, j))] = uf[static_cast<std::size_t>(i + j * g)];
      for (std::int64_t a = 0; a < k; ++a)
        for (std::int64_t b = 0; b <= a; ++b) xp[static_cast<std::size_t>(PackedIndex(a, b))] = xf[static_cast<std::size_t>(a + b * k)];
      KroneckerPacked(up.data(), g, xp.data(), k, middle);
      continue;
    }
    const double w = c.options->WindowWeight(f);
    // The window weight goes on one factor only; scaling xf as well would square it in the
    // product.
    for (double& v : uf) v *= w;
    AddSymKronecker(middle, uf.data(), xf.data(), g, k);
  }
  if (rows0 > 0) {
    const double d = static_cast<double>(rows0);
    // uf and xf are each sums over rows, so their product grows with the square of the row count.
    // One division brings it back to the scale of a sum and the second to that of a mean: with 10
    // rows the divisor is 10, or 100 with kMiddleDivide.
    Divide(middle, Packed(n), (flags & kMiddleDivide) != 0 ? d * d : d);
  }
  return rows0;
}

// Sums the scores within a group before squaring, so cross products between entries of one cluster
// are kept. Scores 1 and 2 in the same cluster give 9, where separate outer products would give 5.
// c.options must not be null. The mean score is not computed here, so centring uses whatever
// c.mean_score already holds.
std::int64_t SystemCovarianceMiddleClustered(double* middle, SystemCovariance& s, CovarianceContext& c, int flags,
                                             const ESample& sample) {
  const std::int64_t n = c.n;
  Zero(middle, Packed(n));
  std::vector<double> sum(static_cast<std::size_t>(n));
  // Only the design source carries the cluster test. That is enough, because FetchPair needs both
  // sources to deliver the entry.
  InstalledClusterSkip skip(c.rows, c.options->cluster_values);
  std::int64_t rows = 0;
  for (const ValueGroup& group : c.options->groups) {
    skip.SetCluster(group.value);
    Zero(sum.data(), sum.size());
    // The group's first and last entries merely bound the scan; entries of other clusters lying
    // between them are left to the skip test.
    for (std::int64_t t = std::max(group.first, sample.start); t <= std::min(group.last, sample.end); ++t) {
      if (!Score(s, c, sample, t, flags, false, c.row.data())) continue;
      for (std::int64_t i = 0; i < n; ++i) sum[static_cast<std::size_t>(i)] += c.row[static_cast<std::size_t>(i)];
      ++rows;
    }
    numerics::AddOuterProduct(middle, sum.data(), n);
  }
  if ((flags & kMiddleDivide) != 0 && rows > 0) Divide(middle, Packed(n), static_cast<double>(rows));
  return rows;
}

void SystemCovarianceBlocks(double* middle, const SystemCovariance& s, const CovarianceContext&) {
  // These lists translate a position among the selected pairs back to its equation and column, so
  // the result is packed over the selected pairs alone. No sample row is read; s.block and
  // s.sigma_inverse must be filled beforehand.
  std::vector<std::int64_t> eq, col;
  for (std::int64_t i = 0; i < s.g; ++i)
    for (std::int64_t j = 0; j < s.k; ++j)
      if (Selected(s, i, j)) {
        eq.push_back(i);
        col.push_back(j);
      }
  for (std::size_t r = 0; r < eq.size(); ++r)
    for (std::size_t q = 0; q <= r; ++q)
      middle[PackedIndex(static_cast<std::int64_t>(r), static_cast<std::int64_t>(q))] =
          SymmetricAt(s.block.data(), col[r], col[q]) * SymmetricAt(s.sigma_inverse.data(), eq[q], eq[r]);
}

void SystemMoments(SystemCovariance& s, CovarianceContext& c, const ESample& sample) {
  Zero(c.moments.data(), c.moments.size());
  std::int64_t rows = 0;
  for (std::int64_t t = sample.start; t <= sample.end; ++t) {
    if (!FetchPair(s, c, sample, t, s.u_row.data(), s.x_row.data())) continue;
    // The factor multiplies the product once, not u and x separately. The offset is not subtracted
    // here; SystemGMMObjective does that from the row count.
    const double factor = sample.Factor(sample.Mapped(t));
    std::int64_t e = 0;
    for (std::int64_t i = 0; i < s.g; ++i)
      for (std::int64_t j = 0; j < s.k; ++j)
        if (Selected(s, i, j)) c.moments[static_cast<std::size_t>(e++)] += factor * s.u_row[i] * s.x_row[j];
    ++rows;
  }
  // Kept for SystemGMMObjective, which scales the offset by it, so the moments must be computed
  // before the objective is evaluated.
  s.rows_counted = rows;
}

double SystemGMMObjective(const SystemCovariance& s, const CovarianceContext& c) {
  const std::int64_t n = c.n;
  // Works on a copy so that c.moments stays free of the offset and the objective can be evaluated
  // repeatedly.
  std::vector<double> m(c.moments);
  if (c.offset != nullptr)
    for (std::int64_t i = 0; i < n; ++i) m[static_cast<std::size_t>(i)] -= static_cast<double>(s.rows_counted) * c.offset[i];
  if (!s.structured) return numerics::QuadraticForm(c.a.data(), m.data(), n);
  std::vector<double> am(static_cast<std::size_t>(n));
  // The structured form steps through m in blocks of k, so it requires every pair to be selected,
  // that is n = g * k. Applying A first leaves only the equation weights for SystemQuadraticForm.
  for (std::int64_t j = 0; j < s.g; ++j) numerics::MultiplySymVector(s.block.data(), m.data() + j * s.k, am.data() + j * s.k, s.k);
  return SystemQuadraticForm(s.sigma_inverse.data(), m.data(), am.data(), s.g, s.k);
}

void SystemGMMNormalEquations(const SystemCovariance& s, const CovarianceContext& c, std::int64_t p, double* big_p,
                              double* g) {
  const std::int64_t n = c.n;
  const auto un = static_cast<std::size_t>(n);
  // H = W D, column by column (structured: (S^-1 ⊗ A) D_q).
  std::vector<double> h(un * static_cast<std::size_t>(p)), scratch(un);
  if (s.structured) {
    // Each derivative column is treated as G blocks of k, so this branch also needs n = g * k;
    // scratch carries the A products between the two stages of ApplyStructured.
    for (std::int64_t q = 0; q < p; ++q) ApplyStructured(s, c.zx.data() + q * n, scratch.data(), h.data() + q * n);
  } else {
    numerics::MultiplySymMatrix(c.a.data(), c.zx.data(), h.data(), n, p);
  }
  for (std::int64_t q = 0; q < p; ++q) {
    const double* hq = h.data() + q * n;
    double sum = 0.0;
    for (std::int64_t e = 0; e < n; ++e) sum += hq[e] * c.moments[static_cast<std::size_t>(e)];
    g[q] = sum;
    // P is symmetric because the weight is, so starting r at q covers the lower triangle and
    // leaves no element unset.
    for (std::int64_t r = q; r < p; ++r) {
      const double* dr = c.zx.data() + r * n;
      double v = 0.0;
      for (std::int64_t e = 0; e < n; ++e) v += hq[e] * dr[e];
      big_p[PackedIndex(r, q)] = v;
    }
  }
}

void SystemScoreRow(std::int64_t entry, double* row, std::int64_t count, const void* data) {
  // The row source hands its data over as const, but this transform uses the record's buffers as
  // scratch. The record must therefore be a modifiable object, and two fetches on it must not run
  // at the same time.
  auto& s = *static_cast<SystemCovariance*>(const_cast<void*>(data));
  const std::int64_t g = s.g, p = s.parameters;
  std::fill(row, row + count, 0.0);
  // If either source fails, the row stays at the zeros filled in above, so the entry adds nothing
  // to a sum of scores.
  if (!RowSource::FetchRow(s.residual_rows, entry, s.u_row.data()) ||
      !RowSource::FetchRow(s.derivative_rows, entry, s.derivative_buffer.data()))
    return;
  double scale = 1.0;
  // The score carries the inverse square root, so its outer product carries the full inverse: a
  // spread of 4 scales the row by 0.5 and the product by 0.25.
  if (s.sample != nullptr && s.sample->spread != nullptr) scale = 1.0 / std::sqrt(s.sample->spread[s.sample->Mapped(entry)]);
  // u_lagged is borrowed to hold W u; no lagged residual is involved here.
  numerics::MultiplySymVector(s.sigma_inverse.data(), s.u_row.data(), s.u_lagged.data(), g);
  for (std::int64_t i = 0; i < g; ++i) {
    const double wu = scale * s.u_lagged[i];
    // The derivatives lie equation by equation with p values each, so equation i starts at i * p.
    const double* xi = s.derivative_buffer.data() + i * p;
    for (std::int64_t q = 0; q < std::min(p, count); ++q) row[q] += xi[q] * wu;
  }
}

void SystemCovariance::Robust(SystemCovariance& s, CovarianceContext& c, const ESample& sample, const double* bread,
                              std::int64_t p, double* cov) {
  const std::int64_t n = c.n;
  const std::int32_t flags = c.options != nullptr ? c.options->flags : 0;
  // The order of the tests sets the precedence: clustering wins over a lag window, which wins over
  // the lagged Kronecker form, and the block form is the fallback. The flags argument of 0 asks
  // for neither centring nor the kMiddleDivide division.
  if ((flags & kCovClustered) != 0) SystemCovarianceMiddleClustered(c.middle.data(), s, c, 0, sample);
  else if ((flags & kCovLagWindow) != 0) SystemCovarianceMiddleLags(c.middle.data(), s, c, 0, sample);
  else if ((flags & 2) != 0) SystemCovarianceMiddle(c.middle.data(), s, c, 0, sample);
  else SystemCovarianceBlocks(c.middle.data(), s, c);
  // F = W D B (n x p), then cov = F' S F.
  const auto un = static_cast<std::size_t>(n), up = static_cast<std::size_t>(p);
  std::vector<double> wd(un * up), f(un * up), work(un);
  // Uses c.a as the weight even when s.structured is set, so c.a and c.zx must both be filled
  // before the call.
  numerics::MultiplySymMatrix(c.a.data(), c.zx.data(), wd.data(), n, p);
  numerics::MultiplyMatrixSym(wd.data(), bread, f.data(), n, p);
  numerics::MultiplyXtSX(c.middle.data(), f.data(), cov, work.data(), n, p);
  c.f = f;
}

void SystemCovariance::RobustFromScores(SystemCovariance& s, const CovarianceOptions* options, const ESample& sample,
                                        const double* bread, std::int64_t p, double* cov) {
  RowSource scores;
  scores.n = p;
  scores.transform = SystemScoreRow;
  // The record travels through the row source as untyped data, and SystemScoreRow turns each
  // requested entry into p score values. The single-equation engines can then run without knowing
  // about the system.
  scores.transform_data = &s;
  if (sample.mask != nullptr) {
    scores.skip = MaskSkip;
    scores.skip_data = &sample;
  }
  // SystemScoreRow writes into this buffer without checking its size, so it has to be allocated
  // before the first score is fetched; s.parameters must already be set.
  s.derivative_buffer.assign(static_cast<std::size_t>(s.g * s.parameters), 0.0);
  // The record keeps this pointer after the return, so it is valid only as long as the caller's
  // sample lives.
  s.sample = &sample;
  CovarianceContext c;
  CovarianceContext::Init(c, p, p, scores);
  // A local copy lets the lag count be reset below without changing the caller's options, and
  // supplies defaults when none are given.
  CovarianceOptions o = options != nullptr ? *options : CovarianceOptions{};
  c.options = &o;
  if ((o.flags & kCovClustered) != 0) {
    CovarianceMiddleClustered(c.middle.data(), nullptr, c, 0, sample);
  } else {
    // Without a lag window the plain form is the sum of the score outer products.
    if ((o.flags & kCovLagWindow) == 0) o.lags = 0;
    CovarianceMiddleLags(c.middle.data(), nullptr, c, 0, sample);
  }
  // The bread is copied before cov is written, so the caller may pass the same storage for both.
  const std::vector<double> b(bread, bread + Packed(p));
  numerics::MultiplySymSandwich(c.middle.data(), b.data(), cov, p);
}

}  // namespace quob::estimation

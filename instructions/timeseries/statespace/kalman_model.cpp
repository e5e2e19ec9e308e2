/*
 * Holds the model's setup and the steps that the filter pass calls on it. Init sizes the arrays,
 * InitPresample sets the starting moments, SelectObserved compresses each observation to its
 * usable components, DiffuseUpdate handles entries that still resolve diffuse states, and
 * FinishLikelihood turns the sums into the function value. The state variance has two parts, a
 * finite S and a diffuse Sinf, and diffuse_rank tells whether the second still matters. The small
 * address functions at the top let arrays of several layouts serve as per-entry sources or
 * destinations.
 */
#include "instructions/timeseries/statespace/kalman_model.h"

#include <algorithm>
#include <cmath>

#include "instructions/timeseries/statespace/kalman_linear_algebra.h"
#include "numerics/cholesky.h"
#include "numerics/ergodic_variance.h"
#include "numerics/packed_kernels.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {

using numerics::PackedIndex;
using namespace kalman_la;

namespace {
constexpr double kHalfLog2Pi = 0.9189385332046728;
}  // namespace

// Address of an entry's elements in a block that starts at its first entry: with first = 10 and 3
// elements per entry, entry 12 begins at base + 6.
const double* EntryBlockAddress(std::int64_t entry, void* data) {
  const auto* b = static_cast<const EntryBlock*>(data);
  return b->base + (entry - b->first) * b->elements;
}
double* EntryBlockDestination(std::int64_t entry, void* data) {
  auto* b = static_cast<EntryBlock*>(data);
  return b->base + (entry - b->first) * b->elements;
}
// Here the array is indexed by the entry number itself, with no offset for the start of a range.
const double* EntryElementAddress(std::int64_t entry, void* data) {
  return static_cast<const double*>(data) + entry;
}
// A missing value gives null, so the reader sees no array at that entry instead of a missing
// number.
const double* SeriesValueOrNone(std::int64_t entry, void* data) {
  const double* v = static_cast<const double*>(data) + entry;
  return runtime::IsValidValue(*v) ? v : nullptr;
}
const double* UnitConstant(std::int64_t, void*) {
  // Static, so that the returned address stays valid after the call.
  static const double one = 1.0;
  return &one;
}
const double* FixedArray(std::int64_t, void* data) { return static_cast<const double*>(data); }

// Sizes all work arrays for the given dimensions. The whole model is reset first, so sources,
// destinations and options have to be set after this call.
void KalmanModel::Init(std::int64_t n_, std::int64_t d_, std::int64_t p_, std::int64_t k_) {
  *this = KalmanModel{};
  n = n_;
  d = d_;
  p = p_;
  k = k_;
  const auto nn = static_cast<std::size_t>(n * n);
  for (auto* v : {&S, &Sp, &Sinf, &Sinfp, &Sinf0, &at, &tmp}) v->assign(nn, 0.0);
  const auto wide = static_cast<std::size_t>(std::max(n, k));
  tmp2.assign(wide * wide, 0.0);  // also holds SW (k x k)
  x.assign(static_cast<std::size_t>(n), 0.0);
  xp = x;
  // At least one component, so that the arrays are never empty even with p = 0.
  const auto np = static_cast<std::size_t>(std::max<std::int64_t>(p, 1));
  const auto pp = np * np;
  cc.assign(static_cast<std::size_t>(n) * np, 0.0);
  pc = kt = gain = cc;
  // Room for two n x p products side by side, which DiffuseUpdate needs at once.
  rwork.assign(static_cast<std::size_t>(n) * np * 2, 0.0);
  ec.assign(np, 0.0);
  u = ypred = ec;
  for (auto* v : {&svc, &fc, &finv, &minf, &mstar, &fstar, &tbasis}) v->assign(pp, 0.0);
  observed.assign(np, 0);
  shock_load.assign(static_cast<std::size_t>(n * std::max<std::int64_t>(k, 1)), 0.0);
  fpacked.assign(np * (np + 1) / 2, 0.0);
  // Serves rank decisions on states as well as on observed components, hence the larger of the two
  // sizes.
  flags.assign(static_cast<std::size_t>(std::max<std::int64_t>(std::max(n, p), 1)), 0);
  numerics::QZWorkspaceAlloc(n, std::max<std::int64_t>(k, n), &qz);
  steady.Init(n, p, k);
  sparse_a.Init(n);
}

// Packs the usable components to the front of cc, ec and svc and returns their number m. A
// component needs a valid mean and, unless ignore_y is set, a valid y. For y = (1, missing, 4) and
// MU = (0.5, 0, 1), m is 2, ec is (0.5, 3) and svc holds rows and columns 0 and 2 of SV.
std::int64_t KalmanModel::SelectObserved(const double* c, const double* y, const double* mu,
                                         const double* sv, bool ignore_y) {
  m = 0;
  for (std::int64_t i = 0; i < p; ++i) {
    const bool mean_ok = mu == nullptr || runtime::IsValidValue(mu[i]);
    const bool y_ok = ignore_y || (y != nullptr && runtime::IsValidValue(y[i]));
    observed[static_cast<std::size_t>(i)] = (mean_ok && y_ok) ? 1 : 0;
    if (observed[static_cast<std::size_t>(i)] == 0) continue;
    for (std::int64_t r = 0; r < n; ++r) cc[static_cast<std::size_t>(r + m * n)] = c[r + i * n];
    const double mean = mu != nullptr ? mu[i] : 0.0;
    ec[static_cast<std::size_t>(m)] = (y != nullptr && !ignore_y) ? y[i] - mean : 0.0;
    ++m;
  }
  // Rows and columns of SV of the selected components, in order.
  std::int64_t a = 0;
  // A second loop is needed because svc is laid out with stride m, which is final only now.
  for (std::int64_t i = 0; i < p; ++i) {
    if (observed[static_cast<std::size_t>(i)] == 0) continue;
    std::int64_t b = 0;
    for (std::int64_t j = 0; j < p; ++j) {
      if (observed[static_cast<std::size_t>(j)] == 0) continue;
      svc[static_cast<std::size_t>(a + b * m)] = sv != nullptr ? numerics::SymmetricAt(sv, i, j) : 0.0;
      ++b;
    }
    ++a;
  }
  return m;
}

// Nothing is known about any state: zero mean, no finite variance and the identity as diffuse
// variance.
void KalmanModel::InitDiffuse() {
  std::fill(x.begin(), x.end(), 0.0);
  std::fill(S.begin(), S.end(), 0.0);
  Identity(Sinf.data(), n);
  diffuse_rank = n;
}

// Sets x, S, Sinf and diffuse_rank from the chosen presample. All are cleared first, so a source
// that is absent leaves zeros.
void KalmanModel::InitPresample(std::int64_t t0) {
  std::fill(x.begin(), x.end(), 0.0);
  std::fill(S.begin(), S.end(), 0.0);
  std::fill(Sinf.begin(), Sinf.end(), 0.0);
  diffuse_rank = 0;
  if (presample == kPresampleDiffuse) {
    InitDiffuse();
    return;
  }
  if (presample == kPresampleErgodic) {
    const double* a = A.At(t0);
    const double* sw = SW.At(t0);
    // Without A the transition is the identity, which has no stationary distribution, so every
    // state starts diffuse.
    if (a == nullptr) {
      InitDiffuse();
      return;
    }
    // With no shock variance the presample stays at zero mean and zero variance.
    if (sw == nullptr) return;
    const double* f = F.IsSet() ? F.At(t0) : nullptr;
    const std::int64_t kk = F.IsSet() ? k : n;
    std::vector<double> v(static_cast<std::size_t>(n * (n + 1) / 2)), vd(v.size());
    const std::int64_t rank =
        numerics::ErgodicVariance(a, sw, f, Z.At(t0), n, kk, v.data(), vd.data(), x.data(), &qz);
    Unpack(v.data(), S.data(), n);
    Unpack(vd.data(), Sinf.data(), n);
    // A negative return counts as no diffuse part.
    diffuse_rank = std::max<std::int64_t>(rank, 0);
    return;
  }
  if (const double* x0 = X0.At(t0)) std::copy(x0, x0 + n, x.begin());
  if (const double* sx0 = SX0.At(t0)) Unpack(sx0, S.data(), n);
  // G takes precedence over SH0, which is then not read.
  if (G.At(t0) != nullptr) {
    InitFromG(t0);
    return;
  }
  if (const double* sh0 = SH0.At(t0)) {
    Unpack(sh0, Sinf.data(), n);
    // The factorisation works on copies because the source's array is const.
    std::vector<double> s(sh0, sh0 + n * (n + 1) / 2), scale = s, basis(static_cast<std::size_t>(n * n));
    diffuse_rank = numerics::CholeskyRankBasis(s.data(), n, basis.data(), scale.data(), flags.data());
  }
}

// Presample in which the r combinations G x are stationary and the other n - r directions diffuse.
// Sinf is the projection onto the directions G does not see: for G = (1, -1), G G' is 2 and every
// element of Sinf is 0.5, of rank 1.
void KalmanModel::InitFromG(std::int64_t t0) {
  const double* g = G.At(t0);
  const std::int64_t r = g_rows;
  const auto sz = [](std::int64_t v) { return static_cast<std::size_t>(v); };
  // P = (G G')^-1.
  std::vector<double> ggt(sz(r * r)), pp(sz(r * (r + 1) / 2)), pinv(sz(r * r)), pg(sz(r * n));
  MultiplyABt(g, g, ggt.data(), r, n, r);
  Pack(ggt.data(), pp.data(), r);
  numerics::CholeskyFactor(pp.data(), r, numerics::kCholeskyInverse);
  Unpack(pp.data(), pinv.data(), r);
  MultiplyFull(pinv.data(), g, pg.data(), r, r, n);
  // Sinf = I - G' P G.
  std::vector<double> gpg(sz(n * n));
  CrossFull(g, pg.data(), gpg.data(), r, n, n);
  Identity(Sinf.data(), n);
  for (std::int64_t i = 0; i < n * n; ++i) Sinf[sz(i)] -= gpg[sz(i)];
  diffuse_rank = n - r;
  // Reduced system of G x: transition P G A G', loading P G F (P G), shift P G Z.
  const double* a = A.At(t0);
  const double* f = F.IsSet() ? F.At(t0) : nullptr;
  const double* z = Z.At(t0);
  const double* sw = SW.At(t0);
  // Without shock variance, x and S keep what X0 and SX0 gave them; otherwise both are replaced
  // below.
  if (sw == nullptr) return;
  const std::int64_t kk = f != nullptr ? k : n;
  std::vector<double> pga(sz(r * n)), ar(sz(r * r)), fr(sz(r * kk)), cr(sz(r)), v(sz(r * (r + 1) / 2)), mu(sz(r));
  // An absent A is the identity, so P G A is P G itself.
  if (a != nullptr) MultiplyFull(pg.data(), a, pga.data(), r, n, n);
  else pga = pg;
  MultiplyABt(pga.data(), g, ar.data(), r, n, r);
  if (f != nullptr) MultiplyFull(pg.data(), f, fr.data(), r, n, kk);
  else fr = pg;
  if (z != nullptr) MultiplyFull(pg.data(), z, cr.data(), r, n, 1);
  // A workspace of its own, as the reduced system has r states while qz is sized for n.
  numerics::QZWorkspace ws{};
  numerics::QZWorkspaceAlloc(r, kk, &ws);
  numerics::ErgodicVariance(ar.data(), sw, fr.data(), z != nullptr ? cr.data() : nullptr, r, kk, v.data(), nullptr,
                            mu.data(), &ws);
  // Sigma = G' V G, state G' mu.
  std::vector<double> vf(sz(r * r)), vg(sz(r * n));
  Unpack(v.data(), vf.data(), r);
  MultiplyFull(vf.data(), g, vg.data(), r, r, n);
  CrossFull(g, vg.data(), S.data(), r, n, n);
  std::fill(x.begin(), x.end(), 0.0);
  if (z != nullptr) CrossFull(g, mu.data(), x.data(), r, n, 1);
}

// Update for an entry whose prediction variance has a diffuse part. It returns false, with x, S,
// Sinf and the gain untouched, when the observed components have none; the caller then does the
// ordinary update.
bool KalmanModel::DiffuseUpdate(std::int64_t t) {
  diffuse_handled = false;
  diffuse_consumed = 0;
  if (m == 0) return false;
  const std::int64_t nm = n * m;
  // rwork is split in two halves, Sinf C and then Sigma C. Both are read until the variances have
  // been updated.
  double* kinf = rwork.data();
  double* kst = rwork.data() + nm;
  MultiplyFull(Sinfp.data(), cc.data(), kinf, n, n, m);  // Sinf C
  MultiplyFull(Sp.data(), cc.data(), kst, n, n, m);      // Sigma C
  std::vector<double> finf(static_cast<std::size_t>(m * m));
  CrossFull(cc.data(), kinf, finf.data(), n, m, m);  // C' Sinf C
  CrossFull(cc.data(), kst, fstar.data(), n, m, m);  // C' Sigma C + SV
  for (std::int64_t i = 0; i < m * m; ++i) fstar[static_cast<std::size_t>(i)] += svc[static_cast<std::size_t>(i)];
  std::fill(minf.begin(), minf.end(), 0.0);
  std::fill(mstar.begin(), mstar.end(), 0.0);
  std::int64_t rank = 0;
  if (m == 1) {
    double ctc = 0.0;
    for (std::int64_t i = 0; i < n; ++i) ctc += cc[static_cast<std::size_t>(i)] * cc[static_cast<std::size_t>(i)];
    const double f = finf[0];
    // The bound scales with C'C, so the units of C do not matter: with C'C = 1e6 a diffuse
    // variance below 1e-6 counts as none.
    if (!(f >= 1e-12 * ctc)) return false;
    // mstar stays zero, so the single observation goes wholly to the diffuse part and adds nothing
    // to the sum of squares.
    minf[0] = 1.0 / f;
    rank = 1;
  } else {
    std::vector<double> fp(static_cast<std::size_t>(m * (m + 1) / 2)), ctc(fp.size());
    std::vector<double> ctcfull(static_cast<std::size_t>(m * m));
    CrossFull(cc.data(), cc.data(), ctcfull.data(), n, m, m);
    Pack(finf.data(), fp.data(), m);
    Pack(ctcfull.data(), ctc.data(), m);
    rank = numerics::CholeskyRankBasis(fp.data(), m, tbasis.data(), ctc.data(), flags.data());
    if (rank == 0) return false;
    // The first rank rows of T, T1, carry the diffuse part; the last q, T2, are the combinations
    // handled with finite variance.
    const std::int64_t q = m - rank;
    // R = T F* T'
    std::vector<double> tf(static_cast<std::size_t>(m * m)), rr(tf.size());
    MultiplyFull(tbasis.data(), fstar.data(), tf.data(), m, m, m);
    MultiplyABt(tf.data(), tbasis.data(), rr.data(), m, m, m);
    std::vector<double> t1(static_cast<std::size_t>(rank * m)), t2(static_cast<std::size_t>(q * m));
    for (std::int64_t j = 0; j < m; ++j) {
      for (std::int64_t i = 0; i < rank; ++i) t1[static_cast<std::size_t>(i + j * rank)] = tbasis[static_cast<std::size_t>(i + j * m)];
      for (std::int64_t i = 0; i < q; ++i) t2[static_cast<std::size_t>(i + j * q)] = tbasis[static_cast<std::size_t>(rank + i + j * m)];
    }
    // T1 is cleared of its covariance with T2, becoming T1 - R12 R22^-1 T2, and M* is T2' R22^-1
    // T2. With q = 0 there is nothing to clear and M* stays zero.
    if (q > 0) {
      std::vector<double> r22(static_cast<std::size_t>(q * (q + 1) / 2));
      for (std::int64_t i = 0; i < q; ++i)
        for (std::int64_t j = 0; j <= i; ++j) r22[static_cast<std::size_t>(PackedIndex(i, j))] = rr[static_cast<std::size_t>(rank + i + (rank + j) * m)];
      numerics::CholeskyFactor(r22.data(), q, numerics::kCholeskyInverseFactor);  // L22^-1
      std::vector<double> l22(static_cast<std::size_t>(q * q), 0.0);
      Unpack(r22.data(), l22.data(), q, true);
      // T2~ = L22^-1 T2; R22^-1 T2 = L22^-T T2~.
      std::vector<double> t2s(t2.size()), r22t2(t2.size());
      MultiplyFull(l22.data(), t2.data(), t2s.data(), q, q, m);
      CrossFull(l22.data(), t2s.data(), r22t2.data(), q, q, m);
      for (std::int64_t j = 0; j < m; ++j)
        for (std::int64_t i = 0; i < rank; ++i) {
          double s = 0.0;
          for (std::int64_t l = 0; l < q; ++l) s += rr[static_cast<std::size_t>(i + (rank + l) * m)] * r22t2[static_cast<std::size_t>(l + j * q)];
          t1[static_cast<std::size_t>(i + j * rank)] -= s;
        }
      CrossFull(t2s.data(), t2s.data(), mstar.data(), q, m, m);
    }
    CrossFull(t1.data(), t1.data(), minf.data(), rank, m, m);
  }
  // Log determinant of the variance that M-infinity + M* inverts.
  std::vector<double> msum(static_cast<std::size_t>(m * (m + 1) / 2));
  for (std::int64_t i = 0; i < m; ++i)
    for (std::int64_t j = 0; j <= i; ++j)
      msum[static_cast<std::size_t>(PackedIndex(i, j))] = minf[static_cast<std::size_t>(i + j * m)] + mstar[static_cast<std::size_t>(i + j * m)];
  double log_det_m = 0.0;
  numerics::CholeskyFactor(msum.data(), m, numerics::kCholeskyFactorOnly, &log_det_m);
  // The factored matrix is an inverse, hence the sign: a scalar 0.25 has log determinant -log 4,
  // which gives log 4 here.
  const double log_det = -log_det_m;

  // e = y - MU - C'x.
  std::vector<double> e(static_cast<std::size_t>(m));
  for (std::int64_t j = 0; j < m; ++j) {
    double s = 0.0;
    for (std::int64_t i = 0; i < n; ++i) s += cc[static_cast<std::size_t>(i + j * n)] * xp[static_cast<std::size_t>(i)];
    e[static_cast<std::size_t>(j)] = ec[static_cast<std::size_t>(j)] - s;
  }
  std::vector<double> a1(static_cast<std::size_t>(nm)), a2(a1.size());
  MultiplyFull(kinf, minf.data(), a1.data(), n, m, m);
  MultiplyFull(kst, mstar.data(), a2.data(), n, m, m);
  // The gain applied: Sinf C M-infinity + Sigma C M*.
  for (std::int64_t i = 0; i < nm; ++i) gain[static_cast<std::size_t>(i)] = a1[static_cast<std::size_t>(i)] + a2[static_cast<std::size_t>(i)];
  x = xp;
  for (std::int64_t j = 0; j < m; ++j)
    for (std::int64_t i = 0; i < n; ++i)
      x[static_cast<std::size_t>(i)] += gain[static_cast<std::size_t>(i + j * n)] * e[static_cast<std::size_t>(j)];
  // Sinf -= A1 Kinf'; Sigma -= A2 Kst' - A1 F* A1' + A1 Kst' + Kst A1'.
  std::vector<double> a1f(a1.size());
  MultiplyFull(a1.data(), fstar.data(), a1f.data(), n, m, m);
  Sinf = Sinfp;
  S = Sp;
  for (std::int64_t c = 0; c < n; ++c)
    for (std::int64_t r = 0; r < n; ++r) {
      double di = 0.0, ds = 0.0;
      for (std::int64_t j = 0; j < m; ++j) {
        const auto rj = static_cast<std::size_t>(r + j * n), cj = static_cast<std::size_t>(c + j * n);
        di += a1[rj] * kinf[cj];
        ds += a2[rj] * kst[cj] - a1f[rj] * a1[cj] + a1[rj] * kst[cj] + kst[rj] * a1[cj];
      }
      Sinf[static_cast<std::size_t>(r + c * n)] -= di;
      S[static_cast<std::size_t>(r + c * n)] -= ds;
    }
  Symmetrize(Sinf.data(), n);
  Symmetrize(S.data(), n);
  double o = 0.0;
  // Only M* enters, so the part of the residual used to resolve diffuse states does not count in
  // the sum of squares.
  for (std::int64_t i = 0; i < m; ++i)
    for (std::int64_t j = 0; j < m; ++j) o += e[static_cast<std::size_t>(i)] * mstar[static_cast<std::size_t>(i + j * m)] * e[static_cast<std::size_t>(j)];

  diffuse_handled = true;
  diffuse_consumed = rank;
  // Each resolved direction lowers the rank by one, and it never falls below zero.
  diffuse_rank = std::max<std::int64_t>(diffuse_rank - rank, 0);
  if (diffuse_rank > 0) {
    std::int64_t resolved = 0;
    for (std::int64_t i = 0; i < n; ++i) {
      const auto ii = static_cast<std::size_t>(i + i * n);
      // A state counts as resolved once its diffuse variance is down to 1e-12 of its starting
      // value, or both are zero. This caps the rank: with n = 3 and two states resolved, at most 1
      // is left.
      if (std::fabs(Sinf0[ii]) * 1e-12 >= std::fabs(Sinf[ii])) ++resolved;
    }
    diffuse_rank = std::min(diffuse_rank, n - resolved);
  }
  if (t >= first_counted) {
    // Directions spent on diffuse states are not counted as observations: m = 3 with rank 1 adds
    // two components.
    const double comps = static_cast<double>(m - rank);
    ++counted_entries;
    ++nobs;
    logdet_sum += log_det;
    ssr += o;
    counted_components += m - rank;
    constant -= kHalfLog2Pi * comps;
    loglik_sum += -kHalfLog2Pi * comps - 0.5 * log_det - 0.5 * o;
  }
  // Residual for VHAT.
  std::copy(e.begin(), e.end(), u.begin());
  return true;
}

// Forms the function value from the sums of the pass. It also changes logdet_sum when there are
// free states, so it should run once per pass.
void KalmanModel::FinishLikelihood(int mode) {
  const double nn = static_cast<double>(free_states + counted_components);
  const double missing = runtime::MissingValue();
  variance_estimate = missing;
  if (mode == kVarianceKnown) {
    function_value = constant - 0.5 * (ssr + logdet_sum);
  } else if (mode == kVarianceConcentrated) {
    variance_estimate = nn > 0 ? ssr / nn : missing;
    // The variance is replaced by its estimate ssr / nn. With nn = 4, ssr = 8 and logdet_sum = 0
    // the estimate is 2 and the value is constant - 0.5 (4 log 2 + 4). A sum of squares of zero
    // would give an infinite logarithm, so the value is missing then.
    function_value = (ssr <= 0.0 || nn <= 0) ? missing
                                             : constant - 0.5 * (nn * std::log(ssr / nn) + logdet_sum + nn);
  } else {
    function_value = loglik_sum;
    // Prior and sample are pooled by their degrees of freedom: prior_df = 4, prior_scale = 1, ssr
    // = 20 and 8 components give 24 / 12 = 2.
    variance_estimate = (prior_df * prior_scale + ssr) / (prior_df + static_cast<double>(counted_components));
  }
  if (free_states > 0 && runtime::IsValidValue(function_value)) {
    // The free states are the last e of the state vector, so their variance is the trailing block
    // of S. Half its log determinant and the normal constant for e components are taken off.
    const std::int64_t e = free_states, off = n - e;
    std::vector<double> blk(static_cast<std::size_t>(e * (e + 1) / 2));
    for (std::int64_t i = 0; i < e; ++i)
      for (std::int64_t j = 0; j <= i; ++j) blk[static_cast<std::size_t>(PackedIndex(i, j))] = S[static_cast<std::size_t>(off + i + (off + j) * n)];
    double ld = 0.0;
    numerics::CholeskyFactor(blk.data(), e, numerics::kCholeskyFactorOnly, &ld);
    function_value -= 0.5 * ld + static_cast<double>(e) * kHalfLog2Pi;
    logdet_sum += ld;
  }
  // Averaged over the same count nn as the variance, after the free states' term has been added.
  mean_log_det = nn > 0 ? logdet_sum / nn : 0.0;
}

}  // namespace quob::timeseries

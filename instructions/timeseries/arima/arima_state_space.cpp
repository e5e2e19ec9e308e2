// The ARMA model in state-space form for the exact likelihood: the companion transition
// of the AR product, the psi weights of the shocks, the stationary presample variance,
// and the Kalman passes that give innovations.
#include <algorithm>
#include <cmath>

#include "instructions/timeseries/arima/arima_model.h"
#include "numerics/eigen_general.h"
#include "numerics/lu.h"
#include "numerics/lu_sparse_rows.h"
#include "numerics/packed_kernels.h"
#include "numerics/polynomial_roots.h"
#include "numerics/qz.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

using numerics::PackedIndex;

// Smallest root modulus of c_0 + ... + c_q z^q from the eigenvalues of its companion
// matrix (first row and subdiagonal, in either storage order: a transpose has the same ones); 0 when they cannot be found. It serves where
// the root search does not converge, as on sparse polynomials of high degree.
double SmallestCompanionRoot(const std::vector<double>& c, std::int64_t q) {
  const auto nn = static_cast<std::size_t>(q * q), n = static_cast<std::size_t>(q);
  std::vector<double> hr(nn, 0.0), hi(nn, 0.0), zr(nn), zi(nn), ort_r(n), ort_i(n), wr(n), wi(n);
  for (std::int64_t j = 0; j < q; ++j) hr[static_cast<std::size_t>(j * q)] = -c[static_cast<std::size_t>(q - 1 - j)] / c[n];
  for (std::int64_t i = 1; i < q; ++i) hr[static_cast<std::size_t>(i + (i - 1) * q)] = 1.0;
  numerics::HessenbergReduce(q, hr.data(), hi.data(), ort_r.data(), ort_i.data());
  if (numerics::HessenbergQR(q, ort_r.data(), ort_i.data(), hr.data(), hi.data(), wr.data(), wi.data(), zr.data(),
                             zi.data()) != 0)
    return 0.0;
  double smallest = 1e300;
  for (std::size_t i = 0; i < n; ++i) smallest = std::min(smallest, std::hypot(wr[i], wi[i]));
  return smallest;
}

// Smallest root modulus of 1 + sum c_k z^(lag_k / step) (equal lags added); 0 when the
// roots cannot be found.
double SmallestRoot(const ArimaLagList& list, const double* x, std::int64_t step) {
  if (list.lags.empty()) return 1e300;
  const std::int64_t q = list.Largest() / step;
  std::vector<double> c(static_cast<std::size_t>(q + 1), 0.0);
  c[0] = 1.0;
  for (std::size_t i = 0; i < list.lags.size(); ++i)
    c[static_cast<std::size_t>(list.lags[i] / step)] += x[list.offset + static_cast<std::int64_t>(i)];
  std::int64_t degree = q;
  while (degree > 0 && c[static_cast<std::size_t>(degree)] == 0.0) --degree;
  if (degree == 0) return 1e300;
  std::vector<numerics::Complex> work(static_cast<std::size_t>(degree + 1)), roots(static_cast<std::size_t>(degree));
  numerics::RealPolynomial poly{c.data(), work.data(), degree};
  numerics::Complex* out = roots.data();
  if (numerics::PolynomialRoots(poly, out) != 0) return SmallestCompanionRoot(c, degree);
  return std::hypot(out[degree - 1].re, out[degree - 1].im);
}

// M(z) = theta(z) Theta(z) has every root of modulus 0.99 or more: theta's roots in z,
// Theta's in w = z^s (modulus 0.99^s), which keeps the root searches at low degree.
bool MAInvertible(const ArimaModel& m) {
  const double* x = m.coefficients.data();
  if (SmallestRoot(m.ma, x, 1) < 0.99) return false;
  return SmallestRoot(m.sma, x, m.span) >= std::pow(0.99, static_cast<double>(m.span));
}

// The LU factors of the Lyapunov system I - T (x) T over the packed unknowns, kept in the
// model with the AR row they belong to; false when singular.
bool FactorLyapunov(ArimaModel& m, const std::vector<double>& a) {
  const std::int64_t r = m.r, size = r * (r + 1) / 2;
  std::vector<double>& M = m.lyapunov;
  M.assign(static_cast<std::size_t>(size * size), 0.0);
  // Nonzeros of row i of T: (column, value).
  auto row_terms = [&](std::int64_t i, std::int64_t* cols, double* vals) -> std::int64_t {
    if (i < r - 1) {
      cols[0] = i + 1;
      vals[0] = 1.0;
      return 1;
    }
    std::int64_t k = 0;
    for (std::int64_t l = 1; l <= r; ++l)
      if (a[static_cast<std::size_t>(l)] != 0.0) {
        cols[k] = r - l;
        vals[k++] = a[static_cast<std::size_t>(l)];
      }
    return k;
  };
  std::vector<std::int64_t> ci(static_cast<std::size_t>(r)), cj(static_cast<std::size_t>(r));
  std::vector<double> vi(static_cast<std::size_t>(r)), vj(static_cast<std::size_t>(r));
  for (std::int64_t i = 0; i < r; ++i) {
    const std::int64_t ni = row_terms(i, ci.data(), vi.data());
    for (std::int64_t j = 0; j <= i; ++j) {
      const std::int64_t row = PackedIndex(i, j);
      M[static_cast<std::size_t>(row + row * size)] += 1.0;
      const std::int64_t nj = row_terms(j, cj.data(), vj.data());
      for (std::int64_t p = 0; p < ni; ++p)
        for (std::int64_t q = 0; q < nj; ++q) {
          const std::int64_t x = ci[static_cast<std::size_t>(p)], y = cj[static_cast<std::size_t>(q)];
          const std::int64_t col = x >= y ? PackedIndex(x, y) : PackedIndex(y, x);
          M[static_cast<std::size_t>(row + col * size)] -= vi[static_cast<std::size_t>(p)] * vj[static_cast<std::size_t>(q)];
        }
    }
  }
  std::int16_t status = 0;
  std::int32_t sign = 0;
  m.perm.assign(static_cast<std::size_t>(size), 0);
  m.scale.assign(static_cast<std::size_t>(size), 0.0);
  // M is I less the products of T's few nonzeros, with no negative zero: the sparse
  // elimination gives the dense one's factors bit for bit.
  m.lyapunov_rows.resize(static_cast<std::size_t>(size));
  numerics::LUDecomposeSparse(&status, M.data(), size, m.perm.data(), m.scale.data(), &sign, m.lyapunov_rows.data());
  m.lyapunov_ar = a;
  m.lyapunov_factored = status != 0;
  numerics::LUSparseRowsOf(M.data(), size, m.lyapunov_sparse);
  return m.lyapunov_factored;
}

// The stationary P of P = T P T' + Q for the companion T (last row a_l at column r - l),
// solved over the packed unknowns; false when singular or a diagonal element is negative.
bool StationaryVariance(ArimaModel& m, const std::vector<double>& a) {
  const std::int64_t r = m.r, size = r * (r + 1) / 2;
  std::vector<double>& M = m.lyapunov;
  std::vector<double>& b = m.lyapunov_rhs;
  b.assign(m.noise.begin(), m.noise.end());
  // The system's matrix depends on the AR row alone: with the row of the last evaluation
  // (always so for a model without AR terms) its factors are reused as they are.
  if (m.lyapunov_ar != a) {
    if (!FactorLyapunov(m, a)) return false;
  } else if (!m.lyapunov_factored) {
    return false;
  }
  std::vector<double> work(static_cast<std::size_t>(size));
  // Over the factors' few nonzero terms, with the whole solve's bits.
  numerics::LUSolveSparse(m.lyapunov_sparse, M.data(), b.data(), size, m.perm.data(), work.data());
  for (std::int64_t i = 0; i < r; ++i)
    if (!(b[static_cast<std::size_t>(PackedIndex(i, i))] >= 0.0)) return false;
  m.initial.assign(b.begin(), b.end());
  return true;
}

// Entries after which the prediction variance has settled (the gain and f stay fixed to
// 1e-13 relative), so the filter may stop propagating it; 0 when it does not settle within
// the range. The Riccati recursion does not depend on the data.
std::int64_t SteadyStateLimit(ArimaModel& m) {
  const std::int64_t r = m.r, length = m.end - m.start + 1;
  if (r == 0) return 0;
  std::vector<double> P(static_cast<std::size_t>(r * r)), Pp(P.size()), TP(P.size()), previous(static_cast<std::size_t>(r), 0.0);
  for (std::int64_t i = 0; i < r; ++i)
    for (std::int64_t j = 0; j < r; ++j) P[static_cast<std::size_t>(i + j * r)] = numerics::SymmetricAt(m.initial.data(), i, j);
  const double* T = m.transition.data();
  for (std::int64_t t = 0; t < length; ++t) {
    // Pp = T P T' + Q.
    for (std::int64_t j = 0; j < r; ++j)
      for (std::int64_t i = 0; i < r; ++i) {
        double s = 0;
        for (std::int64_t k = 0; k < r; ++k) s += T[i + k * r] * P[static_cast<std::size_t>(k + j * r)];
        TP[static_cast<std::size_t>(i + j * r)] = s;
      }
    for (std::int64_t j = 0; j < r; ++j)
      for (std::int64_t i = 0; i < r; ++i) {
        double s = numerics::SymmetricAt(m.noise.data(), i, j);
        for (std::int64_t k = 0; k < r; ++k) s += TP[static_cast<std::size_t>(i + k * r)] * T[j + k * r];
        Pp[static_cast<std::size_t>(i + j * r)] = s;
      }
    const double f = Pp[0];
    if (!(f > 0)) return 0;
    double change = 0;
    for (std::int64_t i = 0; i < r; ++i) change = std::max(change, std::fabs(Pp[static_cast<std::size_t>(i)] - previous[static_cast<std::size_t>(i)]));
    for (std::int64_t i = 0; i < r; ++i) previous[static_cast<std::size_t>(i)] = Pp[static_cast<std::size_t>(i)];
    if (t > 0 && change <= 1e-13 * f) return t + 1;
    for (std::int64_t j = 0; j < r; ++j)
      for (std::int64_t i = 0; i < r; ++i)
        P[static_cast<std::size_t>(i + j * r)] = Pp[static_cast<std::size_t>(i + j * r)] - Pp[static_cast<std::size_t>(i)] * Pp[static_cast<std::size_t>(j)] / f;
  }
  return 0;
}

// The companion filter is built for the wider vector units too, the one that suits the
// processor chosen at run time, with its variance steps inlined; each element still takes
// the same operations in the same order (nothing is fused), so the results do not change.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define QUOB_WIDE_VECTORS __attribute__((target_clones("avx2", "default"), optimize("tree-loop-vectorize", "vect-cost-model=dynamic")))
#else
#define QUOB_WIDE_VECTORS
#endif

// The companion filter keeps its variances by diagonals: diagonal d (the elements (j + d, j))
// at DiagonalStart(r, d) .. + r - d - 1, then one free cell, so that the shift of T P T'
// reads every element one cell on, and the free cell feeds it the new last row.
constexpr std::int64_t DiagonalStart(std::int64_t r, std::int64_t d) { return d * (r + 1) - d * (d - 1) / 2; }
constexpr std::int64_t DiagonalCell(std::int64_t r, std::int64_t i, std::int64_t j) {
  return i >= j ? DiagonalStart(r, i - j) + j : DiagonalStart(r, j - i) + i;
}

// One step of the variance on the diagonal cells: next = (P shifted + Q) - c c' / f with c
// the first column of the shifted P + Q, each element as Pp - Pp_i0 Pp_j0 / f.
inline __attribute__((always_inline)) void DiagonalUpdate(std::int64_t size, const double* __restrict P,
                                                           const double* __restrict noise,
                                                           const double* __restrict products, double f,
                                                           double* __restrict next) {
  for (std::int64_t k = 0; k < size; ++k) next[k] = (P[k + 1] + noise[k]) - products[k] / f;
}

// The Kalman filter of a fully observed range for the companion form, written out: the
// prediction uses the shift structure of the transition (only the AR lags with a
// coefficient enter its last row), the variances are formed on their lower triangles alone,
// kept by diagonals so that a step is one pass over the cells, and the variance stops being
// propagated once it has settled, as the engine does with its covariance limit. Fills out
// with v/sqrt(f) and the engine's accumulators with the likelihood sums. kR is the state's
// size where it is known when compiling (its loops then laid out in full), else 0.
template <std::int64_t kR>
inline __attribute__((always_inline)) bool CompanionPass(ArimaModel& m, const ArimaArray& z, ArimaArray& out) {
  const std::int64_t r = kR > 0 ? kR : m.r;
  KalmanModel& k = m.kalman;
  const auto R = static_cast<std::size_t>(r);
  std::vector<double>& x = k.x;
  std::vector<double>& xp = k.xp;
  std::vector<double>& gain = k.gain;
  std::fill(x.begin(), x.end(), 0.0);
  const std::int64_t size = DiagonalStart(r, r);
  const auto S = static_cast<std::size_t>(size + 1);
  std::vector<double>& P = m.filter_cells;
  std::vector<double>& next = m.filter_next;
  std::vector<double>& noise = m.noise_cells;
  std::vector<double>& products = m.filter_products;
  P.assign(S, 0.0);
  next.assign(S, 0.0);
  noise.assign(S, 0.0);
  products.assign(S, 0.0);
  for (std::int64_t i = 0; i < r; ++i)
    for (std::int64_t j = 0; j <= i; ++j) {
      const auto cell = static_cast<std::size_t>(DiagonalCell(r, i, j));
      P[cell] = numerics::SymmetricAt(m.initial.data(), i, j);
      noise[cell] = m.noise[static_cast<std::size_t>(numerics::PackedIndex(i, j))];
    }
  const double* a = m.ar_row.data();
  // A zero coefficient's terms add zeros to sums that start at +0, which leaves them as
  // they are: they are skipped.
  std::vector<std::int64_t> lags;
  for (std::int64_t l = 1; l <= r; ++l)
    if (a[l] != 0.0) lags.push_back(l);
  double ssr = 0, logdet = 0, f = m.variance, log_f = std::log(f), inv_sqrt_f = 1.0 / std::sqrt(f);
  std::int64_t count = 0;
  bool settled = r == 0;
  std::vector<double>& last_row = k.tmp;  // the last row of T P (its other rows are P's shifted up)
  std::vector<double>& previous = k.pc;   // the first column of the last Pp
  std::fill(previous.begin(), previous.end(), 0.0);
  std::vector<double> column(R);          // the first column of Pp
  for (std::int64_t t = m.start; t <= m.end; ++t) {
    // xp = T x.
    double last = 0;
    for (const std::int64_t l : lags) last += a[l] * x[R - static_cast<std::size_t>(l)];
    for (std::int64_t i = 0; i + 1 < r; ++i) xp[static_cast<std::size_t>(i)] = x[static_cast<std::size_t>(i + 1)];
    if (r > 0) xp[R - 1] = last;
    if (!settled) {
      // The last row of T P and its corner, into the free cells: Pp's last row (zeros, sums
      // of no terms, without AR lags).
      double corner = 0.0;
      if (lags.empty()) {
#pragma GCC unroll 16
        for (std::int64_t d = 1; d < r; ++d) P[static_cast<std::size_t>(DiagonalStart(r, d) + r - d)] = 0.0;
      } else {
        for (std::int64_t j = 0; j < r; ++j) {
          double v = 0;
          for (const std::int64_t l : lags) v += a[l] * P[static_cast<std::size_t>(DiagonalCell(r, r - l, j))];
          last_row[static_cast<std::size_t>(j)] = v;
        }
        for (const std::int64_t l : lags) corner += a[l] * last_row[static_cast<std::size_t>(r - l)];
#pragma GCC unroll 16
        for (std::int64_t d = 1; d < r; ++d) P[static_cast<std::size_t>(DiagonalStart(r, d) + r - d)] = last_row[static_cast<std::size_t>(r - d)];
      }
      P[R] = corner;
      // Pp's first column, element by element as the pass below forms it.
#pragma GCC unroll 16
      for (std::int64_t i = 0; i < r; ++i) {
        const auto cell = static_cast<std::size_t>(DiagonalStart(r, i));
        column[static_cast<std::size_t>(i)] = P[cell + 1] + noise[cell];
      }
      double change = 0;
      f = column[0];
      if (!(f > 0) || !std::isfinite(f)) return false;
      double* __restrict g = gain.data();
      double* __restrict before = previous.data();
      const double* __restrict p0 = column.data();
      for (std::int64_t i = 0; i < r; ++i) g[i] = p0[i] / f;
      for (std::int64_t i = 0; i < r; ++i) {
        const double d = std::fabs(p0[i] - before[i]);
        change = change < d ? d : change;  // std::max: a NaN leaves it as it is
      }
      for (std::int64_t i = 0; i < r; ++i) before[i] = p0[i];
      // Pp_i0 Pp_j0 of every cell of diagonal d.
      double* __restrict prod = products.data();
#pragma GCC unroll 16
      for (std::int64_t d = 0; d < r; ++d) {
        double* __restrict to = prod + DiagonalStart(r, d);
        const double* __restrict lower = p0 + d;
        for (std::int64_t j = 0; j + d < r; ++j) to[j] = lower[j] * p0[j];
      }
      DiagonalUpdate(size, P.data(), noise.data(), prod, f, next.data());
      P.swap(next);
      settled = t > m.start && change <= 1e-13 * f;
      log_f = std::log(f);
      inv_sqrt_f = 1.0 / std::sqrt(f);
    }
    const double zt = z[t];
    const double v = zt - (r > 0 ? xp[0] : 0.0);
    {
      double* __restrict xs = x.data();
      const double* __restrict xps = xp.data();
      const double* __restrict g = gain.data();
      for (std::int64_t i = 0; i < r; ++i) xs[i] = xps[i] + g[i] * v;
    }
    const double u = v * inv_sqrt_f;
    out[t] = u;
    ssr += u * u;
    logdet += log_f;
    ++count;
  }
  k.ssr = ssr;
  k.logdet_sum = logdet;
  k.counted_components = count;
  k.constant = -static_cast<double>(count) * 0.9189385332046728;
  k.free_states = 0;
  k.FinishLikelihood(m.final_mode && !m.fixed_variance ? kVarianceConcentrated : kVarianceKnown);
  return runtime::IsValidValue(k.function_value);
}

// The sizes of small ARMA models and of the monthly seasonal ones (the airline model's is
// 14) are laid out when compiling.
QUOB_WIDE_VECTORS bool CompanionFilter(ArimaModel& m, const ArimaArray& z, ArimaArray& out) {
  switch (m.r) {
    case 1: return CompanionPass<1>(m, z, out);
    case 2: return CompanionPass<2>(m, z, out);
    case 3: return CompanionPass<3>(m, z, out);
    case 4: return CompanionPass<4>(m, z, out);
    case 5: return CompanionPass<5>(m, z, out);
    case 13: return CompanionPass<13>(m, z, out);
    case 14: return CompanionPass<14>(m, z, out);
    default: return CompanionPass<0>(m, z, out);
  }
}

}  // namespace

void KalmanSetup(ArimaModel& m) {
  std::int64_t ar_span = 0, ma_span = 0;
  ar_span = m.ar.Largest() + m.sar.Largest() + (m.differencing_in_model ? m.differencing_span : 0);
  ma_span = m.ma.Largest() + m.sma.Largest();
  m.r = ar_span;
  if (m.r < ma_span + 1) m.r = ma_span == 0 ? ar_span : ma_span + 1;
  const std::int64_t r = m.r;
  KalmanModel& k = m.kalman;
  k.Init(r, 0, 1, 0);
  k.presample = kPresampleX0;
  m.transition.assign(static_cast<std::size_t>(r * r), 0.0);
  m.noise.assign(static_cast<std::size_t>(r * (r + 1) / 2), 0.0);
  m.initial = m.noise;
  m.observation.assign(static_cast<std::size_t>(std::max<std::int64_t>(r, 1)), 0.0);
  if (r > 0) m.observation[0] = 1.0;
  m.psi.assign(static_cast<std::size_t>(std::max<std::int64_t>(r, 1)), 0.0);
  k.A = {&FixedArray, m.transition.data()};
  k.SW = {&FixedArray, m.noise.data()};
  k.SX0 = {&FixedArray, m.initial.data()};
  k.C = {&FixedArray, m.observation.data()};
  if (r == 0) k.SV = {&FixedArray, &m.variance};
  m.lyapunov_ar.clear();
  const std::int64_t length = m.end - m.start + 1;
  m.kalman_v.assign(static_cast<std::size_t>(std::max<std::int64_t>(length, 0)), 0.0);
  m.kalman_f = m.kalman_v;
}

bool ArmaStateSpace(ArimaModel& m) {
  const std::int64_t r = m.r;
  if (!MAInvertible(m)) return false;
  if (r == 0) return true;
  // a_l: the AR product's coefficients with their sign flipped, equal lags added.
  std::vector<double> a(static_cast<std::size_t>(r + 1), 0.0), mcoef(static_cast<std::size_t>(r + 1), 0.0);
  if (m.differencing_in_model) {
    // P(L) Delta(L): the P terms (lag 0 included) times those of Delta.
    for (const ArimaTerm& d : m.differencing) {
      if (d.lag > 0) a[static_cast<std::size_t>(d.lag)] -= d.coefficient;
      for (const ArimaTerm& t : m.ar_product) a[static_cast<std::size_t>(t.lag + d.lag)] -= t.coefficient * d.coefficient;
    }
  } else {
    for (const ArimaTerm& t : m.ar_product) a[static_cast<std::size_t>(t.lag)] -= t.coefficient;
  }
  for (const ArimaTerm& t : m.ma_product)
    if (t.lag <= r) mcoef[static_cast<std::size_t>(t.lag)] += t.coefficient;
  m.ar_row = a;
  std::fill(m.transition.begin(), m.transition.end(), 0.0);
  for (std::int64_t i = 0; i + 1 < r; ++i) m.transition[static_cast<std::size_t>(i + (i + 1) * r)] = 1.0;
  for (std::int64_t l = 1; l <= r; ++l) m.transition[static_cast<std::size_t>((r - 1) + (r - l) * r)] = a[static_cast<std::size_t>(l)];
  m.psi[0] = 1.0;
  for (std::int64_t i = 1; i < r; ++i) {
    double v = mcoef[static_cast<std::size_t>(i)];
    for (std::int64_t l = 1; l <= i; ++l) v += a[static_cast<std::size_t>(l)] * m.psi[static_cast<std::size_t>(i - l)];
    m.psi[static_cast<std::size_t>(i)] = v;
  }
  const double s = m.fixed_variance ? m.variance : 1.0;
  for (std::int64_t i = 0; i < r; ++i)
    for (std::int64_t j = 0; j <= i; ++j)
      m.noise[static_cast<std::size_t>(PackedIndex(i, j))] = s * m.psi[static_cast<std::size_t>(i)] * m.psi[static_cast<std::size_t>(j)];
  if (m.differencing_in_model) {
    // The stable combinations of the states, once: the differencing roots are the
    // diffuse directions the engine starts without a prior.
    if (m.g_rows < 0) {
      numerics::QZWorkspace& ws = m.kalman.qz;
      const std::int64_t c = numerics::QZDecompose(m.transition.data(), r, &ws);
      if (c < 0) return false;
      m.g_basis.assign(static_cast<std::size_t>(std::max<std::int64_t>(c * r, 1)), 0.0);
      if (c > 0 && numerics::QZReorder(m.g_basis.data(), r, &ws) != 0) return false;
      m.g_rows = c;
      m.kalman.g_rows = c;
      if (c > 0) m.kalman.G = {&FixedArray, m.g_basis.data()};
      else m.kalman.presample = kPresampleDiffuse;
    }
    std::fill(m.initial.begin(), m.initial.end(), 0.0);
    m.kalman.covariance_limit = 0;
    return true;
  }
  if (!StationaryVariance(m, a)) return false;
  // Without gaps the filter stops propagating the variance once it has settled: the
  // companion filter finds the entry itself, the engine is told it.
  m.kalman.covariance_limit = m.mask == nullptr && !m.has_missing && m.engine_filter ? SteadyStateLimit(m) : 0;
  return true;
}

bool StandardizedInnovations(ArimaModel& m, const ArimaArray& z, ArimaArray& out) {
  KalmanModel& k = m.kalman;
  if (m.mask == nullptr && !m.has_missing && !m.engine_filter) {
    if (!CompanionFilter(m, z, out)) return false;
    m.mean_log_det = k.mean_log_det;
    m.log_likelihood = k.function_value;
    m.innovation_ssr = k.ssr;
    m.likelihood_count = k.counted_components;
    return true;
  }
  const double missing = runtime::MissingValue();
  k.Y = {&SeriesValueOrNone, const_cast<double*>(z.values.data()) - z.first};
  EntryBlock vb{m.start, 1, m.kalman_v.data()}, fb{m.start, 1, m.kalman_f.data()};
  k.VHAT = {&EntryBlockDestination, &vb};
  k.SVHAT = {&EntryBlockDestination, &fb};
  k.variance_mode = m.final_mode && !m.fixed_variance ? kVarianceConcentrated : kVarianceKnown;
  KalmanRange range;
  range.first = m.start;
  range.last = m.end;
  KalmanFilterPass(k, range);
  k.VHAT = {};
  k.SVHAT = {};
  if (!runtime::IsValidValue(k.function_value)) return false;
  for (std::int64_t t = m.start; t <= m.end; ++t) {
    if (!m.Included(t)) continue;
    const double v = m.kalman_v[static_cast<std::size_t>(t - m.start)];
    const double f = m.kalman_f[static_cast<std::size_t>(t - m.start)];
    out[t] = runtime::IsValidValue(v) && runtime::IsValidValue(f) && f > 0 ? v / std::sqrt(f) : (runtime::IsValidValue(z[t]) ? 0.0 : missing);
  }
  m.mean_log_det = k.mean_log_det;
  m.log_likelihood = k.function_value;
  m.innovation_ssr = k.ssr;
  m.likelihood_count = k.counted_components;
  return true;
}

}  // namespace quob::timeseries

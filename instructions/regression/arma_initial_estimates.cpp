// Preliminary ARMA coefficients from autocovariances.
#include "instructions/regression/arma_initial_estimates.h"

#include <cmath>
#include <cstdlib>

#include "numerics/lu.h"
#include "numerics/polynomial_roots.h"

namespace quob::regression {
namespace {

// Bounds 1 plus the sum of squared MA coefficients: a single coefficient of 31.6 passes (999.56),
// one of 31.7 does not (1005.89).
constexpr double kMaxInnovationScale = 1000.0;

// An autocovariance is the same at lag and -lag, so the sign is dropped. Lags beyond the vector
// count as 0 instead of being read out of range.
double G(const std::vector<double>& g, std::int64_t lag) {
  const auto k = static_cast<std::size_t>(std::llabs(lag));
  return k < g.size() ? g[k] : 0.0;
}

// sum_j phi_j g(|Q + l_i - l_j|) = g(Q + l_i), i = 1..p, by elimination without pivoting.
void SolveAr(const std::vector<std::int64_t>& l, std::vector<double>& phi, const std::vector<double>& g, std::int64_t q) {
  const auto p = static_cast<std::int64_t>(l.size());
  if (p == 0) return;
  std::vector<double> a(static_cast<std::size_t>(p * p)), b(static_cast<std::size_t>(p));
  for (std::int64_t i = 0; i < p; ++i) {
    // Starting beyond the highest MA lag q keeps the MA part out of the equations. With one AR lag
    // of 1 and q = 1 the system is phi g(1) = g(2).
    b[static_cast<std::size_t>(i)] = G(g, q + l[static_cast<std::size_t>(i)]);
    // The matrix is stored column by column. For q > 0 it is in general not symmetric, so
    // exchanging i and j would change the solution.
    for (std::int64_t j = 0; j < p; ++j)
      a[static_cast<std::size_t>(i + j * p)] = G(g, q + l[static_cast<std::size_t>(i)] - l[static_cast<std::size_t>(j)]);
  }
  phi.assign(static_cast<std::size_t>(p), 0.0);
  numerics::GaussSolve(a.data(), b.data(), phi.data(), p);
}

// Autocovariances of the AR-filtered series, lags 0..q.
std::vector<double> Filtered(const std::vector<std::int64_t>& l, const std::vector<double>& phi,
                             const std::vector<double>& g, std::int64_t q) {
  std::vector<double> f(static_cast<std::size_t>(q + 1));
  for (std::int64_t i = 0; i <= q; ++i) {
    double v = G(g, i);
    for (std::size_t j = 0; j < l.size(); ++j) {
      // The two sums expand the covariance of z(t) - sum phi_j z(t - l_j) with itself i entries
      // apart. For one lag of 1 at i = 0 they give g(0) - 2 phi g(1) + phi^2 g(0).
      v -= phi[j] * (G(g, l[j] - i) + G(g, i + l[j]));
      for (std::size_t k = 0; k < l.size(); ++k) v += phi[j] * phi[k] * G(g, l[j] + i - l[k]);
    }
    f[static_cast<std::size_t>(i)] = v;
  }
  return f;
}

// The MA sweeps over the first `count` terms; false when the innovation scale explodes.
bool FitMa(const std::vector<std::int64_t>& m, std::size_t count, std::vector<double>& theta,
           const std::vector<double>& f, std::int64_t iterations) {
  std::fill(theta.begin(), theta.end(), 0.0);
  // The negated test also turns away NaN, and it comes before the division by f[0].
  if (!(f[0] > 0.0)) return false;
  double t = 1.0 / f[0];
  for (std::int64_t sweep = 0; sweep < iterations; ++sweep) {
    for (std::size_t j = 0; j < count; ++j) {
      // Each coefficient uses those already updated in this sweep. For f = {1.25, 0.5} and lag 1,
      // t = 0.8 gives 0.4, then t = 1.16/1.25 = 0.928 gives 0.464, on the way to 0.5. The index
      // needs ascending lags, as f ends at the last one in use.
      double v = t * f[static_cast<std::size_t>(m[j])];
      for (std::size_t k2 = 0; k2 < count; ++k2)
        for (std::size_t k = 0; k < count; ++k)
          if (m[k] == m[j] + m[k2]) v -= theta[k] * theta[k2];
      theta[j] = v;
    }
    double u = 1.0;
    for (std::size_t j = 0; j < count; ++j) u += theta[j] * theta[j];
    if (u > kMaxInnovationScale) return false;
    t = u / f[0];
  }
  // Convergence is not tested: the coefficients after the last sweep are taken.
  return true;
}

}  // namespace

bool PolynomialRootCheck(const std::vector<std::int64_t>& lags, const std::vector<double>& coefficients, bool negate) {
  std::int64_t degree = 0;
  for (std::int64_t lag : lags) degree = std::max(degree, lag);
  if (degree < 1) return true;
  std::vector<double> c(static_cast<std::size_t>(degree + 1), 0.0);
  c[0] = 1.0;
  // Lags not listed keep a 0: lags 1 and 4 fill places 1 and 4 of five. The trailing zeros are
  // then trimmed, so the leading coefficient given to the root finder is not 0.
  for (std::size_t k = 0; k < lags.size(); ++k) c[static_cast<std::size_t>(lags[k])] = negate ? -coefficients[k] : coefficients[k];
  while (degree > 0 && c[static_cast<std::size_t>(degree)] == 0.0) --degree;
  if (degree == 0) return true;
  std::vector<numerics::Complex> work(static_cast<std::size_t>(degree + 1)), roots(static_cast<std::size_t>(degree));
  numerics::RealPolynomial polynomial{c.data(), work.data(), degree};
  numerics::Complex* out = roots.data();
  if (numerics::PolynomialRoots(polynomial, out) != 0) return false;
  const numerics::Complex& last = out[degree - 1];
  const double modulus = last.im == 0.0 ? std::fabs(last.re) : std::sqrt(last.re * last.re + last.im * last.im);
  // The decision rests on the last root the finder returns; the bound of 0.99 lets a modulus
  // slightly below 1 pass.
  return modulus >= 0.99;
}

bool ArmaInitialEstimates(const std::vector<std::int64_t>& ar_lags, std::vector<double>& ar,
                          const std::vector<std::int64_t>& ma_lags, std::vector<double>& ma,
                          const std::vector<double>& g, std::int64_t iterations) {
  ma.assign(ma_lags.size(), 0.0);
  ar.assign(ar_lags.size(), 0.0);
  // Tries all MA terms, then drops the last one after each failure. The AR part is solved again
  // each time, as its equations depend on the highest lag left. The return at q = 0 comes before
  // the unsigned q could wrap.
  for (std::size_t q = ma_lags.size();; --q) {
    const std::int64_t big_q = q > 0 ? ma_lags[q - 1] : 0;
    SolveAr(ar_lags, ar, g, big_q);
    if (q == 0) return true;
    const std::vector<double> f = Filtered(ar_lags, ar, g, big_q);
    if (FitMa(ma_lags, q, ma, f, iterations) &&
        PolynomialRootCheck(std::vector<std::int64_t>(ma_lags.begin(), ma_lags.begin() + static_cast<std::ptrdiff_t>(q)),
                            std::vector<double>(ma.begin(), ma.begin() + static_cast<std::ptrdiff_t>(q)), false))
      return true;
    // Needed for the last round, which returns without calling FitMa: the MA coefficients then
    // stay 0.
    std::fill(ma.begin(), ma.end(), 0.0);
  }
}

}  // namespace quob::regression

// Preliminary ARMA coefficients from autocovariances.
#include "estimation/arma_initial_estimates.h"

#include <cmath>
#include <cstdlib>

#include "numerics/lu.h"
#include "estimation/polynomial_root_check.h"

namespace quob::estimation {
namespace {

// Upper bound for 1 plus the sum of squared MA coefficients; beyond it FitMa gives up on the
// current MA length.
constexpr double kMaxInnovationScale = 1000.0;

// Autocovariances by lag, 0 beyond the given ones.
struct Autocovariances {
  // Borrowed from the caller, so the array must stay alive while this object is used.
  const double* g;
  std::int64_t count;
  double operator()(std::int64_t lag) const {
    // Autocovariances are symmetric in the lag, so callers may pass negative differences.
    const std::int64_t k = std::llabs(lag);
    return k < count ? g[k] : 0.0;
  }
};

// sum_j phi_j g(|Q + l_i - l_j|) = g(Q + l_i), i = 1..p, by elimination without pivoting.
void SolveAr(const std::vector<std::int64_t>& l, std::vector<double>& phi, const Autocovariances& G, std::int64_t q) {
  const auto p = static_cast<std::int64_t>(l.size());
  if (p == 0) return;
  std::vector<double> a(static_cast<std::size_t>(p * p)), b(static_cast<std::size_t>(p));
  for (std::int64_t i = 0; i < p; ++i) {
    b[static_cast<std::size_t>(i)] = G(q + l[static_cast<std::size_t>(i)]);
    for (std::int64_t j = 0; j < p; ++j)
      a[static_cast<std::size_t>(i + j * p)] = G(q + l[static_cast<std::size_t>(i)] - l[static_cast<std::size_t>(j)]);
  }
  phi.assign(static_cast<std::size_t>(p), 0.0);
  numerics::GaussSolve(a.data(), b.data(), phi.data(), p);
}

// Autocovariances of the AR-filtered series, lags 0..q.
std::vector<double> Filtered(const std::vector<std::int64_t>& l, const std::vector<double>& phi,
                             const Autocovariances& G, std::int64_t q) {
  std::vector<double> f(static_cast<std::size_t>(q + 1));
  for (std::int64_t i = 0; i <= q; ++i) {
    // Expands the autocovariance of x(t) - sum phi_j x(t - l_j). With one lag, phi = 0.5, G(0) = 1
    // and G(1) = 0.5, lag 0 gives 1 - 0.5 + 0.25 = 0.75.
    double v = G(i);
    for (std::size_t j = 0; j < l.size(); ++j) {
      v -= phi[j] * (G(l[j] - i) + G(i + l[j]));
      for (std::size_t k = 0; k < l.size(); ++k) v += phi[j] * phi[k] * G(l[j] + i - l[k]);
    }
    f[static_cast<std::size_t>(i)] = v;
  }
  return f;
}

// The MA sweeps over the first `count` terms; false when the innovation scale explodes.
bool FitMa(const std::vector<std::int64_t>& m, std::size_t count, std::vector<double>& theta,
           const std::vector<double>& f, std::int64_t iterations) {
  std::fill(theta.begin(), theta.end(), 0.0);
  if (!(f[0] > 0.0)) return false;
  double t = 1.0 / f[0];
  for (std::int64_t sweep = 0; sweep < iterations; ++sweep) {
    for (std::size_t j = 0; j < count; ++j) {
      // Solves the MA autocovariance equation for one coefficient, using values already updated in
      // this sweep. With lag 1 and f = {1.25, 0.5} the first sweep gives 0.4, the second 0.464,
      // moving towards 0.5.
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
  return true;
}

}  // namespace

bool ArmaInitialEstimates(FilterWeights& ar, FilterWeights& ma, const double* g, std::int64_t count,
                          std::int64_t iterations) {
  const Autocovariances G{g, count};
  const std::vector<std::int64_t>& ar_lags = ar.lags;
  const std::vector<std::int64_t>& ma_lags = ma.lags;
  ma.coefficients.assign(ma_lags.size(), 0.0);
  ar.coefficients.assign(ar_lags.size(), 0.0);
  // Tries the full MA list, then one term fewer each time. The AR part is solved again because its
  // shift follows the last MA lag kept. At q = 0 the MA coefficients are all zero and the AR
  // solution is the unshifted one, which ends the loop before q could wrap.
  for (std::size_t q = ma_lags.size();; --q) {
    const std::int64_t big_q = q > 0 ? ma_lags[q - 1] : 0;
    SolveAr(ar_lags, ar.coefficients, G, big_q);
    if (q == 0) return true;
    const std::vector<double> f = Filtered(ar_lags, ar.coefficients, G, big_q);
    if (FitMa(ma_lags, q, ma.coefficients, f, iterations) &&
        PolynomialRootCheck({ma_lags.data(), ma.coefficients.data(), static_cast<std::int64_t>(q)}, false))
      return true;
    std::fill(ma.coefficients.begin(), ma.coefficients.end(), 0.0);
  }
}

}  // namespace quob::estimation

// Least squares on packed panel cross products and cross products of group sums.
#include "estimation/panel/panel_regression.h"

#include <algorithm>

#include "numerics/cholesky.h"

namespace quob::estimation {
namespace {

// Fits regressions from packed lower-triangle cross products instead of data rows, and builds such
// triangles from entry-indexed columns. PanelLeastSquares expects the regressors in rows 0..k-1
// and the dependent in row k of one triangle, so X'X, X'y and y'y come from the same array. It
// leaves the coefficients and the unscaled inverse in a PanelFit, and HausmanTest compares two of
// these. GroupSumCrossProducts and RawCrossProducts sum in long double and round to double once,
// on return.
inline double At(const double* packed, std::int64_t r, std::int64_t c) {
  return r >= c ? packed[PanelStats::Packed(r, c)] : packed[PanelStats::Packed(c, r)];
}

// b = inverse * g over the packed inverse.
void Multiply(const std::vector<double>& inverse, const std::vector<double>& g, std::vector<double>& b) {
  // b must already hold as many elements as g and be a different vector, because it is written
  // while g is still being read.
  const auto k = static_cast<std::int64_t>(g.size());
  for (std::int64_t a = 0; a < k; ++a) {
    long double s = 0;
    for (std::int64_t c = 0; c < k; ++c) s += static_cast<long double>(At(inverse.data(), a, c)) * g[static_cast<std::size_t>(c)];
    b[static_cast<std::size_t>(a)] = static_cast<double>(s);
  }
}

}  // namespace

PanelFit PanelLeastSquares(const double* cross, std::int64_t m, std::int64_t k, const std::vector<std::int64_t>& z,
                           const double* reference) {
  (void)m;
  PanelFit fit;
  std::vector<double> ref;
  if (reference != nullptr) {
    ref.resize(static_cast<std::size_t>(k * (k + 1) / 2));
    for (std::int64_t a = 0; a < k; ++a)
      for (std::int64_t c = 0; c <= a; ++c) ref[static_cast<std::size_t>(PanelStats::Packed(a, c))] = At(reference, a, c);
  }
  const double* r = reference != nullptr ? ref.data() : nullptr;
  fit.b.assign(static_cast<std::size_t>(k), 0.0);
  fit.inverse.assign(static_cast<std::size_t>(k * (k + 1) / 2), 0.0);
  std::vector<double> g(static_cast<std::size_t>(k), 0.0);
  if (z.empty()) {
    for (std::int64_t a = 0; a < k; ++a) {
      g[static_cast<std::size_t>(a)] = At(cross, k, a);
      for (std::int64_t c = 0; c <= a; ++c) fit.inverse[static_cast<std::size_t>(PanelStats::Packed(a, c))] = At(cross, a, c);
    }
    // The factorization works in place: X'X goes in, its inverse comes out, and the rank is
    // returned. With k = 0 it is skipped and the residual sum of squares is y'y.
    fit.rank = k > 0 ? numerics::CholeskyFactor(fit.inverse.data(), k, numerics::kCholeskyInverse, nullptr, r) : 0;
    Multiply(fit.inverse, g, fit.b);
    // Expands (y - Xb)'(y - Xb), reading X'X from cross because fit.inverse no longer holds it.
    // With X'X = 4, X'y = 6 and y'y = 10, b is 1.5 and the result is 10 - 18 + 9 = 1.
    long double rss = At(cross, k, k);
    for (std::int64_t a = 0; a < k; ++a) {
      const long double ba = fit.b[static_cast<std::size_t>(a)];
      rss -= 2.0L * ba * g[static_cast<std::size_t>(a)];
      for (std::int64_t c = 0; c < k; ++c) rss += ba * fit.b[static_cast<std::size_t>(c)] * At(cross, a, c);
    }
    fit.rss = static_cast<double>(rss);
    return fit;
  }
  // Two-stage: L the inverse Cholesky factor of Z'Z, X* = L Z'X, y* = L Z'y.
  const auto q = static_cast<std::int64_t>(z.size());
  std::vector<double> l(static_cast<std::size_t>(q * (q + 1) / 2));
  for (std::int64_t a = 0; a < q; ++a)
    for (std::int64_t c = 0; c <= a; ++c)
      l[static_cast<std::size_t>(PanelStats::Packed(a, c))] = At(cross, z[static_cast<std::size_t>(a)], z[static_cast<std::size_t>(c)]);
  std::vector<double> zref;
  if (reference != nullptr) {
    zref.resize(l.size());
    for (std::int64_t a = 0; a < q; ++a)
      for (std::int64_t c = 0; c <= a; ++c)
        zref[static_cast<std::size_t>(PanelStats::Packed(a, c))] =
            At(reference, z[static_cast<std::size_t>(a)], z[static_cast<std::size_t>(c)]);
  }
  const std::int64_t z_rank = numerics::CholeskyFactor(l.data(), q, numerics::kCholeskyInverseFactor, nullptr,
                                                       reference != nullptr ? zref.data() : nullptr);
  // Columns 0..k-1 of X*, column k of y*.
  std::vector<double> star(static_cast<std::size_t>(q * (k + 1)), 0.0);
  // Since l is lower triangular, row a needs just the instruments 0..a. The result is stored
  // column by column, q values for each of the k + 1 columns.
  for (std::int64_t a = 0; a < q; ++a)
    for (std::int64_t c = 0; c <= k; ++c) {
      long double s = 0;
      for (std::int64_t d = 0; d <= a; ++d)
        s += static_cast<long double>(l[static_cast<std::size_t>(PanelStats::Packed(a, d))]) * At(cross, z[static_cast<std::size_t>(d)], c);
      star[static_cast<std::size_t>(a + c * q)] = static_cast<double>(s);
    }
  auto dot = [&](std::int64_t c1, std::int64_t c2) {
    long double s = 0;
    for (std::int64_t a = 0; a < q; ++a)
      s += static_cast<long double>(star[static_cast<std::size_t>(a + c1 * q)]) * star[static_cast<std::size_t>(a + c2 * q)];
    return static_cast<double>(s);
  };
  for (std::int64_t a = 0; a < k; ++a) {
    // Products of starred columns equal X'Z(Z'Z)^-1 Z'X and X'Z(Z'Z)^-1 Z'y, so from here the
    // solution runs as in the plain case.
    g[static_cast<std::size_t>(a)] = dot(a, k);
    for (std::int64_t c = 0; c <= a; ++c) fit.inverse[static_cast<std::size_t>(PanelStats::Packed(a, c))] = dot(a, c);
  }
  fit.rank = k > 0 ? numerics::CholeskyFactor(fit.inverse.data(), k, numerics::kCholeskyInverse, nullptr, r) : 0;
  Multiply(fit.inverse, g, fit.b);
  // The residuals use the original regressors, hence cross and not star. The full expansion is
  // needed: b solves the projected equations, so X'Xb need not equal X'y and the shorter y'y -
  // b'X'y would be wrong.
  long double rss = At(cross, k, k), j = 0;
  for (std::int64_t a = 0; a < k; ++a) {
    const long double ba = fit.b[static_cast<std::size_t>(a)];
    rss -= 2.0L * ba * At(cross, k, a);
    for (std::int64_t c = 0; c < k; ++c) rss += ba * fit.b[static_cast<std::size_t>(c)] * At(cross, a, c);
  }
  // j is the squared length of y* - X*b, the part of the residuals the instruments explain; it is
  // not divided by a residual variance here.
  for (std::int64_t a = 0; a < q; ++a) {
    long double u = star[static_cast<std::size_t>(a + k * q)];
    for (std::int64_t c = 0; c < k; ++c) u -= static_cast<long double>(star[static_cast<std::size_t>(a + c * q)]) * fit.b[static_cast<std::size_t>(c)];
    j += u * u;
  }
  fit.rss = static_cast<double>(rss);
  fit.j = static_cast<double>(j);
  fit.j_df = z_rank - fit.rank;
  return fit;
}

// The two inverses have different scales: the fixed one is multiplied by sigma2 here, while the
// random one is subtracted as it stands and must already be a covariance. The random fit must list
// the same k coefficients first, in the same order. With b 2.0 and 1.5, sigma2 = 2 and inverses
// 0.1 and 0.15, V is 0.05 and the statistic 0.25 / 0.05 = 5.
HausmanResult HausmanTest(const PanelFit& fixed, const PanelFit& random, double sigma2) {
  const auto k = static_cast<std::int64_t>(fixed.b.size());
  std::vector<double> d(static_cast<std::size_t>(k)), v(static_cast<std::size_t>(k * (k + 1) / 2));
  for (std::int64_t a = 0; a < k; ++a) {
    d[static_cast<std::size_t>(a)] = fixed.b[static_cast<std::size_t>(a)] - random.b[static_cast<std::size_t>(a)];
    for (std::int64_t c = 0; c <= a; ++c)
      v[static_cast<std::size_t>(PanelStats::Packed(a, c))] =
          sigma2 * At(fixed.inverse.data(), a, c) - At(random.inverse.data(), a, c);
  }
  HausmanResult h;
  h.degrees_of_freedom = k > 0 ? numerics::CholeskyFactor(v.data(), k, numerics::kCholeskyInverse) : 0;
  long double s = 0;
  for (std::int64_t a = 0; a < k; ++a)
    for (std::int64_t c = 0; c < k; ++c)
      s += static_cast<long double>(d[static_cast<std::size_t>(a)]) * At(v.data(), a, c) * d[static_cast<std::size_t>(c)];
  h.statistic = static_cast<double>(s);
  return h;
}

std::vector<double> GroupSumCrossProducts(PanelStats& stats, const std::vector<const double*>& columns,
                                          const language::ESample& sample, int flags) {
  const auto m = static_cast<std::int64_t>(columns.size());
  // Individuals take precedence over periods, and with neither flag the included entries form one
  // group.
  const std::int64_t groups = (flags & kGroupIndividuals) != 0 ? stats.n : (flags & kGroupPeriods) != 0 ? stats.t : 1;
  std::vector<long double> sums(static_cast<std::size_t>(groups * m), 0.0L);
  std::vector<double> counts(static_cast<std::size_t>(groups), 0.0);
  for (std::int64_t e = sample.start; e <= sample.end; ++e) {
    if (!sample.Included(e)) continue;
    const std::int64_t g = (flags & kGroupIndividuals) != 0 ? stats.IndividualOf(e) : (flags & kGroupPeriods) != 0 ? stats.PeriodOf(e) : 0;
    if (g < 0 || g >= groups) continue;
    counts[static_cast<std::size_t>(g)] += 1.0;
    for (std::int64_t c = 0; c < m; ++c) {
      const double* col = columns[static_cast<std::size_t>(c)];
      sums[static_cast<std::size_t>(g * m + c)] += col == nullptr ? 1.0 : col[e];
    }
  }
  std::vector<long double> out(static_cast<std::size_t>(m * (m + 1) / 2), 0.0L);
  for (std::int64_t g = 0; g < groups; ++g) {
    const double n = counts[static_cast<std::size_t>(g)];
    if (n == 0) continue;
    // Dividing s s' by n gives n times the product of the means: a group with the values 1 and 3
    // has sum 4 and adds 16, or 16 / 2 = 8 by count.
    const long double scale = (flags & kGroupByCount) != 0 ? 1.0L / n : 1.0L;
    const long double* s = sums.data() + g * m;
    for (std::int64_t a = 0; a < m; ++a)
      for (std::int64_t c = 0; c <= a; ++c) out[static_cast<std::size_t>(PanelStats::Packed(a, c))] += s[a] * s[c] * scale;
  }
  return {out.begin(), out.end()};
}

std::vector<double> RawCrossProducts(const std::vector<const double*>& columns, const language::ESample& sample) {
  const auto m = static_cast<std::int64_t>(columns.size());
  std::vector<long double> out(static_cast<std::size_t>(m * (m + 1) / 2), 0.0L);
  // Gathers an entry's values first, so the null test runs once per column and not once per pair.
  std::vector<double> row(static_cast<std::size_t>(m));
  for (std::int64_t e = sample.start; e <= sample.end; ++e) {
    if (!sample.Included(e)) continue;
    for (std::int64_t c = 0; c < m; ++c) {
      const double* col = columns[static_cast<std::size_t>(c)];
      row[static_cast<std::size_t>(c)] = col == nullptr ? 1.0 : col[e];
    }
    for (std::int64_t a = 0; a < m; ++a)
      for (std::int64_t c = 0; c <= a; ++c)
        out[static_cast<std::size_t>(PanelStats::Packed(a, c))] +=
            static_cast<long double>(row[static_cast<std::size_t>(a)]) * row[static_cast<std::size_t>(c)];
  }
  return {out.begin(), out.end()};
}

}  // namespace quob::estimation

// Householder QR least squares in extended precision, with columns scaled to unit length
// and dropped (in their order) when their part orthogonal to the earlier ones is too small.
#include "estimation/least_squares/extended_householder.h"

#include <cmath>

#include "numerics/packed_kernels.h"
#include "runtime/numeric_tolerance.h"

namespace quob::estimation {
namespace {

using Extended = long double;

// The weighted design (rows x n, column-major) and the weighted y of the usable rows.
std::int64_t GatherRows(const RowSource& source, std::int64_t n, const ESample& sample, const double* y,
                        std::vector<Extended>& a, std::vector<Extended>& ya) {
  std::vector<double> row(static_cast<std::size_t>(n));
  std::vector<std::vector<Extended>> columns(static_cast<std::size_t>(n));
  for (std::int64_t t = sample.start; t <= sample.end; ++t) {
    if (!sample.Included(t) || !RowSource::FetchRow(source, t, row.data())) continue;
    const std::int64_t k = sample.Mapped(t);
    const Extended f = sqrtl(static_cast<Extended>(sample.Factor(k)));
    for (std::int64_t i = 0; i < n; ++i) columns[static_cast<std::size_t>(i)].push_back(f * row[static_cast<std::size_t>(i)]);
    ya.push_back(f * y[k]);
  }
  const auto m = static_cast<std::int64_t>(ya.size());
  a.reserve(static_cast<std::size_t>(m * n));
  for (const auto& c : columns) a.insert(a.end(), c.begin(), c.end());
  return m;
}

Extended Norm(const Extended* x, std::int64_t from, std::int64_t to) {
  Extended scale = 0.0L, sum = 0.0L;
  for (std::int64_t i = from; i < to; ++i) scale = fmaxl(scale, fabsl(x[i]));
  if (scale == 0.0L) return 0.0L;
  for (std::int64_t i = from; i < to; ++i) sum += (x[i] / scale) * (x[i] / scale);
  return scale * sqrtl(sum);
}

// Reflects x[from..m) with the Householder vector v (v[from..m), v'v = 2).
void Reflect(Extended* x, const Extended* v, std::int64_t from, std::int64_t m) {
  Extended dot = 0.0L;
  for (std::int64_t i = from; i < m; ++i) dot += v[i] * x[i];
  for (std::int64_t i = from; i < m; ++i) x[i] -= dot * v[i];
}

}  // namespace

HouseholderFit HouseholderLeastSquares(const RowSource& source, std::int64_t n, const ESample& sample, const double* y) {
  HouseholderFit fit;
  std::vector<Extended> a, ya;
  const std::int64_t m = GatherRows(source, n, sample, y, a, ya);
  const auto un = static_cast<std::size_t>(n);
  std::vector<Extended> scale(un, 0.0L), v(static_cast<std::size_t>(m)), r(un * un, 0.0L);
  std::vector<std::int64_t> kept;
  auto column = [&](std::int64_t j) { return a.data() + j * m; };
  for (std::int64_t j = 0; j < n; ++j) {
    const Extended norm = Norm(column(j), 0, m);
    scale[static_cast<std::size_t>(j)] = norm > 0.0L ? 1.0L / norm : 0.0L;
    for (std::int64_t i = 0; i < m; ++i) column(j)[i] *= scale[static_cast<std::size_t>(j)];
  }
  const Extended tolerance = 100.0L * runtime::NumericTolerance;
  for (std::int64_t j = 0; j < n; ++j) {
    const auto k = static_cast<std::int64_t>(kept.size());  // rows k.. are still free
    Extended* x = column(j);
    const Extended rest = k < m ? Norm(x, k, m) : 0.0L;
    if (scale[static_cast<std::size_t>(j)] == 0.0L || !(rest > tolerance)) {
      fit.dropped.push_back(j);
      continue;
    }
    // v = (x - alpha e_k) scaled so that v'v = 2; alpha of the sign opposite x_k.
    const Extended alpha = x[k] > 0.0L ? -rest : rest;
    for (std::int64_t i = k; i < m; ++i) v[static_cast<std::size_t>(i)] = x[i];
    v[static_cast<std::size_t>(k)] -= alpha;
    const Extended vnorm = Norm(v.data(), k, m);
    for (std::int64_t i = k; i < m; ++i) v[static_cast<std::size_t>(i)] *= sqrtl(2.0L) / vnorm;
    for (std::int64_t l = j; l < n; ++l) Reflect(column(l), v.data(), k, m);
    Reflect(ya.data(), v.data(), k, m);
    kept.push_back(j);
  }
  const auto rank = static_cast<std::int64_t>(kept.size());
  // R (rank x rank, upper) over the kept columns: row p holds column kept[q] at q >= p.
  for (std::int64_t q = 0; q < rank; ++q)
    for (std::int64_t p = 0; p <= q; ++p) r[static_cast<std::size_t>(p + q * n)] = column(kept[static_cast<std::size_t>(q)])[p];
  // R c = Q'y by back substitution; b = D c.
  std::vector<Extended> c(un, 0.0L);
  for (std::int64_t p = rank - 1; p >= 0; --p) {
    Extended sum = ya[static_cast<std::size_t>(p)];
    for (std::int64_t q = p + 1; q < rank; ++q) sum -= r[static_cast<std::size_t>(p + q * n)] * c[static_cast<std::size_t>(q)];
    c[static_cast<std::size_t>(p)] = sum / r[static_cast<std::size_t>(p + p * n)];
  }
  fit.b.assign(un, 0.0L);
  for (std::int64_t q = 0; q < rank; ++q) {
    const auto j = static_cast<std::size_t>(kept[static_cast<std::size_t>(q)]);
    fit.b[j] = scale[j] * c[static_cast<std::size_t>(q)];
  }
  // (X'X)^-1 = D R^-1 R^-T D: the upper triangle U = R^-1 column by column, then U U'.
  std::vector<Extended> u(un * un, 0.0L);
  for (std::int64_t q = 0; q < rank; ++q) {
    u[static_cast<std::size_t>(q + q * n)] = 1.0L / r[static_cast<std::size_t>(q + q * n)];
    for (std::int64_t p = q - 1; p >= 0; --p) {
      Extended sum = 0.0L;
      for (std::int64_t l = p + 1; l <= q; ++l) sum += r[static_cast<std::size_t>(p + l * n)] * u[static_cast<std::size_t>(l + q * n)];
      u[static_cast<std::size_t>(p + q * n)] = -sum / r[static_cast<std::size_t>(p + p * n)];
    }
  }
  fit.inverse.assign(un * (un + 1) / 2, 0.0L);
  for (std::int64_t p = 0; p < rank; ++p)
    for (std::int64_t q = 0; q <= p; ++q) {
      Extended sum = 0.0L;
      for (std::int64_t l = p; l < rank; ++l) sum += u[static_cast<std::size_t>(p + l * n)] * u[static_cast<std::size_t>(q + l * n)];
      const auto i = kept[static_cast<std::size_t>(p)], j = kept[static_cast<std::size_t>(q)];
      fit.inverse[static_cast<std::size_t>(numerics::PackedIndex(i, j))] =
          scale[static_cast<std::size_t>(i)] * scale[static_cast<std::size_t>(j)] * sum;
    }
  fit.rank = rank;
  return fit;
}

}  // namespace quob::estimation

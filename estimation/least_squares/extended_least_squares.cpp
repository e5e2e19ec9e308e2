// Extended-precision cross products and Cholesky inverse for linear least squares.
#include "estimation/least_squares/extended_least_squares.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "estimation/least_squares/blas_cross_products.h"
#include "estimation/least_squares/extended_householder.h"
#include "estimation/least_squares/overflow_check.h"
#include "estimation/least_squares/row_pieces.h"
#include "numerics/kernel_team.h"
#include "numerics/packed_kernels.h"
#include "runtime/application_hooks.h"
#include "runtime/missing_value.h"
#include "runtime/numeric_tolerance.h"

namespace quob::estimation {
namespace {

using numerics::PackedIndex;

long double Dot(const long double* a, const long double* b, std::int64_t n) {
  long double sum = 0.0L;
  for (std::int64_t i = 0; i < n; ++i) sum += a[i] * b[i];
  return sum;
}

// The pivot test of the double factorisation, on extended values.
bool PivotAccepted(std::int64_t i, long double d, long double g) {
  const long double tol = runtime::NumericTolerance;
  if (!(d > 0.0L)) return false;
  if (i == 0) return true;
  return g >= 0.0L && fabsl(g) > tol * fabsl(100.0L * d);
}

// smallest (when given) receives the least ratio of a pivot to its diagonal element: the
// share of a column's sum of squares left after its projection on the columns before it.
std::int64_t Factor(long double* s, std::int64_t n, long double* smallest = nullptr) {
  std::int64_t rank = n;
  long double* row_i = s;
  if (smallest != nullptr) *smallest = 1.0L;
  for (std::int64_t i = 0; i < n; row_i += i + 1, ++i) {
    const long double d = row_i[i];
    const long double g = d - Dot(row_i, row_i, i);
    if (smallest != nullptr) *smallest = d > 0.0L ? std::min(*smallest, g / d) : 0.0L;
    long double m = 0.0L;
    if (PivotAccepted(i, d, g)) {
      row_i[i] = sqrtl(g);
      m = 1.0L / row_i[i];
    } else {
      --rank;
      row_i[i] = 0.0L;
    }
    long double* row_j = row_i + i + 1;
    for (std::int64_t j = i + 1; j < n; row_j += j + 1, ++j) row_j[i] = (row_j[i] - Dot(row_j, row_i, i)) * m;
  }
  return rank;
}

void InvertLower(long double* s, std::int64_t n) {
  long double* row_i = s;
  for (std::int64_t i = 0; i < n; row_i += i + 1, ++i) {
    const long double e = row_i[i] != 0.0L ? 1.0L / row_i[i] : 0.0L;
    row_i[i] = e;
    for (std::int64_t k = 0; k < i; ++k) row_i[k] *= e;
    if (e == 0.0L) continue;
    long double* row_j = row_i + i + 1;
    for (std::int64_t j = i + 1; j < n; row_j += j + 1, ++j) {
      const long double lji = row_j[i];
      for (std::int64_t k = 0; k < i; ++k) row_j[k] -= lji * row_i[k];
      row_j[i] = -e * lji;
    }
  }
}

void FormInverse(long double* s, std::int64_t n) {
  long double* row_i = s;
  for (std::int64_t i = 0; i < n; row_i += i + 1, ++i)
    for (std::int64_t j = 0; j <= i; ++j) {
      long double sum = 0.0L;
      const long double* row_k = row_i;
      for (std::int64_t k = i; k < n; row_k += k + 1, ++k) sum += row_k[i] * row_k[j];
      row_i[j] = sum;
    }
}

// b = (L L')^-1 xy by substitution; a zero pivot gives a zero component (its column of L
// is zero, so this equals the solution with that regressor removed).
void SolveWithFactor(const long double* l, std::int64_t n, const long double* xy, long double* b) {
  for (std::int64_t i = 0; i < n; ++i) {
    const long double* row_i = l + PackedIndex(i, 0);
    const long double d = row_i[i];
    b[i] = d != 0.0L ? (xy[i] - Dot(row_i, b, i)) / d : 0.0L;
  }
  for (std::int64_t i = n - 1; i >= 0; --i) {
    const long double d = l[PackedIndex(i, i)];
    if (d == 0.0L) {
      b[i] = 0.0L;
      continue;
    }
    long double sum = b[i];
    for (std::int64_t j = i + 1; j < n; ++j) sum -= l[PackedIndex(j, i)] * b[j];
    b[i] = sum / d;
  }
}

// Rows are gathered a block at a time; every sum still adds its terms row by row in entry
// order, so the blocks change no rounding.
constexpr std::int64_t kBlockRows = 128;

// The least pivot share (see Factor) of a design whose BLAS cross products are used: the
// rounding of the block sums in double then moves the inverse by at most about 1e-11 of
// its size, well below the digits reported.
constexpr long double kBlasPivotShare = 1e-4L;

//! Scratch for one pass over the rows: the columns of a block of rows (in the series'
//! storage where they lie there in order, else gathered) and their entries.
struct RowBlock {
  explicit RowBlock(std::int64_t n)
      : values(static_cast<std::size_t>(n * kBlockRows)),
        row(static_cast<std::size_t>(n)),
        columns(static_cast<std::size_t>(n), nullptr) {}
  std::vector<double> values;
  std::vector<double> row;
  std::vector<const double*> columns;
  std::int64_t entries[kBlockRows] = {};
  const double* Column(std::int64_t i) const { return columns[static_cast<std::size_t>(i)]; }
};

std::int64_t NextBlock(const RowSource& source, const ESample& sample, std::int64_t n, std::int64_t& t,
                       RowBlock& block) {
  return RowSource::FetchColumns(source, sample, n, t, kBlockRows, block.values.data(), block.entries,
                                 block.row.data(), block.columns.data());
}

// s[j] += sum over the m rows of a[r] x_j[r] for j < count, four columns at a time.
void AddProducts(long double* s, const long double* a, const RowBlock& block, std::int64_t count, std::int64_t m) {
  std::int64_t j = 0;
  for (; j + 4 <= count; j += 4) {
    const double* x0 = block.Column(j);
    const double* x1 = block.Column(j + 1);
    const double* x2 = block.Column(j + 2);
    const double* x3 = block.Column(j + 3);
    long double s0 = s[j], s1 = s[j + 1], s2 = s[j + 2], s3 = s[j + 3];
    for (std::int64_t r = 0; r < m; ++r) {
      const long double ar = a[r];
      s0 += ar * x0[r];
      s1 += ar * x1[r];
      s2 += ar * x2[r];
      s3 += ar * x3[r];
    }
    s[j] = s0;
    s[j + 1] = s1;
    s[j + 2] = s2;
    s[j + 3] = s3;
  }
  for (; j < count; ++j) {
    const double* x = block.Column(j);
    long double sum = s[j];
    for (std::int64_t r = 0; r < m; ++r) sum += a[r] * x[r];
    s[j] = sum;
  }
}

// Sum of (w/s) u^2 of u = y - b.row over the rows of sample.start..sample.end; with xu,
// also adds sum of (w/s) u row to xu; with residuals, also the residuals of those entries as
// ComputeResidualsExtended gives them (y - the fit summed from 0). Each row's u and fit are
// formed in registers, term by term in the order of i.
long double PieceResidualCrossProduct(const RowSource& source, std::int64_t n, const ESample& sample, const double* y,
                                      const long double* b, long double* xu, double* residuals) {
  RowBlock block(n);
  long double fu[kBlockRows];
  long double rss = 0.0L;
  std::int64_t next = sample.start;  // the first entry whose residual is not yet written
  const double* const* x = block.columns.data();
  for (std::int64_t t = sample.start; t <= sample.end;) {
    const std::int64_t m = NextBlock(source, sample, n, t, block);
    for (std::int64_t r = 0; r < m; ++r) {
      const std::int64_t k = sample.Mapped(block.entries[r]);
      long double u = y[k], fit = 0.0L;
      for (std::int64_t i = 0; i < n; ++i) {
        const long double p = b[i] * x[i][r];
        u -= p;
        fit += p;
      }
      if (residuals != nullptr) {
        for (; next < block.entries[r]; ++next) residuals[next] = runtime::MissingValue();
        residuals[next++] = static_cast<double>(y[k] - fit);
      }
      const long double f = sample.Factor(k);
      fu[r] = f * u;
      rss += fu[r] * u;
    }
    if (residuals != nullptr)
      for (; next < t; ++next) residuals[next] = runtime::MissingValue();
    if (xu != nullptr) AddProducts(xu, fu, block, n, m);
  }
  return rss;
}

// As PieceResidualCrossProduct over the whole sample, xu set rather than added to. A long
// sample is done a piece at a time on a team, the pieces' sums then added in order.
long double ResidualCrossProduct(const RowSource& source, std::int64_t n, const ESample& sample, const double* y,
                                 const long double* b, long double* xu, double* residuals = nullptr) {
  if (xu != nullptr)
    for (std::int64_t i = 0; i < n; ++i) xu[i] = 0.0L;
  const RowPieces pieces = RowPieces::Of(sample.start, sample.end, ReadableInParallel(source));
  if (pieces.count == 1) return PieceResidualCrossProduct(source, n, sample, y, b, xu, residuals);
  const auto stride = static_cast<std::size_t>(n + 1);
  std::vector<long double> sums(static_cast<std::size_t>(pieces.count) * stride, 0.0L);
  numerics::KernelTeam team(pieces.Members());
  team.Run(pieces.count, [&](std::int64_t p) {
    ESample part = sample;
    part.start = pieces.First(p);
    part.end = pieces.Last(p);
    long double* at = sums.data() + static_cast<std::size_t>(p) * stride;
    at[n] = PieceResidualCrossProduct(source, n, part, y, b, xu != nullptr ? at : nullptr, residuals);
  });
  long double rss = 0.0L;
  for (std::int64_t p = 0; p < pieces.count; ++p) {
    const long double* at = sums.data() + static_cast<std::size_t>(p) * stride;
    rss += at[n];
    if (xu != nullptr)
      for (std::int64_t i = 0; i < n; ++i) xu[i] += at[i];
  }
  return rss;
}

// The second pass for a design that fails the Cholesky pivot test.
ExtendedFit SolveByHouseholder(ExtendedFit& fit, const RowSource& source, std::int64_t n, const ESample& sample,
                               const double* y, double* b, double* xx_inverse, double* residuals) {
  HouseholderFit qr = HouseholderLeastSquares(source, n, sample, y);
  fit.rank = qr.rank;
  fit.dropped = std::move(qr.dropped);
  for (std::int64_t i = 0; i < n; ++i) b[i] = static_cast<double>(qr.b[static_cast<std::size_t>(i)]);
  fit.rss = static_cast<double>(ResidualCrossProduct(source, n, sample, y, qr.b.data(), nullptr, residuals));
  fit.residuals_written = residuals != nullptr;
  fit.coefficients = std::move(qr.b);
  for (std::size_t i = 0; i < qr.inverse.size(); ++i) xx_inverse[i] = static_cast<double>(qr.inverse[i]);
  fit.inverse = std::move(qr.inverse);
  return fit;
}

// b from the factor L of X'X (in s) and X'y, refined once by the residuals of the data; the
// RSS of the refined coefficients and (X'X)^-1 from L.
ExtendedFit FinishCholesky(ExtendedFit& fit, const RowSource& source, std::int64_t n, const ESample& sample,
                           const double* y, double* b, double* xx_inverse, std::vector<long double>& s,
                           std::vector<long double>& xy, double* residuals) {
  const auto packed = static_cast<std::size_t>(n * (n + 1) / 2);
  std::vector<long double> bl(static_cast<std::size_t>(n));
  SolveWithFactor(s.data(), n, xy.data(), bl.data());
  for (std::int64_t i = 0; i < n; ++i) b[i] = static_cast<double>(bl[static_cast<std::size_t>(i)]);
  // One refinement step: the residuals of the data give X'u, whose solution corrects b for
  // the rounding of X'X; then the RSS of the refined coefficients.
  ResidualCrossProduct(source, n, sample, y, bl.data(), xy.data());
  std::vector<long double> correction(static_cast<std::size_t>(n));
  SolveWithFactor(s.data(), n, xy.data(), correction.data());
  for (std::int64_t i = 0; i < n; ++i) {
    bl[static_cast<std::size_t>(i)] += correction[static_cast<std::size_t>(i)];
    b[i] = static_cast<double>(bl[static_cast<std::size_t>(i)]);
  }
  const long double rss = ResidualCrossProduct(source, n, sample, y, bl.data(), nullptr, residuals);
  fit.residuals_written = residuals != nullptr;
  fit.rss = static_cast<double>(rss);
  RefuseOverflow(&fit.rss, 1, std::isinf(fit.rss) ? static_cast<double>(std::sqrt(rss / static_cast<long double>(std::max<std::int64_t>(fit.rows, 1)))) : 0.0);
  fit.coefficients = bl;
  InvertLower(s.data(), n);
  FormInverse(s.data(), n);
  for (std::size_t i = 0; i < packed; ++i) xx_inverse[i] = static_cast<double>(s[i]);
  fit.inverse = std::move(s);
  return fit;
}

}  // namespace

std::int64_t AccumulateCrossProductsExtended(long double* s, long double* xy, const RowSource& source, std::int64_t n,
                                             const ESample& sample, const double* y) {
  runtime::PumpMessages(1);
  for (std::int64_t i = 0; i < n * (n + 1) / 2; ++i) s[i] = 0.0L;
  for (std::int64_t i = 0; i < n; ++i) xy[i] = 0.0L;
  RowBlock block(n);
  // a[i * kBlockRows + r] = (w/s) times value i of row r, in extended precision.
  std::vector<long double> a(static_cast<std::size_t>(n * kBlockRows));
  long double fy[kBlockRows];
  std::int64_t rows = 0;
  for (std::int64_t t = sample.start; t <= sample.end;) {
    const std::int64_t m = NextBlock(source, sample, n, t, block);
    for (std::int64_t r = 0; r < m; ++r) {
      const std::int64_t k = sample.Mapped(block.entries[r]);
      const long double f = sample.Factor(k);
      fy[r] = f * y[k];
      for (std::int64_t i = 0; i < n; ++i) a[static_cast<std::size_t>(i * kBlockRows + r)] = f * block.Column(i)[r];
    }
    long double* row_i = s;
    for (std::int64_t i = 0; i < n; row_i += i + 1, ++i) {
      AddProducts(row_i, a.data() + i * kBlockRows, block, i + 1, m);
      const double* x = block.Column(i);
      long double sum = xy[i];
      for (std::int64_t r = 0; r < m; ++r) sum += fy[r] * x[r];
      xy[i] = sum;
    }
    rows += m;
  }
  return rows;
}

std::int64_t CholeskyFactorExtended(long double* s, std::int64_t n) { return Factor(s, n); }

void CholeskySolveExtended(const long double* l, std::int64_t n, const long double* rhs, long double* x) {
  SolveWithFactor(l, n, rhs, x);
}

void CholeskyInverseFromFactor(long double* l, std::int64_t n) {
  InvertLower(l, n);
  FormInverse(l, n);
}

std::int64_t CholeskyInverseExtended(long double* s, std::int64_t n) {
  if (n <= 0) return 0;
  for (std::int64_t i = 0; i < n; ++i)
    if (!std::isfinite(static_cast<double>(s[PackedIndex(i, i)]))) return 0;
  const std::int64_t rank = Factor(s, n);
  InvertLower(s, n);
  FormInverse(s, n);
  return rank;
}

ExtendedFit ExtendedLeastSquares(const RowSource& source, std::int64_t n, const ESample& sample, const double* y,
                                 double* b, double* xx_inverse, double* residuals) {
  ExtendedFit fit;
  const auto packed = static_cast<std::size_t>(n * (n + 1) / 2);
  std::vector<long double> s(packed), xy(static_cast<std::size_t>(n));
  // Unweighted designs whose columns are far from collinear take their cross products from
  // the BLAS; the others, and any whose sums overflow double, are summed row by row in
  // extended precision.
  if (sample.weight == nullptr && sample.spread == nullptr && n > 0) {
    fit.rows = AccumulateCrossProductsBlas(s.data(), xy.data(), source, n, sample, y);
    if (fit.rows >= 0) {
      std::vector<long double> trial(s);
      long double smallest = 0.0L;
      if (Factor(trial.data(), n, &smallest) == n && smallest >= kBlasPivotShare) {
        fit.rank = n;
        s = std::move(trial);
        return FinishCholesky(fit, source, n, sample, y, b, xx_inverse, s, xy, residuals);
      }
    }
  }
  fit.rows = AccumulateCrossProductsExtended(s.data(), xy.data(), source, n, sample, y);
  // Products beyond the range of double cannot give usable estimates or covariances.
  for (std::int64_t i = 0; i < n; ++i) {
    const double d = static_cast<double>(s[static_cast<std::size_t>(PackedIndex(i, i))]);
    const long double mean_square = s[static_cast<std::size_t>(PackedIndex(i, i))] /
                                    static_cast<long double>(std::max<std::int64_t>(fit.rows, 1));
    RefuseOverflow(&d, 1, std::isinf(d) ? static_cast<double>(std::sqrt(mean_square)) : 0.0);
    if (!std::isfinite(d)) return fit;
  }
  fit.rank = Factor(s.data(), n);
  if (fit.rank < n) return SolveByHouseholder(fit, source, n, sample, y, b, xx_inverse, residuals);
  return FinishCholesky(fit, source, n, sample, y, b, xx_inverse, s, xy, residuals);
}


void ComputeResidualsExtended(double* residuals, const double* y, const RowSource& source, const long double* b,
                              std::int64_t n, const ESample& sample) {
  RowBlock block(n);
  long double fit[kBlockRows];
  std::int64_t next = sample.start;  // the first entry not yet written
  for (std::int64_t t = sample.start; t <= sample.end;) {
    const std::int64_t m = NextBlock(source, sample, n, t, block);
    for (std::int64_t r = 0; r < m; ++r) fit[r] = 0.0L;
    for (std::int64_t i = 0; i < n; ++i) {
      const double* x = block.Column(i);
      for (std::int64_t r = 0; r < m; ++r) fit[r] += b[i] * x[r];
    }
    for (std::int64_t r = 0; r < m; ++r) {
      for (; next < block.entries[r]; ++next) residuals[next] = runtime::MissingValue();
      residuals[next] = static_cast<double>(y[sample.Mapped(next)] - fit[r]);
      ++next;
    }
    for (; next < t; ++next) residuals[next] = runtime::MissingValue();
  }
}

}  // namespace quob::estimation

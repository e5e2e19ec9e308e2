// Weighted cross-product accumulation (packed), X'Z, X'v and residuals.
#include "estimation/least_squares/cross_products.h"

#include <cmath>
#include <vector>

#include "estimation/least_squares/overflow_check.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

// Walks the entries of a sample, fetches the row of each included one and sums its weighted
// products, or subtracts its fit from the dependent variable. OLSStep chains the pieces: cross
// products, then X'y, then the inverse and the coefficients, which the residual functions can take
// as b. The row buffers passed in are scratch space and are overwritten on each fetch.
// AccumulateCrossProducts clears its matrix first, while AccumulateCrossProducts2 and
// AccumulateXTv add to what the output already holds.
bool Fetch(const RowSource& source, const ESample& sample, std::int64_t t, double* row) {
  return sample.Included(t) && RowSource::FetchRow(source, t, row);
}

}  // namespace

// The first pass runs only when mean is given, the second forms the products. Without
// kCrossCentre, mean is left holding the weighted sums, not divided by the weights.
std::int64_t AccumulateCrossProducts(double* s, double* mean, const RowSource& source, std::int64_t n, double* row,
                                     const ESample& sample, int flags) {
  runtime::PumpMessages(1);
  const std::int64_t packed = n * (n + 1) / 2;
  for (std::int64_t i = 0; i < packed; ++i) s[i] = 0.0;
  double sum_weights = 0.0;
  if (mean != nullptr) {
    for (std::int64_t i = 0; i < n; ++i) mean[i] = 0.0;
    for (std::int64_t t = sample.start; t <= sample.end; ++t) {
      if (!Fetch(source, sample, t, row)) continue;
      const std::int64_t k = sample.Mapped(t);
      const double w = sample.Weight(k);
      // The second pass scales each row by 1/sqrt(spread) and weights it by w. Using the same two
      // factors here makes this the mean of the scaled rows, so the divisor is the sum of w alone.
      const double f = w / (sample.spread != nullptr ? std::sqrt(sample.spread[k]) : 1.0);
      for (std::int64_t i = 0; i < n; ++i) mean[i] += f * row[i];
      sum_weights += w;
    }
  }
  // Centring needs both a place for the means and a nonzero sum of weights; a call without either
  // is reported as a program bug.
  if ((flags & kCrossCentre) != 0) {
    if (mean == nullptr) runtime::ProgramBug("linreg", 185);
    if (!(sum_weights != 0.0)) runtime::ProgramBug("linreg", 186);
    for (std::int64_t i = 0; i < n; ++i) mean[i] /= sum_weights;
  }
  std::int64_t rows = 0;
  // Cleared because the first pass has already added the same weights.
  sum_weights = 0.0;
  double largest = 0.0;
  for (std::int64_t t = sample.start; t <= sample.end; ++t) {
    if (!Fetch(source, sample, t, row)) continue;
    // Taken from the row as fetched, before scaling and centring change it in place.
    largest = LargestMagnitude(largest, row, n);
    const std::int64_t k = sample.Mapped(t);
    const double w = sample.Weight(k);
    if (sample.spread != nullptr) {
      const double r = 1.0 / std::sqrt(sample.spread[k]);
      for (std::int64_t i = 0; i < n; ++i) row[i] *= r;
    }
    // Must follow the scaling, as the means were built from scaled rows.
    if ((flags & kCrossCentre) != 0)
      for (std::int64_t i = 0; i < n; ++i) row[i] -= mean[i];
    numerics::AddScaledOuterProduct(s, row, n, w);
    ++rows;
    sum_weights += w;
  }
  // Checks the raw sums, before any division by the weights makes them smaller.
  RefuseOverflow(s, packed, largest);
  // The divisor is the sum of weights, not the row count: weights 1 and 3 divide by 4. With no
  // usable row the matrix stays zero.
  if ((flags & kCrossDivideWeights) != 0 && rows > 0)
    for (std::int64_t i = 0; i < packed; ++i) s[i] /= sum_weights;
  return rows;
}

std::int64_t AccumulateCrossProducts2(double* out, const RowSource& source1, std::int64_t p, double* row1,
                                      const RowSource& source2, std::int64_t q, double* row2, const ESample& sample) {
  std::int64_t rows = 0;
  // Summed in extended precision (the instrument-mode covariances are formed from these).
  std::vector<long double> sums(static_cast<std::size_t>(p * q), 0.0L);
  for (std::int64_t t = sample.start; t <= sample.end; ++t) {
    // The sample's mask is tested once, in the first fetch; the second source is read only if the
    // first gave a row.
    if (!Fetch(source1, sample, t, row1) || !RowSource::FetchRow(source2, t, row2)) continue;
    const long double f = sample.Factor(sample.Mapped(t));
    for (std::int64_t k = 0; k < q; ++k) {
      const long double a = f * row2[k];
      // Column k starts at k * p, so with p = 3 element (1, 2) is at 7.
      long double* column = sums.data() + k * p;
      for (std::int64_t i = 0; i < p; ++i) column[i] += a * row1[i];
    }
    ++rows;
  }
  // The earlier content of out joins the extended sum before the single rounding. A caller that
  // wants a fresh result must clear out first.
  for (std::size_t i = 0; i < sums.size(); ++i) out[i] = static_cast<double>(out[i] + sums[i]);
  return rows;
}

std::int64_t AccumulateXTv(double* out, const RowSource& source, std::int64_t n, double* row, const ESample& sample,
                           const double* v) {
  std::int64_t rows = 0;
  std::vector<long double> sums(static_cast<std::size_t>(n), 0.0L);
  for (std::int64_t t = sample.start; t <= sample.end; ++t) {
    if (!Fetch(source, sample, t, row)) continue;
    const std::int64_t k = sample.Mapped(t);
    // v is indexed by the mapped entry, not by t. The cast comes before the multiplication so that
    // the product itself is formed in extended precision.
    const long double a = static_cast<long double>(sample.Factor(k)) * v[k];
    for (std::int64_t i = 0; i < n; ++i) sums[static_cast<std::size_t>(i)] += a * row[i];
    ++rows;
  }
  for (std::int64_t i = 0; i < n; ++i) out[i] = static_cast<double>(out[i] + sums[static_cast<std::size_t>(i)]);
  return rows;
}

// Drops the row count, so a caller cannot tell from the answer that no row was usable.
bool XTvCallback(double* out, const RowSource& source, std::int64_t n, double* row, const ESample& sample,
                 const double* v) {
  AccumulateXTv(out, source, n, row, sample, v);
  return true;
}

// No row is fetched here, so only the mask decides what counts: v is read at every included entry,
// even one whose row would be unusable.
double SampleWeightedSums(const double* v, const ESample& sample) {
  double sum = 0.0;
  for (std::int64_t t = sample.start; t <= sample.end; ++t) {
    if (!sample.Included(t)) continue;
    const std::int64_t k = sample.Mapped(t);
    sum += sample.Factor(k) * v[k] * v[k];
  }
  return sum;
}

std::int64_t CrossMomentsOfSeriesList(double* s, double* mean, std::int64_t n, const ESample& sample,
                                      std::span<const Pair> pairs) {
  ColumnRows rows;
  ColumnRows::Build(rows, pairs, &sample);
  std::vector<double> buffer(static_cast<std::size_t>(n));
  // With a mean vector the result is variances and covariances about the mean, without one it is
  // raw second moments. Both are divided by the sum of weights, with no degrees-of-freedom
  // correction.
  const int flags = mean != nullptr ? kCrossCentre | kCrossDivideWeights : kCrossDivideWeights;
  return AccumulateCrossProducts(s, mean, rows.source, n, buffer.data(), sample, flags);
}

std::int64_t OLSStep(double* xx, double* xy, double* diagonal, double* b, const RowSource& source, std::int64_t n,
                     double* row, const ESample& sample, const double* y) {
  AccumulateCrossProducts(xx, nullptr, source, n, row, sample, 0);
  // AccumulateXTv adds to its output, so old values would otherwise leak into b.
  for (std::int64_t i = 0; i < n; ++i) xy[i] = 0.0;
  AccumulateXTv(xy, source, n, row, sample, y);
  // The diagonal has to be copied now, because the factorization below overwrites xx with the
  // inverse.
  if (diagonal != nullptr)
    for (std::int64_t i = 0; i < n; ++i) diagonal[i] = xx[numerics::PackedIndex(i, i)];
  const std::int64_t rank = numerics::CholeskyFactor(xx, n, numerics::kCholeskyInverse);
  numerics::MultiplySymVector(xx, xy, b, n);
  return rank;
}

void ComputeResiduals(double* residuals, const double* y, const RowSource& source, const double* b, std::int64_t n,
                      double* row, const ESample& sample) {
  // A block of rows at a time; each fit still sums b[i] row[i] in the order of i.
  constexpr std::int64_t kBlockRows = 128;
  std::vector<double> block(static_cast<std::size_t>(n * kBlockRows));
  std::int64_t entries[kBlockRows];
  double fit[kBlockRows];
  // Rows come back only for usable entries, so this marker tracks the gaps between them and
  // ensures that each element from start to end is written exactly once.
  std::int64_t next = sample.start;  // the first entry not yet written
  for (std::int64_t t = sample.start; t <= sample.end;) {
    // The fetch itself moves t past the entries it has examined, which is why the loop has no
    // increment.
    const std::int64_t m = RowSource::FetchRows(source, sample, n, t, kBlockRows, block.data(), entries, row);
    for (std::int64_t r = 0; r < m; ++r) fit[r] = 0.0;
    for (std::int64_t i = 0; i < n; ++i) {
      const double* x = block.data() + i * kBlockRows;
      for (std::int64_t r = 0; r < m; ++r) fit[r] += b[i] * x[r];
    }
    for (std::int64_t r = 0; r < m; ++r) {
      // If usable entries are 5 and 8, entries 6 and 7 are set to missing before 8 is written.
      for (; next < entries[r]; ++next) residuals[next] = runtime::MissingValue();
      residuals[next] = y[sample.Mapped(next)] - fit[r];
      ++next;
    }
    // Covers unusable entries that were examined after the block's last usable row, including the
    // case where the block has none.
    for (; next < t; ++next) residuals[next] = runtime::MissingValue();
  }
}

void ComputeResidualsWithDependent(double* residuals, double* dependent, const RowSource& source, const double* b,
                                   std::int64_t n, double* row, const ESample& sample) {
  for (std::int64_t t = sample.start; t <= sample.end; ++t) {
    if (!Fetch(source, sample, t, row)) {
      residuals[t] = dependent[t] = runtime::MissingValue();
      continue;
    }
    double fit = 0.0;
    for (std::int64_t i = 0; i < n; ++i) fit += b[i] * row[i];
    // The dependent variable sits just after the n regressors, so row needs n + 1 values while b
    // is applied to the first n only.
    dependent[t] = row[n];
    residuals[t] = row[n] - fit;
  }
}

}  // namespace quob::estimation

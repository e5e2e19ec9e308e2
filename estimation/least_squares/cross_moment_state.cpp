// The cross-moment state, the weighted cross-product accumulation and the lag windows.
#include "estimation/least_squares/cross_moment_state.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "estimation/least_squares/stored_series.h"
#include "language/series.h"
#include "numerics/lapack_decls.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

// Sums weighted products of lagged series into a packed lower triangle and rescales such a
// triangle to correlations. AccumulateMoments reads the rows twice: once for the means and the
// count, then again for the products, through the BLAS when centred without weights and through
// BlockedProducts otherwise. Both passes take rows from MomentFetch, so they agree on which
// entries are usable. The process-wide state is only handed out and reset here; the accumulation
// writes to its arguments alone.
CrossMomentState state;

// Row i starts after the i(i+1)/2 elements of the rows above it, so (2, 1) is at 3 + 1 = 4.
// Callers must order the indices themselves.
inline std::int64_t Packed(std::int64_t i, std::int64_t j) { return i * (i + 1) / 2 + j; }  // j <= i

// A null series stands for the constant and reads 1 whatever its lag. Otherwise a lag of 1 at
// entry 10 reads entry 9.
double ColumnValue(const MomentRows& rows, std::size_t k, std::int64_t entry) {
  const language::SERIES* series = rows.series[k];
  if (series == nullptr) return 1.0;
  return series->Value(entry - rows.lags[k]);
}

// FetchMomentRow with each series read in place from its storage where SERIES::Value would
// give the same values.
class MomentFetch {
 public:
  // Decides once per column whether its storage can be read directly; the others go through
  // ColumnValue on each read. Only a reference to rows is kept, so rows must outlive this object.
  explicit MomentFetch(const MomentRows& rows) : rows_(rows), views_(rows.series.size()), direct_(rows.series.size()) {
    for (std::size_t k = 0; k < rows.series.size(); ++k)
      direct_[k] = rows.series[k] != nullptr && StoredSeries::Of(rows.series[k], &views_[k]) ? 1 : 0;
  }
  // Applies the same tests in the same order as FetchMomentRow, and the two must be changed
  // together. On false, row may be partly overwritten and *weight is not set, so the caller has to
  // skip the entry.
  bool Row(std::int64_t t, double* row, double* weight) const {
    if (rows_.mask != nullptr && rows_.mask[t - rows_.mask_origin] == 0) return false;
    const std::size_t at = static_cast<std::size_t>(t - rows_.start);
    double w = 1.0, divisor = 1.0;
    if (!rows_.weights.empty()) {
      w = rows_.weights[at];
      // A weight of zero passes: the row is counted as usable though it adds nothing to the sums.
      if (!runtime::IsValidValue(w) || w < 0) return false;
    }
    if (!rows_.spread.empty()) {
      const double s = rows_.spread[at];
      if (!runtime::IsValidValue(s) || s <= 0) return false;
      // Each value is divided by the root, so a product of two carries 1/spread: with spread 4, a
      // value of 6 becomes 3 and its square 9 = 36/4.
      divisor = std::sqrt(s);
    }
    // The map redirects only the reading of the series. Mask, weight and spread stay tied to t,
    // and the lag is taken from the mapped entry.
    const std::int64_t entry = rows_.index_map.empty() ? t : rows_.index_map[at];
    for (std::size_t k = 0; k < views_.size(); ++k) {
      const double v = direct_[k] != 0 ? views_[k].At(entry - rows_.lags[k]) : ColumnValue(rows_, k, entry);
      if (!runtime::IsValidValue(v)) return false;
      row[k] = v / divisor;
    }
    *weight = w;
    return true;
  }

 private:
  const MomentRows& rows_;
  std::vector<StoredSeries> views_;
  std::vector<std::uint8_t> direct_;
};

// Rows gathered per block: kMomentBlock rows, column by column.
constexpr std::int64_t kMomentBlock = 128;

// sums (packed) += w x x' over the usable rows in extended precision, x = value(i, row[i])
// of type X (double holds the plain values exactly). Each element adds its terms row by row
// in entry order, as one row at a time would; the block keeps four sums in registers.
template <typename X, typename Value>
void BlockedProducts(const MomentRows& rows, std::int64_t n, Value value, std::vector<long double>& sums) {
  const MomentFetch fetch(rows);
  const auto width = static_cast<std::size_t>(kMomentBlock);
  std::vector<X> x(static_cast<std::size_t>(n) * width);
  std::vector<long double> a(width);
  std::vector<double> row(static_cast<std::size_t>(n)), w(width);
  double weight = 0;
  for (std::int64_t t = rows.start; t <= rows.end;) {
    std::size_t m = 0;
    // Usable rows are packed without gaps, since m moves only when a row is accepted. A block can
    // therefore span more than kMomentBlock entries, and the last one may be short or empty, in
    // which case the loops below add nothing.
    for (; t <= rows.end && m < width; ++t) {
      if (!fetch.Row(t, row.data(), &weight)) continue;
      for (std::size_t i = 0; i < row.size(); ++i) x[i * width + m] = value(i, row[i]);
      w[m++] = weight;
    }
    long double* row_i = sums.data();
    // row_i steps through the packed rows, which start at 0, 1, 3, 6. Its increment uses i before
    // i itself is raised; swapping the two would misplace every later row.
    for (std::int64_t i = 0; i < n; row_i += i + 1, ++i) {
      const X* xi = x.data() + static_cast<std::size_t>(i) * width;
      // The weight enters once, on the left factor; the right factors below are plain.
      for (std::size_t r = 0; r < m; ++r) a[r] = static_cast<long double>(w[r]) * xi[r];
      std::int64_t j = 0;
      // For i = 5 this handles j = 0..3 in one group and leaves j = 4 and 5 to the single-column
      // loop.
      for (; j + 4 <= i + 1; j += 4) {
        const X* x0 = x.data() + static_cast<std::size_t>(j) * width;
        const X* x1 = x0 + width;
        const X* x2 = x1 + width;
        const X* x3 = x2 + width;
        long double s0 = row_i[j], s1 = row_i[j + 1], s2 = row_i[j + 2], s3 = row_i[j + 3];
        for (std::size_t r = 0; r < m; ++r) {
          const long double ar = a[r];
          s0 += ar * x0[r];
          s1 += ar * x1[r];
          s2 += ar * x2[r];
          s3 += ar * x3[r];
        }
        row_i[j] = s0;
        row_i[j + 1] = s1;
        row_i[j + 2] = s2;
        row_i[j + 3] = s3;
      }
      for (; j <= i; ++j) {
        const X* xj = x.data() + static_cast<std::size_t>(j) * width;
        long double sum = row_i[j];
        for (std::size_t r = 0; r < m; ++r) sum += a[r] * xj[r];
        row_i[j] = sum;
      }
    }
  }
}

// Unweighted centred products: each block of rows, centred and rounded to double, is one
// symmetric rank-k update in the BLAS, and the block sums are added in extended precision.
void CentredProductsBlas(const MomentRows& rows, const std::vector<long double>& mean, std::vector<long double>& sums) {
  const MomentFetch fetch(rows);
  const auto n = static_cast<std::size_t>(mean.size());
  const auto width = static_cast<std::size_t>(kMomentBlock);
  std::vector<double> x(n * width), product(n * n), row(n);
  const auto in = static_cast<numerics::lapack::Int>(n), lda = static_cast<numerics::lapack::Int>(width);
  const double one = 1.0, zero = 0.0;
  double weight = 0;
  for (std::int64_t t = rows.start; t <= rows.end;) {
    std::size_t m = 0;
    for (; t <= rows.end && m < width; ++t) {
      if (!fetch.Row(t, row.data(), &weight)) continue;
      // The mean is long double, so the subtraction is done in extended precision and only the
      // difference is rounded.
      for (std::size_t i = 0; i < n; ++i) x[i * width + m] = static_cast<double>(row[i] - mean[i]);
      ++m;
    }
    // Happens when the entries left at the end of the sample are all unusable.
    if (m == 0) continue;
    const auto ik = static_cast<numerics::lapack::Int>(m);
    // Forms x'x from the first m rows of each column, the columns lying kMomentBlock apart. The
    // zero factor makes each call overwrite product, so blocks do not mix, and only its lower
    // triangle is filled.
    dsyrk_("L", "T", &in, &ik, &one, x.data(), &lda, &zero, product.data(), &in, 1, 1);
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j <= i; ++j) sums[static_cast<std::size_t>(Packed(static_cast<std::int64_t>(i), static_cast<std::int64_t>(j)))] += product[j * n + i];
  }
}

}  // namespace

CrossMomentState& GetCrossMomentState() { return state; }

// Assigns to the same object, so references obtained earlier stay valid but now see an empty
// state.
void ResetCrossMomentState() { state = CrossMomentState{}; }

// The first matching pair wins when the list holds duplicates. If none matches, out and indices
// are left alone.
std::int64_t FindPairInMoments(const std::vector<double>& packed, const std::vector<language::EquationTerm>& pairs,
                               double* out, std::vector<std::int64_t>& indices, bool append,
                               const language::SERIES* series, std::int64_t lag) {
  std::int64_t p = -1;
  for (std::size_t i = 0; i < pairs.size() && p < 0; ++i)
    if (pairs[i].series == series && pairs[i].lag == lag) p = static_cast<std::int64_t>(i);
  if (p < 0) return -1;
  // Appending comes before the loop, so out also receives the diagonal element of p and needs room
  // for one more value than indices held on entry.
  if (append) indices.push_back(p);
  for (std::size_t j = 0; j < indices.size(); ++j) {
    const std::int64_t q = indices[j];
    // Only the lower triangle is stored, so the larger index goes first: positions 1 and 3 in
    // either order read element 7.
    out[j] = packed[static_cast<std::size_t>(q >= p ? Packed(q, p) : Packed(p, q))];
  }
  return p;
}

// Reads one row without preparing views, each value through ColumnValue. On false, row may be
// partly filled and *weight keeps its old content.
bool FetchMomentRow(const MomentRows& rows, std::int64_t t, double* row, double* weight) {
  if (rows.mask != nullptr && rows.mask[t - rows.mask_origin] == 0) return false;
  const std::size_t at = static_cast<std::size_t>(t - rows.start);
  double w = 1.0, divisor = 1.0;
  if (!rows.weights.empty()) {
    w = rows.weights[at];
    if (!runtime::IsValidValue(w) || w < 0) return false;
  }
  if (!rows.spread.empty()) {
    const double s = rows.spread[at];
    if (!runtime::IsValidValue(s) || s <= 0) return false;
    divisor = std::sqrt(s);
  }
  const std::int64_t entry = rows.index_map.empty() ? t : rows.index_map[at];
  for (std::size_t k = 0; k < rows.series.size(); ++k) {
    const double v = ColumnValue(rows, k, entry);
    if (!runtime::IsValidValue(v)) return false;
    row[k] = v / divisor;
  }
  *weight = w;
  return true;
}

// packed and means are replaced, not added to. The means are computed and returned even without
// kMomentCentred; the flag only decides whether they are subtracted.
std::int64_t AccumulateMoments(const MomentRows& rows, std::int32_t flags, std::vector<double>& packed,
                               std::vector<double>& means, std::vector<long double>* extended) {
  const std::int64_t n = static_cast<std::int64_t>(rows.series.size());
  const auto size = static_cast<std::size_t>(n * (n + 1) / 2);
  std::vector<long double> sums(size, 0.0L), mean(static_cast<std::size_t>(n), 0.0L);
  std::vector<double> row(static_cast<std::size_t>(n));
  long double total_weight = 0;
  std::int64_t usable = 0;
  const MomentFetch fetch(rows);
  // A block of rows at a time, each mean's sum in a register, still added row by row.
  const auto width = static_cast<std::size_t>(kMomentBlock);
  std::vector<double> x(static_cast<std::size_t>(n) * width), w(width);
  for (std::int64_t t = rows.start; t <= rows.end;) {
    std::size_t m = 0;
    for (; t <= rows.end && m < width; ++t) {
      if (!fetch.Row(t, row.data(), &w[m])) continue;
      for (std::size_t i = 0; i < row.size(); ++i) x[i * width + m] = row[i];
      // The weight was already fetched into slot m; the increment is what accepts the row. A
      // rejected entry leaves the slot to be reused.
      total_weight += w[m++];
    }
    usable += static_cast<std::int64_t>(m);
    for (std::size_t i = 0; i < mean.size(); ++i) {
      long double sum = mean[i];
      const double* xi = x.data() + i * width;
      for (std::size_t r = 0; r < m; ++r) sum += static_cast<long double>(w[r]) * xi[r];
      mean[i] = sum;
    }
  }
  // With no usable row the division is skipped and the means stay 0.
  if (total_weight > 0)
    for (long double& m : mean) m /= total_weight;
  const bool centre = (flags & kMomentCentred) != 0;
  // The BLAS route ignores weights, so it is open only when none were given; a spread is still
  // applied as the rows are fetched. The test on n keeps a zero leading dimension from reaching
  // dsyrk.
  if (centre && rows.weights.empty() && n > 0) {
    CentredProductsBlas(rows, mean, sums);
  } else if (centre) {
    BlockedProducts<long double>(rows, n, [&](std::size_t i, double v) { return v - mean[i]; }, sums);
  } else {
    BlockedProducts<double>(rows, n, [](std::size_t, double v) { return v; }, sums);
  }
  packed.assign(sums.begin(), sums.end());
  means.assign(mean.begin(), mean.end());
  // The move has to come last, because packed is rounded from the same sums.
  if (extended != nullptr) *extended = std::move(sums);
  return usable;
}

void ScaleToCorrelation(std::vector<double>& packed, std::int64_t n, std::vector<double>& scale) {
  scale.assign(static_cast<std::size_t>(n), 0.0);
  // All scales are taken before any element changes, since the next loop overwrites the diagonal.
  // Packed 4, 3, 9 gives scales 2 and 3 and becomes 1, 0.5, 1.
  for (std::int64_t i = 0; i < n; ++i) {
    const double d = packed[Packed(i, i)];
    if (d > 0) scale[i] = std::sqrt(d);
  }
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j <= i; ++j) {
      double& e = packed[Packed(i, j)];
      e = scale[i] > 0 && scale[j] > 0 ? e / (scale[i] * scale[j]) : 0.0;
    }
}

}  // namespace quob::estimation

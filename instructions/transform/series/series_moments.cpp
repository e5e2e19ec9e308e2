// Moments by two passes (mean, then deviations with a correction term), fractiles from
// sorted values, and the tests of the mean, skewness and kurtosis.
#include "instructions/transform/series/series_moments.h"

#include <cmath>

#include "language/series.h"
#include "numerics/distributions.h"
#include "numerics/normal_distribution.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"
#include "runtime/order_statistics.h"

namespace quob::transform {
namespace {

// The series' values from the range start on when its storage covers the range, else null.
const double* StoredRange(const language::SERIES* series, const language::ESample& s) {
  // Partial coverage also gives null, as the pointer is indexed over the whole range; ValueAt then
  // fetches values one by one.
  if (!series->HasStorage() || s.start < series->StorageFirst() || s.end > series->StorageLast()) return nullptr;
  return static_cast<const double*>(language::SERIES::EntryAddress(series, s.start));
}

// The value of entry e: from the stored range when it lies there.
double ValueAt(const SampleValues& v, const double* stored, std::int64_t e) {
  const language::ESample& s = *v.sample;
  // A shuffled entry may lie outside the range, where the stored pointer must not be indexed.
  return stored != nullptr && e >= s.start && e <= s.end ? stored[e - s.start] : v.series->Value(e);
}

// Visits (value, weight) of every used entry.
template <typename Visit>
void ForEachValue(const SampleValues& v, Visit visit) {
  const language::ESample& s = *v.sample;
  const double* stored = StoredRange(v.series, s);
  for (std::int64_t i = s.start; i <= s.end; ++i) {
    if (!s.Included(i)) continue;
    // The sample mask is tested at position i, but value and weight come from entry e. With start
    // 5 and shuffle[0] = 9, position 5 reads entry 9 and weights[4].
    const std::int64_t e = v.shuffle != nullptr ? v.shuffle[i - s.start] : i;
    const double x = ValueAt(v, stored, e);
    if (!runtime::IsValidValue(x)) continue;
    double w = 1.0;
    if (v.weights != nullptr) {
      // Weights exist just for entries of the range, so a shuffled entry outside it is dropped.
      if (e < s.start || e > s.end) continue;
      w = v.weights[e - s.start];
      // A weight of zero passes and still counts in n.
      if (!runtime::IsValidValue(w) || w < 0.0) continue;
    }
    visit(x, w);
  }
}

// Two-sided: a z of 1.96 or -1.96 gives about 0.05.
double SignifNormal(double z) { return 2.0 * (1.0 - numerics::NormalCDF(std::fabs(z))); }

}  // namespace

Moments SeriesMoments(const SampleValues& values, int order, bool centred) {
  Moments m;
  double sum = 0.0;
  ForEachValue(values, [&](double x, double w) {
    ++m.n;
    m.w += w;
    m.w2 += w * w;
    sum += w * x;
  });
  // Without values or total weight the mean and moments stay 0, which also avoids dividing by
  // zero; n can still be positive here if the weights are all zero.
  if (m.n == 0 || m.w <= 0.0) return m;
  m.mean = sum / m.w;
  double correction = 0.0;
  // In exact arithmetic these deviations sum to zero; what remains is the rounding error of the
  // first pass, which is added back to the mean.
  ForEachValue(values, [&](double x, double w) { correction += w * (x - m.mean); });
  m.mean += correction / m.w;
  if (order < 2) return m;
  const double c = centred ? m.mean : 0.0;
  double s2 = 0.0, s3 = 0.0, s4 = 0.0;
  ForEachValue(values, [&](double x, double w) {
    const double d = x - c, d2 = d * d;
    s2 += w * d2;
    s3 += w * d2 * d;
    s4 += w * d2 * d2;
  });
  // The divisor is the weight sum, without a small-sample adjustment; Describe applies that. For
  // 1, 2, 3, 4 the centred m2 is 1.25 and m4 is 2.5625.
  m.m2 = s2 / m.w;
  m.m3 = s3 / m.w;
  m.m4 = s4 / m.w;
  return m;
}

DescriptiveStatistics Describe(const Moments& m, std::int64_t range_count, bool centred) {
  const double na = runtime::MissingValue();
  DescriptiveStatistics d{};
  d.n = m.n;
  d.missing = range_count - m.n;
  d.mean = m.mean;
  // The early returns below leave these as missing values.
  d.t = d.t_signif = d.skewness = d.skew_signif = d.kurtosis = d.kurt_signif = na;
  d.jarque_bera = d.jb_signif = na;
  // Equal weights give k = n: three weights of 2 give 36 / 12 = 3. Weights 1 and 3 give 16 / 10 =
  // 1.6.
  const double k = m.w2 > 0.0 ? m.w * m.w / m.w2 : 0.0;
  d.effective = k;
  double df = k, f = 1.0;
  d.variance = m.m2;
  if (centred) {
    df = k - 1.0;
    f = k > 1.0 ? k / (k - 1.0) : 0.0;
    d.variance = k > 1.0 ? f * m.m2 : 0.0;
  }
  const double s = std::sqrt(d.variance);
  d.std_error = s;
  d.se_mean = k > 0.0 ? s / std::sqrt(k) : na;
  // A constant series stops here, before the divisions by s; the negated test also catches a NaN.
  if (!(s > 0.0)) return d;
  d.t = std::sqrt(k) * m.mean / s;
  d.t_signif = numerics::TTestSignif(d.t, df);
  if (k < 3.0) return d;
  // f builds up step by step: when centred it is now k*k / ((k-1)(k-2)). The test above keeps k -
  // 2 at 1 or more.
  f = f * k / (k - 2.0);
  d.skewness = f * m.m3 / (s * s * s);
  d.skew_signif = SignifNormal(d.skewness / std::sqrt(6.0 * f / k));
  d.has_skewness = true;
  if (k < 4.0) return d;
  f = f / (k - 3.0);
  // For 1, 2, 3, 4 centred: f = 16/6, the bracket is 5*2.5625 - 9*1.5625 = -1.25, and s^4 =
  // 2.7778, so the kurtosis is -1.2.
  d.kurtosis = ((k + 1.0) * m.m4 - 3.0 * (k - 1.0) * m.m2 * m.m2) * f / (s * s * s * s);
  d.kurt_signif = SignifNormal(d.kurtosis / std::sqrt(24.0 * f * (k + 1.0) / k));
  d.jarque_bera = k * (d.skewness * d.skewness / 6.0 + d.kurtosis * d.kurtosis / 24.0);
  d.jb_signif = numerics::ChiSquareSignif(d.jarque_bera, 2.0);
  d.has_kurtosis = true;
  return d;
}

std::int64_t GatherValues(const SampleValues& values, double** data, std::int16_t** include) {
  const language::ESample& s = *values.sample;
  const std::int64_t n = s.end >= s.start ? s.end - s.start + 1 : 0;
  const double* stored = n > 0 ? StoredRange(values.series, s) : nullptr;
  *data = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n > 0 ? n : 1)));
  *include = static_cast<std::int16_t*>(runtime::MemAllocTempBytes(static_cast<std::size_t>(n > 0 ? n : 1) * 2));
  for (std::int64_t k = 0; k < n; ++k) {
    const std::int64_t i = s.start + k;
    const std::int64_t e = values.shuffle != nullptr ? values.shuffle[k] : i;
    const double x = s.Included(i) ? ValueAt(values, stored, e) : runtime::MissingValue();
    bool use = s.Included(i) && runtime::IsValidValue(x);
    if (use && values.weights != nullptr) {
      // Weights here decide inclusion alone and do not scale the value; an entry without a weight
      // counts as missing and is left out.
      const double w = e >= s.start && e <= s.end ? values.weights[e - s.start] : runtime::MissingValue();
      use = runtime::IsValidValue(w) && w >= 0.0;
    }
    (*data)[k] = x;
    (*include)[k] = use ? 1 : 0;
  }
  return n;
}

std::array<double, kFractileTable.size()> SampleFractiles(const SampleValues& values) {
  double* data = nullptr;
  std::int16_t* include = nullptr;
  const std::int64_t n = GatherValues(values, &data, &include);
  std::int64_t included = 0, valid = 0;
  // The gathered arrays start at 0, so the range does too; an empty sample gives 0 to -1.
  const runtime::EntryRange range{0, n - 1, include, nullptr};
  const double** sorted = runtime::SortSamplePointers(data, range, true, &included, &valid);
  std::array<double, kFractileTable.size()> out{};
  // Results keep the table's order, minimum and maximum first, so callers must index them by table
  // row. Probabilities apply to the unweighted sorted values.
  for (std::size_t r = 0; r < kFractileTable.size(); ++r) out[r] = runtime::Fractile(sorted, valid, kFractileTable[r].p);
  return out;
}

}  // namespace quob::transform

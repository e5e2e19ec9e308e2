// The cross-moment state, the weighted cross-product accumulation and the lag windows.
#include "estimation/least_squares/cross_moment_state.h"

#include <algorithm>
#include <cmath>

#include "language/series.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

CrossMomentState state;

inline std::int64_t Packed(std::int64_t i, std::int64_t j) { return i * (i + 1) / 2 + j; }  // j <= i

double ColumnValue(const MomentRows& rows, std::size_t k, std::int64_t entry) {
  const language::SERIES* series = rows.series[k];
  if (series == nullptr) return 1.0;
  return series->Value(entry - rows.lags[k]);
}

}  // namespace

CrossMomentState& GetCrossMomentState() { return state; }

void ResetCrossMomentState() { state = CrossMomentState{}; }

std::int64_t FindPairInMoments(const std::vector<double>& packed, const std::vector<language::EquationTerm>& pairs,
                               double* out, std::vector<std::int64_t>& indices, bool append,
                               const language::SERIES* series, std::int64_t lag) {
  std::int64_t p = -1;
  for (std::size_t i = 0; i < pairs.size() && p < 0; ++i)
    if (pairs[i].series == series && pairs[i].lag == lag) p = static_cast<std::int64_t>(i);
  if (p < 0) return -1;
  if (append) indices.push_back(p);
  for (std::size_t j = 0; j < indices.size(); ++j) {
    const std::int64_t q = indices[j];
    out[j] = packed[static_cast<std::size_t>(q >= p ? Packed(q, p) : Packed(p, q))];
  }
  return p;
}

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

std::int64_t AccumulateMoments(const MomentRows& rows, std::int32_t flags, std::vector<double>& packed,
                               std::vector<double>& means, std::vector<long double>* extended) {
  const std::int64_t n = static_cast<std::int64_t>(rows.series.size());
  const auto size = static_cast<std::size_t>(n * (n + 1) / 2);
  std::vector<long double> sums(size, 0.0L), mean(static_cast<std::size_t>(n), 0.0L);
  std::vector<double> row(static_cast<std::size_t>(n));
  long double total_weight = 0;
  std::int64_t usable = 0;
  double w = 0;
  for (std::int64_t t = rows.start; t <= rows.end; ++t) {
    if (!FetchMomentRow(rows, t, row.data(), &w)) continue;
    ++usable;
    total_weight += w;
    for (std::int64_t i = 0; i < n; ++i) mean[static_cast<std::size_t>(i)] += static_cast<long double>(w) * row[i];
  }
  if (total_weight > 0)
    for (long double& m : mean) m /= total_weight;
  const bool centre = (flags & kMomentCentred) != 0;
  std::vector<long double> x(static_cast<std::size_t>(n));
  for (std::int64_t t = rows.start; t <= rows.end; ++t) {
    if (!FetchMomentRow(rows, t, row.data(), &w)) continue;
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = centre ? row[i] - mean[i] : static_cast<long double>(row[i]);
    for (std::int64_t i = 0; i < n; ++i) {
      const long double wx = w * x[static_cast<std::size_t>(i)];
      for (std::int64_t j = 0; j <= i; ++j) sums[static_cast<std::size_t>(Packed(i, j))] += wx * x[static_cast<std::size_t>(j)];
    }
  }
  packed.assign(sums.begin(), sums.end());
  means.assign(mean.begin(), mean.end());
  if (extended != nullptr) *extended = std::move(sums);
  return usable;
}

void ScaleToCorrelation(std::vector<double>& packed, std::int64_t n, std::vector<double>& scale) {
  scale.assign(static_cast<std::size_t>(n), 0.0);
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

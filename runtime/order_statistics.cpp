// Order statistics that sort and select pointers to values instead of the values.
#include "runtime/order_statistics.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"

namespace quob::runtime {

namespace {

// Offsets that make positions that are integers up to rounding select that integer.
constexpr double kPositionNudge = 1e-10;
constexpr double kInterpolationFloor = 1e-11;

double ClampShare(double q) { return q < 0 ? 0 : (q > 1 ? 1 : q); }

// Ascending by value, not-a-number last: a strict weak order for the selection.
bool ValueLess(const double* a, const double* b) { return !std::isnan(*a) && (std::isnan(*b) || *a < *b); }

// Interpolates between the e-th and (e + 1)-th of values whose pointers are ordered at those places.
double Interpolate(const double* const* v, std::int64_t n, std::int64_t i, double f) {
  if (f > kInterpolationFloor && i < n - 1) return (1 - f) * *v[i] + f * *v[i + 1];
  return *v[i];
}

// Three-way order of two values for a key: missing values after every number.
int CompareKeyValues(double a, double b) {
  const bool ma = std::isnan(a);
  const bool mb = std::isnan(b);
  if (ma || mb) return ma == mb ? 0 : (ma ? 1 : -1);
  return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace

double Fractile(const double* const* sorted, std::int64_t n, double q) {
  if (n < 1 || std::isnan(q)) return MissingValue();
  const double x = static_cast<double>(n - 1) * ClampShare(q) + kPositionNudge;
  const auto i = std::min(static_cast<std::int64_t>(std::floor(x)), n - 1);
  return Interpolate(sorted, n, i, x - static_cast<double>(i) - kPositionNudge);
}

std::int64_t PartitionPointers(const double** v, std::int64_t n, double x) {
  std::int64_t j = 0;
  std::int64_t i = n - 1;
  while (j < i) {
    if (*v[j] <= x) {
      ++j;
      continue;
    }
    while (i > j && !(*v[i] <= x)) --i;
    if (i == j) break;
    std::swap(v[j], v[i]);
    ++j;
  }
  return j;
}

double SampleFractile(const double* data, const double** work, const EntryRange& range, double q) {
  const std::int64_t total = range.last - range.first + 1;
  if (total < 1 || std::isnan(q)) return MissingValue();
  if (work == nullptr) work = static_cast<const double**>(MemAllocTemp8(static_cast<std::size_t>(total)));
  std::int64_t a = 0;
  std::int64_t back = total;
  for (std::int64_t t = range.first; t <= range.last; ++t) {
    if (range.include == nullptr || range.include[t] != 0) work[a++] = data + t;
    else work[--back] = data + t;
  }
  if (a == 0) return MissingValue();
  const double b = static_cast<double>(a - 1) * ClampShare(q) + kPositionNudge;
  const auto e = std::min(static_cast<std::int64_t>(std::floor(b)), a - 1);
  const double f = b - std::floor(b) - kPositionNudge;
  // Selection: the e-th smallest (0-based) in place, and the next one just after it.
  std::nth_element(work, work + e, work + a, ValueLess);
  if (e + 1 < a) std::iter_swap(work + e + 1, std::min_element(work + e + 1, work + a, ValueLess));
  return Interpolate(work, a, e, f);
}

const double** SortSamplePointers(const double* data, const EntryRange& range, bool ascending,
                                  std::int64_t* included, std::int64_t* valid) {
  const std::int64_t total = std::max<std::int64_t>(range.last - range.first + 1, 0);
  auto** v = static_cast<const double**>(MemAllocTemp8(static_cast<std::size_t>(total)));
  std::int64_t a = 0;
  std::int64_t back = total;
  for (std::int64_t t = range.first; t <= range.last; ++t) {
    const double* p = data + (range.positions != nullptr ? range.positions[t] : t);
    if (range.include == nullptr || range.include[t] != 0) v[a++] = p;
    else v[--back] = p;
  }
  // Missing values of the included part go behind the valid ones.
  std::int64_t n = a;
  for (std::int64_t k = 0; k < n; ++k) {
    if (IsValidValue(*v[k])) continue;
    while (n > k + 1 && !IsValidValue(*v[n - 1])) --n;
    --n;
    std::swap(v[k], v[n]);
  }
  // Values ordered as asked, equal values by address: a total order, so the result is unique.
  std::sort(v, v + n, [ascending](const double* x, const double* y) {
    if (*x != *y) return ascending ? *x < *y : *x > *y;
    return x < y;
  });
  if (included != nullptr) *included = a;
  if (valid != nullptr) *valid = n;
  return v;
}

void RankWithTies(const double* const* sorted, double* out, const double* base, std::int64_t count,
                  std::int64_t valid) {
  double rank = 0;
  for (std::int64_t i = 1; i <= count; ++i) {
    const double* p = sorted[i - 1];
    const std::ptrdiff_t position = p - base;
    if (i > valid) {
      out[position] = MissingValue();
      continue;
    }
    if (i == 1 || *p != *sorted[i - 2]) {
      std::int64_t last = i;
      while (last < valid && *sorted[last] == *p) ++last;
      rank = static_cast<double>(i + last) / 2;
    }
    out[position] = rank;
  }
}

void CumulativeShares(const double* const* sorted, const double* base, const double* weights, double* out,
                      std::int64_t count) {
  double total = 0;
  for (std::int64_t k = 0; k < count; ++k) total += weights[sorted[k] - base];
  double running = 0;
  for (std::int64_t k = 0; k < count; ++k) {
    running += weights[sorted[k] - base];
    out[k] = running / total;
  }
}

std::int64_t* SortIndicesByKeys(const double* values, std::int64_t rows, std::int64_t columns, int key_count,
                                const int* keys) {
  auto* index = static_cast<std::int64_t*>(MemAllocTemp8(static_cast<std::size_t>(std::max<std::int64_t>(rows, 1))));
  for (std::int64_t r = 0; r < rows; ++r) index[r] = r;
  auto before = [&](std::int64_t x, std::int64_t y) {
    for (int k = 0; k < key_count; ++k) {
      const int key = keys[k];
      const std::int64_t column = key < 0 ? -static_cast<std::int64_t>(key) : key;
      if (column == 0 || column > columns) continue;
      const double* col = values + (column - 1) * rows;
      const int c = CompareKeyValues(col[x], col[y]);
      if (c != 0) return key > 0 ? c < 0 : c > 0;
    }
    return false;
  };
  // Rows equal in every key keep their order.
  std::stable_sort(index, index + rows, before);
  return index;
}

double* NewZeroedRange(std::int64_t first, std::int64_t last) {
  const std::int64_t n = std::max<std::int64_t>(last - first + 1, 1);
  auto* p = static_cast<double*>(MemAllocTemp8(static_cast<std::size_t>(n)));
  std::fill(p, p + n, 0.0);
  return p - first;
}

}  // namespace quob::runtime

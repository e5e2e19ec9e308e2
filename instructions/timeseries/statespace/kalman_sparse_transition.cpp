#include "instructions/timeseries/statespace/kalman_sparse_transition.h"

#include <algorithm>
#include <cstring>

namespace quob::timeseries {
namespace {
std::size_t Sz(std::int64_t v) { return static_cast<std::size_t>(v); }
}  // namespace

void KalmanSparseTransition::Init(std::int64_t n) {
  n_ = n;
  row_start_.assign(Sz(n + 1), 0);
  // A quarter of the elements at most, with room for the one that shows there are more.
  const std::int64_t room = n * n / 4 + 1;
  column_.assign(Sz(room), 0);
  value_.assign(Sz(room), 0.0);
  scanned_.assign(Sz(n * n), 0.0);
  have_scan_ = sparse_ = false;
}

bool KalmanSparseTransition::Scan(const double* a) {
  const std::int64_t n = n_, limit = n * n / 4;
  if (have_scan_ && std::memcmp(scanned_.data(), a, Sz(n * n) * sizeof(double)) == 0) return sparse_;
  std::copy_n(a, n * n, scanned_.begin());
  have_scan_ = true;
  sparse_ = false;
  std::int64_t count = 0;
  for (std::int64_t r = 0; r < n; ++r) {
    row_start_[Sz(r)] = count;
    for (std::int64_t l = 0; l < n; ++l) {
      const double v = a[r + l * n];
      // Not v != 0.0 alone: a NaN is kept, so that it spreads as in the dense product.
      if (v == 0.0) continue;
      if (count == limit) return false;
      column_[Sz(count)] = l;
      value_[Sz(count)] = v;
      ++count;
    }
  }
  row_start_[Sz(n)] = count;
  sparse_ = true;
  return true;
}

namespace {
// Both products sum, for each element, over the nonzero elements of a row of A in order of
// their columns, as contiguous columns scaled and added.
void MultiplyByTransposeRows(const std::int64_t* start, const std::int64_t* column, const double* value,
                             const double* m, double* out, std::int64_t n) {
  // out = M A': column r of out sums A(r, l) M(:, l).
  for (std::int64_t r = 0; r < n; ++r) {
    double* outr = out + r * n;
    for (std::int64_t i = 0; i < n; ++i) outr[i] = 0.0;
    for (std::int64_t q = start[r]; q < start[r + 1]; ++q) {
      const double arl = value[q];
      const double* ml = m + column[q] * n;
      for (std::int64_t i = 0; i < n; ++i) outr[i] += arl * ml[i];
    }
  }
}

}  // namespace

void KalmanSparseTransition::MultiplyByTranspose(const double* m, double* out) const {
  MultiplyByTransposeRows(row_start_.data(), column_.data(), value_.data(), m, out, n_);
}

void KalmanSparseTransition::PropagateTransposed(const double* s, double* out, double* work, double* work2) const {
  const std::int64_t n = n_;
  // work = S A'; work2 = its transpose A S'; out = work2 A' = (A S A')'.
  MultiplyByTransposeRows(row_start_.data(), column_.data(), value_.data(), s, work, n);
  for (std::int64_t c = 0; c < n; ++c)
    for (std::int64_t r = 0; r < n; ++r) work2[c + r * n] = work[r + c * n];
  MultiplyByTransposeRows(row_start_.data(), column_.data(), value_.data(), work2, out, n);
}

}  // namespace quob::timeseries

// A S A' for a transition with few nonzero elements (companion forms, trends, seasonals,
// banded or block-diagonal A): the products run over A's nonzero elements only, row by
// row in a fixed order, instead of as two dense products.
#pragma once
#include <cstdint>
#include <vector>

namespace quob::timeseries {

class KalmanSparseTransition {
 public:
  //! Sized for n states once, so that no entry allocates.
  void Init(std::int64_t n);
  //! Lists the nonzero elements of A (n x n, column-major) row by row, unless A is bit for
  //! bit the one of the last scan; false when more than a quarter of its elements are nonzero.
  bool Scan(const double* a);
  //! The transpose of A S A' from the lists of the last Scan that returned true, into out
  //! (two n x n work arrays): the caller symmetrises it, which gives what A S A' gives.
  void PropagateTransposed(const double* s, double* out, double* work, double* work2) const;
  //! out = M A' (M n x n) from the lists of the last Scan that returned true.
  void MultiplyByTranspose(const double* m, double* out) const;

 private:
  std::int64_t n_ = 0;
  std::vector<std::int64_t> row_start_, column_;  //!< row r: column_[row_start_[r] .. row_start_[r+1])
  std::vector<double> value_;
  std::vector<double> scanned_;  //!< the A of the last scan
  bool have_scan_ = false, sparse_ = false;
};

}  // namespace quob::timeseries

// The element-wise loops of the old-style series instructions: running sums, logarithms,
// exponentials, square roots and copies of a real series; sums, differences, products and
// quotients of two; and scaling and arithmetic of complex series.
#pragma once
#include <cstdint>

namespace quob::transform {

//! The real operations.
enum class RealOperation { kAccumulate, kLog, kExp, kSqrt, kMove, kAdd, kSubtract, kMultiply, kDivide };

//! A real operation over positions 0 .. count-1 of the range (entry first + k).
struct RealSeriesOperation {
  std::int64_t count = 0;
  const std::int16_t* mask = nullptr;   //!< by position; 0 leaves the position alone; null: all
  double* target = nullptr;             //!< by position
  const double* first = nullptr;        //!< by position
  const double* second = nullptr;       //!< by position (two-operand operations)
  bool standardize = false;             //!< ACC: divide by the final sum
};

//! Runs the loop; nothing happens for a count below 1.
void RunRealOperation(RealOperation op, const RealSeriesOperation& r);

//! The complex operations.
enum class ComplexOperation { kScale, kAdd, kSubtract, kConjugateProduct, kDivide };

//! A complex operation over positions 0 .. count-1; values are (real, imaginary) pairs.
struct ComplexSeriesOperation {
  std::int64_t count = 0;
  double* target = nullptr;        //!< pairs by position; null stores nothing
  const double* first = nullptr;   //!< pairs by position
  const double* second = nullptr;  //!< pairs by position (not for scaling)
  double factor = 1.0;             //!< scaling and conjugate product
};

//! Runs the loop; nothing happens for a count below 1.
void RunComplexOperation(ComplexOperation op, const ComplexSeriesOperation& c);

}  // namespace quob::transform

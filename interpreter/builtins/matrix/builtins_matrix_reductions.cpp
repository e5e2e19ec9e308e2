// Reduction built-ins (trace, sum, average, extremes and their positions),
// scattered element access through index tables, and arithmetic sequences.
#include <algorithm>

#include "interpreter/builtins/matrix_bodies.h"
#include "interpreter/builtins/scalar_body_support.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "numerics/packed_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::interp {
namespace {

using namespace mx;
using language::kShapeSymmetric;
using runtime::IsValidValue;

// Each key is tied to its body in kRows, and a body serving several keys branches on the key it
// receives.
enum Key : int {
  kMatpeek = 240, kMatpoke = 241, kSum = 285, kAvg = 289, kTrace = 290, kMaxvalue = 293, kMaxindex = 294,
  kMinvalue = 295, kMinindex = 296, kSeqa = 371, kSeqrange = 372,
};

void Trace(int key) {
  EvalSlot* s = Arguments(1);
  OperandView a = ViewOf(s[0]);
  RequireSquare(a, key);
  double sum = 0.0;
  // Symmetric arrays are packed as the lower triangle row by row, so a 3x3 diagonal lies in cells
  // 0, 2 and 5. An empty array gives 0.
  for (std::int64_t i = 0; i < a.rows; ++i)
    sum += a.shape == kShapeSymmetric ? Cells(a)[numerics::PackedIndex(i, i)] : OperandReal(a, i, i);
  SetRealResult(sum);
}

// Elements 1, missing, 4 give the sum 5 and the average 2.5, as the divisor counts valid elements.
// With none valid the sum is 0 and the average is missing, which avoids 0/0.
void SumAverage(int key) {
  EvalSlot* s = Arguments(1);
  OperandView a = ViewOf(s[0]);
  const double* d = Cells(a);
  double sum = 0.0;
  std::int64_t count = 0;
  for (std::int64_t k = 0, n = StoredCount(a); k < n; ++k)
    if (IsValidValue(d[k])) sum += d[k], ++count;
  if (key == kSum) return SetRealResult(sum);
  SetRealResult(count > 0 ? sum / static_cast<double>(count) : runtime::MissingValue());
}

// One scan in storage order; the first of equal extremes wins. The position is 0 when
// no element is valid, so the INDEX forms never report a position of an earlier call.
void Extreme(int key) {
  EvalSlot* s = Arguments(1);
  OperandView a = ViewOf(s[0]);
  const bool maximum = key == kMaxvalue || key == kMaxindex;
  const double* d = Cells(a);
  std::int64_t position = 0;
  double best = runtime::MissingValue();
  for (std::int64_t k = 0, n = StoredCount(a); k < n; ++k) {
    if (!IsValidValue(d[k])) continue;
    // Position 0 doubles as the mark that nothing valid has been met, so the first valid element
    // is taken without comparing it with the missing start value. The strict comparisons keep the
    // earlier of two equals: 3, 7, 7 has its maximum at position 2.
    if (position == 0 || (maximum ? d[k] > best : d[k] < best)) best = d[k], position = k + 1;
  }
  if (key == kMaxindex || key == kMinindex) return SetIntegerResult(position);
  SetRealResult(best);
}

// Address of element (row, col), 1-based, of A; error 615 outside the array.
double* Locate(const OperandView& a, std::int64_t row, std::int64_t col) {
  bool inside;
  if (a.shape == language::kShapeVector) {
    // A vector uses one index and ignores the other: the column when transposed, otherwise the
    // row.
    const std::int64_t k = a.transposed ? col : row;
    inside = k >= 1 && k <= std::max(a.rows, a.cols);
    // Both indices take the value in use, so the error message and the address below agree.
    row = col = k;
  } else {
    inside = row >= 1 && row <= a.rows && col >= 1 && col <= a.cols;
  }
  if (!inside) {
    runtime::ReportError(615, static_cast<long>(row), static_cast<long>(col));
    throw 0;
  }
  if (a.shape == language::kShapeVector) return Cells(a) + (row - 1);
  return static_cast<double*>(OperandElement(a, row - 1, col - 1));
}

void PeekPoke(int key) {
  const bool poke = key == kMatpoke;
  EvalSlot* s = Arguments(poke ? 3 : 2);
  OperandView a = ViewOf(s[0]), idx = ViewOf(s[1]);
  if (idx.rows != 2) ReportOperandForm(idx, key, "2xN");
  const std::int64_t n = idx.cols;
  OperandView x;
  if (poke) {
    x = ViewOf(s[2]);
    // The values are matched to the index columns by storage order, so only the count has to
    // agree, not the orientation.
    if (StoredCount(x) != n) {
      runtime::ReportError(603, static_cast<long>(x.rows), static_cast<long>(n), OperatorDisplayName(key),
                           "index,x same size");
      throw 0;
    }
  }
  // Column j of the table holds the row and column of one element. Cells are read as 64-bit
  // integers without conversion, so the table has to be an INTEGER array.
  auto index = [&](std::int64_t i, std::int64_t j) { return *static_cast<const std::int64_t*>(OperandElement(idx, i, j)); };
  if (poke) {
    // Writes go straight into A. An index outside it throws at that column, with the earlier
    // columns already stored.
    for (std::int64_t j = 0; j < n; ++j) *Locate(a, index(0, j), index(1, j)) = Cells(x)[j];
    return;  // A stays in its slot
  }
  // Neither operand may lend its storage to the result, whose length is that of the index table.
  a.no_share = idx.no_share = 1;
  auto* values = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n + 1)));
  for (std::int64_t j = 0; j < n; ++j) values[j] = *Locate(a, index(0, j), index(1, j));
  OperandView r = NewRealResult(n, 1, language::kShapeVector, &a, &idx, true);
  std::copy(values, values + n, Cells(r));
}

void Sequence(int key) {
  EvalSlot* s = Arguments(3);
  const double start = s[0].real;
  const std::int64_t n = s[2].integer;
  // For kSeqrange the second argument is the end point: start 0, end 1 and n 5 give the step 0.25.
  // With n below 2 the step is 0, so n - 1 is not used as a divisor.
  const double step = key == kSeqa ? s[1].real : n >= 2 ? (s[1].real - start) / static_cast<double>(n - 1) : 0.0;
  OperandView r = NewRealResult(n, 1, language::kShapeVector, nullptr, nullptr, true);
  double value = start;
  for (std::int64_t k = 0; k < n; ++k, value += step) Cells(r)[k] = value;  // accumulated by addition
}

constexpr bodies::BodyRow kRows[] = {
    {kTrace, Trace}, {kSum, SumAverage}, {kAvg, SumAverage}, {kMaxvalue, Extreme}, {kMaxindex, Extreme},
    {kMinvalue, Extreme}, {kMinindex, Extreme}, {kMatpeek, PeekPoke}, {kMatpoke, PeekPoke},
    {kSeqa, Sequence}, {kSeqrange, Sequence},
};

}  // namespace

void InstallMatrixReductionBodies() { bodies::RegisterRows(kRows); }

}  // namespace quob::interp

// Array inputs and outputs shared by EIGEN and QZ.
#include "instructions/transform/array_outputs.h"

#include <algorithm>

#include "language/matrix.h"
#include "language/predefined_types.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"

namespace quob::transform {

// Gives matrix instructions plain pointers to doubles, whatever arrays the user supplied. Inputs
// are read in place or converted into scratch, and outputs are dimensioned arrays or, for REAL
// ones, scratch when no target is given. At least one element is allocated, so a count of 0 still
// requests real storage.
double* ScratchDoubles(std::int64_t count) {
  const std::int64_t size = std::max<std::int64_t>(count, 1);
  auto* p = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(size)));
  std::fill(p, p + size, 0.0);
  return p;
}

const double* InputArrayData(language::MATRIX* array, const char* what) {
  if (array == nullptr) runtime::ReportError(615, 0L, 0L);
  if (array->RawData() == nullptr) runtime::ReportError(601, array->Name());
  // REAL data is returned in place without a copy, so later changes to the array show through the
  // pointer.
  if (array->ElementType() == language::kTypeReal) return static_cast<const double*>(array->RawData());
  if (array->ElementType() != language::kTypeInteger)
    runtime::ReportError(603, static_cast<long>(array->Rows()), static_cast<long>(array->Cols()), what, "REAL");
  const std::int64_t count = array->ElementCount();
  double* copy = ScratchDoubles(count);
  const auto* integers = static_cast<const std::int64_t*>(array->RawData());
  for (std::int64_t i = 0; i < count; ++i) copy[i] = static_cast<double>(integers[i]);
  return copy;
}

double* RealOutput(language::MATRIX* target, std::int64_t rows, std::int64_t cols) {
  if (target == nullptr) return ScratchDoubles(rows * cols);
  // The type is changed before dimensioning, so the storage is laid out for REAL elements.
  if (target->ElementType() != language::kTypeReal) target->SetType(target->Shape(), language::kTypeReal);
  return static_cast<double*>(language::MATRIX::Dimension(target, rows, cols));
}

double* ComplexOutput(language::MATRIX* target, std::int64_t rows, std::int64_t cols) {
  // Unlike RealOutput there is no scratch fallback, so callers must test for null before writing.
  if (target == nullptr) return nullptr;
  if (target->ElementType() != language::kTypeComplex) target->SetType(target->Shape(), language::kTypeComplex);
  return static_cast<double*>(language::MATRIX::Dimension(target, rows, cols));
}

}  // namespace quob::transform

// Missing and overflowing elements of the input arrays of EIGEN and QZ.
#include "instructions/transform/matrix_input_checks.h"

#include "language/matrix.h"
#include "numerics/product_overflow.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::transform {
namespace {

// Scans an array for missing elements, then judges from its largest magnitude whether products
// over n terms would overflow.
constexpr int kOverflow = 4471;
constexpr int kMissing = 4472;

}  // namespace

void RequireUsableValues(const double* data, const language::MATRIX* array, std::int64_t n, const char* instruction,
                         const char* label) {
  // The data must hold as many values as the array's own element count, which is independent of n.
  const std::int64_t count = array->ElementCount();
  const char* name = array->Name()[0] != '\0' ? array->Name() : label;
  // This comes first so that the magnitude is taken over valid numbers only.
  for (std::int64_t i = 0; i < count; ++i)
    if (!runtime::IsValidValue(data[i])) runtime::ReportError(kMissing, instruction, name);
  const double largest = numerics::LargestMagnitude(data, count);
  if (numerics::ProductsOverflow(largest, n)) runtime::ReportError(kOverflow, instruction, largest);
}

}  // namespace quob::transform

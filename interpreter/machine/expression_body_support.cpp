// Helpers shared by the date, polynomial, draw, density, state-space and
// series/unit built-in bodies.
#include "interpreter/machine/expression_body_support.h"

#include "interpreter/expression/builtin_table.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"

namespace quob::interp::xb {

// Built-in bodies use these helpers to view array operands, copy them into dense temporary storage
// and leave new arrays in stack slots. The checks report through Fail, which throws after
// reporting, so a caller continues only when its check has passed.
const char* NameOfKey(int key) {
  const BuiltinFunctionRow* row = BuiltinRowOfKey(key);
  return row ? row->name : OperatorDisplayName(key);
}

OperandView ArrayArgument(const EvalSlot& slot) {
  OperandView v;
  MatrixOperandView(&v, static_cast<language::MATRIX*>(slot.address));
  return v;
}

double* PlainCopy(const OperandView& v) {
  const std::int64_t n = v.rows * v.cols;
  // At least one 8-byte word is requested, even for an empty view.
  auto* out = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n > 0 ? n : 1)));
  if (v.data == nullptr) return out;
  // Elements are fetched by logical row and column; with 3 rows, element (1, 2) lands in out[7].
  for (std::int64_t j = 0; j < v.cols; ++j)
    for (std::int64_t i = 0; i < v.rows; ++i) out[i + j * v.rows] = OperandReal(v, i, j);
  return out;
}

double* PackedCopy(const OperandView& v) {
  const std::int64_t n = v.rows;
  // The extra word keeps the request above zero when n is 0; a 3x3 view fills 6 of 7.
  auto* out = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n * (n + 1) / 2 + 1)));
  if (v.data == nullptr) return out;
  std::int64_t k = 0;
  // Row i starts at i * (i + 1) / 2, so element (2, 1) lands in out[4]. Only rows sets the bounds,
  // so the view must already be square.
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j <= i; ++j) out[k++] = OperandReal(v, i, j);
  return out;
}

language::MATRIX* NewRealArray(std::int64_t shape, std::int64_t rows, std::int64_t cols, double** data) {
  language::MATRIX* m = language::MATRIX::Create(0);
  m->SetType(shape, language::kTypeReal);
  // The caller's cols is overridden here: a VECTOR of 5 rows becomes 5x1, a SYMMETRIC of 4 becomes
  // 4x4.
  if (shape == language::kShapeVector) cols = 1;
  if (shape == language::kShapeSymmetric) cols = rows;
  void* d = language::MATRIX::Dimension(m, rows, cols);
  if (data) *data = static_cast<double*>(d);
  return m;
}

void SetArraySlot(EvalSlot* slot, language::MATRIX* array) {
  // The slot keeps the pointer itself, and its type id comes from the array, so shape and element
  // type must be set beforehand.
  slot->type = ArrayTypeId(array->Shape(), array->ElementType());
  slot->address = array;
}

void ReportSizes(std::int64_t ar, std::int64_t ac, std::int64_t br, std::int64_t bc, int key) {
  Fail(602, static_cast<long>(ar), static_cast<long>(ac), static_cast<long>(br), static_cast<long>(bc),
       NameOfKey(key));
}

void ReportForm(const OperandView& v, int key, const char* form) {
  Fail(603, static_cast<long>(v.rows), static_cast<long>(v.cols), NameOfKey(key), form);
}

void RequireSquare(const OperandView& v, int key) {
  if (v.rows != v.cols) ReportForm(v, key, "NxN");
}

void ReportBadArgument(int key) { Fail(608, NameOfKey(key)); }

bool AnyMissing(const double* x, std::int64_t n) {
  // The scan stops at the first missing value; n of 0 gives false.
  for (std::int64_t i = 0; i < n; ++i)
    if (!runtime::IsValidValue(x[i])) return true;
  return false;
}

}  // namespace quob::interp::xb

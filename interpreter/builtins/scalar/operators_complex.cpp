// COMPLEX operators of the expression machine: scalar arithmetic and equality,
// and the element-wise and product operators on complex arrays.
#include "interpreter/machine/builtin_frame.h"
#include "interpreter/expression/builtin_table.h"
#include "interpreter/builtins/machine_scalar_bodies.h"
#include "interpreter/builtins/scalar_body_support.h"
#include "language/matrix.h"
#include "numerics/complex_kernels.h"
#include "runtime/memory/memory_manager.h"

namespace quob::interp::bodies {
namespace {

using numerics::Complex;

inline Complex ToComplex(const ComplexValue& z) { return {z.re, z.im}; }

void ComplexAdd(int) {
  EvalSlot* s = Operands(2);
  SetComplex(s, s[0].complex.re + s[1].complex.re, s[0].complex.im + s[1].complex.im);
}
void ComplexSubtract(int) {
  EvalSlot* s = Operands(2);
  SetComplex(s, s[0].complex.re - s[1].complex.re, s[0].complex.im - s[1].complex.im);
}
void RealTimesComplex(int) {
  EvalSlot* s = Operands(2);
  const double a = s[0].real;
  SetComplex(s, a * s[1].complex.re, a * s[1].complex.im);
}
void ComplexTimesReal(int) {
  EvalSlot* s = Operands(2);
  const double b = s[1].real;
  SetComplex(s, s[0].complex.re * b, s[0].complex.im * b);
}
void ComplexMultiply(int) {
  EvalSlot* s = Operands(2);
  const ComplexValue a = s[0].complex, b = s[1].complex;
  SetComplex(s, a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re);
}
// Division by zero gives the missing value in both parts, as REAL division does.
void ComplexDivide(int) {
  EvalSlot* s = Operands(2);
  const ComplexValue a = s[0].complex, b = s[1].complex;
  const double d = b.re * b.re + b.im * b.im;
  if (d == 0.0) {
    SetComplex(s, runtime::MissingValue(), runtime::MissingValue());
    return;
  }
  SetComplex(s, (a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d);
}
void ComplexPowerOp(int) {
  EvalSlot* s = Operands(2);
  const Complex a = ToComplex(s[0].complex), b = ToComplex(s[1].complex);
  Complex out;
  numerics::ComplexPower(&out, &a, &b);
  SetComplex(s, out.re, out.im);
}
void ComplexNegate(int) {
  EvalSlot* s = CurrentSlot();
  SetComplex(s, -s->complex.re, -s->complex.im);
}
void ComplexEqual(int) {
  EvalSlot* s = Operands(2);
  const ComplexValue a = s[0].complex, b = s[1].complex;
  SetInteger(s, a.re == b.re && a.im == b.im ? 1 : 0);
}
void ComplexNotEqual(int) {
  EvalSlot* s = Operands(2);
  const ComplexValue a = s[0].complex, b = s[1].complex;
  SetInteger(s, a.re != b.re || a.im != b.im ? 1 : 0);
}

// The complex elements of an operand as plain column-major storage: vectors and plain
// RECTANGULAR arrays as they are, other layouts copied through the view.
const Complex* ComplexData(OperandView* view) {
  if (view->shape == language::kShapeVector ||
      (view->shape == language::kShapeRectangular && !view->transposed))
    return static_cast<const Complex*>(view->data);
  const std::int64_t rows = view->rows, cols = view->cols;
  auto* plain = static_cast<Complex*>(runtime::MemAllocTemp16(static_cast<std::size_t>(rows * cols)));
  for (std::int64_t j = 0; j < cols; ++j)
    for (std::int64_t i = 0; i < rows; ++i)
      plain[i + j * rows] = *static_cast<const Complex*>(OperandElement(*view, i, j));
  return plain;
}

// Views of the two array operands; the first becomes the current slot.
void ArrayOperands(EvalSlot* s, OperandView* a, OperandView* b) {
  MatrixOperandView(a, static_cast<language::MATRIX*>(s[0].address));
  MatrixOperandView(b, static_cast<language::MATRIX*>(s[1].address));
}

// A new temporary RECTANGULAR[COMPLEX] of rows x cols for the result.
Complex* ComplexResult(language::MATRIX** result, std::int64_t rows, std::int64_t cols) {
  language::MATRIX* m = language::MATRIX::Create(0);
  m->SetType(language::kShapeRectangular, language::kTypeComplex);
  *result = m;
  return static_cast<Complex*>(language::MATRIX::Dimension(m, rows, cols));
}

// "+" and "-" on two complex arrays of equal dimensions; the slot keeps the first's type id.
void ComplexArraySum(int key) {
  EvalSlot* s = Operands(2);
  OperandView a, b;
  language::MATRIX* r = nullptr;
  ArrayOperands(s, &a, &b);
  CheckConformable(&a, &b, 0, key);
  const Complex* x = ComplexData(&a);
  const Complex* y = ComplexData(&b);
  Complex* z = ComplexResult(&r, a.rows, a.cols);
  const std::int64_t n = a.rows * a.cols;
  if (key == 473)
    numerics::ComplexVectorAdd(x, y, z, n);
  else
    numerics::ComplexVectorSubtract(x, y, z, n);
  s->address = r;
}

// COMPLEX times an array, an array times COMPLEX, an array divided by COMPLEX.
void ComplexArrayScale(int key) {
  EvalSlot* s = Operands(2);
  const bool scalar_first = key == 501;
  EvalSlot* array_slot = scalar_first ? s + 1 : s;
  Complex z = ToComplex((scalar_first ? s : s + 1)->complex);
  if (key == 510) {
    const Complex divisor = z;
    numerics::ComplexReciprocal(&z, &divisor);
  }
  OperandView a;
  language::MATRIX* r = nullptr;
  MatrixOperandView(&a, static_cast<language::MATRIX*>(array_slot->address));
  const Complex* x = ComplexData(&a);
  Complex* y = ComplexResult(&r, a.rows, a.cols);
  numerics::ComplexScaleVector(x, y, a.rows * a.cols, z);
  s->type = language::kTypeRectComplex;
  s->address = r;
}

// "*" on two complex arrays: the matrix product.
void ComplexArrayProduct(int key) {
  EvalSlot* s = Operands(2);
  OperandView a, b;
  language::MATRIX* r = nullptr;
  ArrayOperands(s, &a, &b);
  CheckConformable(&a, &b, 2, key);
  const Complex* x = ComplexData(&a);
  const Complex* y = ComplexData(&b);
  Complex* z = ComplexResult(&r, a.rows, b.cols);
  numerics::ComplexMatrixProduct(x, y, z, a.rows, a.cols, b.cols);
  s->type = language::kTypeRectComplex;
  s->address = r;
}

constexpr BodyRow kRows[] = {
    {469, ComplexAdd},
    {484, ComplexSubtract},
    {495, RealTimesComplex},
    {496, ComplexTimesReal},
    {497, ComplexMultiply},
    {508, ComplexDivide},
    {553, ComplexPowerOp},
    {544, ComplexNegate},
    {548, ComplexEqual},
    {564, ComplexNotEqual},
    {473, ComplexArraySum},
    {486, ComplexArraySum},
    {501, ComplexArrayScale},
    {502, ComplexArrayScale},
    {510, ComplexArrayScale},
    {503, ComplexArrayProduct},
};

}  // namespace
}  // namespace quob::interp::bodies

namespace quob::interp {

void InstallComplexOperatorBodies() { bodies::RegisterRows(bodies::kRows); }

}  // namespace quob::interp

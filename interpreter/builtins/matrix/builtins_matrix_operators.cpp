// Array operators and element-wise functions: element-wise arithmetic, array
// and REAL arithmetic, the matrix product and cross products, integer powers,
// the three concatenations and the elementary functions of every element.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "interpreter/builtins/matrix_bodies.h"
#include "interpreter/builtins/scalar_body_support.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "numerics/cholesky.h"
#include "numerics/dense_kernels.h"
#include "numerics/lu.h"
#include "numerics/packed_kernels.h"
#include "numerics/vector_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"

namespace quob::interp {
namespace {

using namespace mx;
using language::kShapePacked;
using language::kShapeRectangular;
using language::kShapeSymmetric;
using language::kShapeVector;

// Evaluates array operators and element-wise functions on operand views that may be transposed,
// symmetric or packed. Bodies work directly on the stored elements when layouts agree, and
// otherwise read through OperandReal or make a plain copy. They also decide through no_share
// whether an operand's storage may serve as the result, which is acceptable just where cell k of
// the output depends on cell k of the input. Views and data pointers needed later are therefore
// saved before the result is requested. The key chooses the operation within shared bodies, and
// the table at the end connects the two.
enum Key : int {
  kAdd = 472, kSubtract = 485, kTimes = 581, kDivide = 582,
  kAddReal = 477, kRealAdd = 478, kSubtractReal = 488, kRealSubtract = 489, kRealTimes = 498,
  kTimesReal = 499, kDivideReal = 509, kPowerReal = 583,
  kProduct = 500, kInner = 219, kOuter = 220, kPower = 554,
  kJoin = 511, kStack = 512, kDiagJoin = 513,
  kSin = 37, kCos = 39, kTan = 41, kPlus = 246, kMinus = 248, kLog = 250, kExp = 251, kAbs = 252, kSqrt = 253,
};

// Keys other than the first three fall through to division, so the caller must pass one of the
// four element-wise operators.
double Combine(int key, double a, double b) {
  switch (key) {
    case kAdd: return a + b;
    case kSubtract: return a - b;
    case kTimes: return a * b;
    default: return a / b;
  }
}

// "+", "-", ".*", "./" between two arrays.
void ElementWise(int key) {
  EvalSlot* s = Arguments(2);
  OperandView a = ViewOf(s[0]), b = ViewOf(s[1]);
  CheckConformable(&a, &b, 1, key);
  const bool one_vector = (a.shape == kShapeVector) != (b.shape == kShapeVector);
  const bool one_symmetric = (a.shape == kShapeSymmetric) != (b.shape == kShapeSymmetric);
  OperandView request;
  // The result keeps the first operand's shape unless one side alone is a vector or symmetric;
  // then it becomes rectangular, since the other operand need not have that structure.
  request.shape = one_vector || one_symmetric ? kShapeRectangular : a.shape;
  request.rows = a.rows, request.cols = a.cols, request.transposed = a.transposed;
  // An operand may lend its storage only if its cells already lie in the order the result needs.
  // Otherwise writing one cell could destroy a value that is still to be read.
  a.no_share = a.transposed || a.shape != request.shape;
  b.no_share = b.transposed || b.shape != request.shape || b.rows != a.rows;  // a row against a column
  const double* pa = Cells(a);
  const double* pb = Cells(b);
  // The request below receives pointers to a and b, so the original descriptions are kept for
  // reading the operands afterwards.
  const OperandView av = a, bv = b;
  OperandView r = NewResultFor(request, &a, &b);
  if (r.data == nullptr) return;
  // Here equal storage positions do not mean equal elements: a 3x3 symmetric array stores 6 values
  // and a rectangular one 9, and a transposed view runs along rows. Elements are therefore matched
  // by subscript. In the remaining cases the flat kernels can run over the stored cells.
  if (one_symmetric || av.transposed != bv.transposed) {
    for (std::int64_t j = 0; j < r.cols; ++j)
      for (std::int64_t i = 0; i < r.rows; ++i) PutReal(r, i, j, Combine(key, OperandReal(av, i, j), OperandReal(bv, i, j)));
    return;
  }
  const std::int64_t n = StoredCount(av);
  double* out = Cells(r);
  switch (key) {
    case kAdd: numerics::VectorAdd(pa, pb, out, n); break;
    case kSubtract: numerics::VectorSubtract(pa, pb, out, n); break;
    case kTimes: numerics::VectorMultiply(pa, pb, out, n); break;
    default: numerics::VectorDivide(pa, pb, out, n); break;
  }
}

// An array result laid out exactly like the operand (shape, size and transposition).
OperandView ResultLike(OperandView* v, bool no_share) {
  OperandView request;
  request.shape = v->shape, request.rows = v->rows, request.cols = v->cols, request.transposed = v->transposed;
  v->no_share = no_share;
  return NewResultFor(request, v, nullptr);
}

// Array and REAL arithmetic over the stored elements.
void WithReal(int key) {
  EvalSlot* s = Arguments(2);
  const bool real_first = key == kRealAdd || key == kRealSubtract || key == kRealTimes;
  OperandView m = ViewOf(s[real_first ? 1 : 0]);
  const double x = s[real_first ? 0 : 1].real;
  const double* in = Cells(m);
  const std::int64_t n = StoredCount(m);
  OperandView r = ResultLike(&m, false);
  double* out = Cells(r);
  switch (key) {
    case kAddReal:
    case kRealAdd: for (std::int64_t k = 0; k < n; ++k) out[k] = in[k] + x; break;
    case kSubtractReal: for (std::int64_t k = 0; k < n; ++k) out[k] = in[k] + (-x); break;
    case kRealSubtract: for (std::int64_t k = 0; k < n; ++k) out[k] = x - in[k]; break;
    case kRealTimes:
    case kTimesReal: for (std::int64_t k = 0; k < n; ++k) out[k] = x * in[k]; break;
    case kDivideReal: {
      // One division and n multiplications replace n divisions, at the price of a possible
      // last-bit difference: 49 * (1.0 / 49) is slightly below 1. A zero divisor gives an infinite
      // factor without an error.
      const double inverse = 1.0 / x;
      for (std::int64_t k = 0; k < n; ++k) out[k] = in[k] * inverse;
      break;
    }
    default: for (std::int64_t k = 0; k < n; ++k) out[k] = std::pow(in[k], x); break;
  }
}

// True when the stored cells can be handed to a kernel as an ordinary column-major matrix without
// copying.
bool IsPlain(const OperandView& v) {
  return !v.transposed && (v.shape == kShapeRectangular || v.shape == kShapeVector);
}

// C (m x n, column-major) = A B of the two values, with the kernel that fits their layouts.
void DenseProduct(const OperandView& a, const OperandView& b, double* c) {
  const std::int64_t m = a.rows, k = a.cols, n = b.cols;
  // With no inner dimension each element is an empty sum, so the m x n result is zero and not
  // empty.
  if (k == 0) {
    std::fill(c, c + m * n, 0.0);
    return;
  }
  if (a.shape == kShapeSymmetric && IsPlain(b)) {
    numerics::MultiplySymMatrix(Cells(a), Cells(b), c, m, n);
  } else if (a.shape == kShapeRectangular && a.transposed && IsPlain(b)) {
    numerics::MultiplyAtB(Cells(a), Cells(b), c, k, m, n);
  } else if (IsPlain(a) && b.shape == kShapeRectangular && b.transposed) {
    numerics::MultiplyABt(Cells(a), Cells(b), c, m, k, n);
  } else {
    const double* pa = IsPlain(a) ? Cells(a) : PlainCopy(a);
    const double* pb = IsPlain(b) ? Cells(b) : PlainCopy(b);
    numerics::MultiplyMatrices(pa, pb, c, m, k, n);
  }
}

void Product(int key) {
  EvalSlot* s = Arguments(2);
  OperandView a = ViewOf(s[0]), b = ViewOf(s[1]);
  CheckConformable(&a, &b, 2, key);
  a.no_share = b.no_share = 1;
  // Two views of the same data with opposite transposition mean X'X or XX', whose result is
  // symmetric, so one triangle is enough. The null test keeps two empty arrays from passing as the
  // same one.
  const bool cross = a.data != nullptr && a.data == b.data && a.transposed != b.transposed &&
                     a.shape != kShapeSymmetric && a.shape != kShapePacked;
  const OperandView av = a, bv = b;
  OperandView r = NewRealResult(a.rows, b.cols, cross ? kShapeSymmetric : kShapeRectangular, &a, &b);
  if (r.data == nullptr) return;
  if (r.shape == kShapeSymmetric) {
    // X'X from a transposed A, XX' from an untransposed one (X is the stored array).
    const std::int64_t xr = av.transposed ? av.cols : av.rows, xc = av.transposed ? av.rows : av.cols;
    if (av.transposed) numerics::CrossProductPacked(Cells(av), Cells(av), Cells(r), xr, xc);
    else numerics::MultiplyABtPacked(Cells(av), Cells(av), Cells(r), xr, xc);
    return;
  }
  if (r.shape == kShapeRectangular && !r.transposed) {
    DenseProduct(av, bv, Cells(r));
    return;
  }
  // The result has some other layout, so the product is formed in plain order first and then
  // placed element by element.
  auto* c = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(av.rows * bv.cols + 1)));
  DenseProduct(av, bv, c);
  for (std::int64_t j = 0; j < bv.cols; ++j)
    for (std::int64_t i = 0; i < av.rows; ++i) PutReal(r, i, j, c[i + j * av.rows]);
}

// %INNERXX (X'X) and %OUTERXX (XX').
void CrossProduct(int key) {
  EvalSlot* s = Arguments(1);
  OperandView x = ViewOf(s[0]);
  x.no_share = 1;
  const bool inner = key == kInner;
  const std::int64_t n = inner ? x.cols : x.rows;
  const bool symmetric_x = x.shape == kShapeSymmetric;
  // The values are copied before the result is requested, because the cross product reads a cell
  // many times and must not see it overwritten.
  double* plain = PlainCopy(x);
  OperandView r = NewRealResult(n, n, symmetric_x ? kShapeRectangular : kShapeSymmetric, &x);
  if (r.data == nullptr) return;
  // For symmetric X both X'X and XX' equal X squared, so the two keys share one ordinary square
  // product.
  if (symmetric_x) {
    auto* c = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n * n + 1)));
    numerics::MultiplyMatrices(plain, plain, c, n, n, n);
    for (std::int64_t j = 0; j < n; ++j)
      for (std::int64_t i = 0; i < n; ++i) PutReal(r, i, j, c[i + j * n]);
    return;
  }
  auto* c = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n * (n + 1) / 2 + 1)));
  if (inner) numerics::CrossProductPacked(plain, plain, c, x.rows, x.cols);
  else numerics::MultiplyABtPacked(plain, plain, c, x.rows, x.cols);
  // A symmetric result has the same packed layout as c and takes a block copy; another layout
  // needs both halves expanded from the triangle.
  if (r.shape == kShapeSymmetric) {
    std::memcpy(r.data, c, static_cast<std::size_t>(n * (n + 1) / 2) * sizeof(double));
    return;
  }
  for (std::int64_t j = 0; j < n; ++j)
    for (std::int64_t i = 0; i < n; ++i) PutReal(r, i, j, numerics::SymmetricAt(c, i, j));
}

// In-place inverse of stored elements (n x n, or packed when symmetric).
void InvertStored(double* d, std::int64_t n, bool symmetric, int key) {
  if (symmetric) {
    if (numerics::CholeskyFactor(d, n, numerics::kCholeskyInverse) < n)
      runtime::ReportWarning(614, OperatorDisplayName(key));
    return;
  }
  auto* perm = static_cast<std::int64_t*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n + 1)));
  auto* work = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(2 * n + 1)));
  if (numerics::GaussJordanInvert(d, n, perm, work) != 0) {
    runtime::ReportError(614, OperatorDisplayName(key));
    throw 0;
  }
}

// current (stored) = current * base, for stored square data.
void MultiplyStored(const double* current, const double* base, double* out, std::int64_t n, bool symmetric) {
  if (!symmetric) {
    numerics::MultiplyMatrices(current, base, out, n, n, n);
    return;
  }
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j <= i; ++j) {
      double sum = 0.0;
      for (std::int64_t m = 0; m < n; ++m) sum += numerics::SymmetricAt(base, j, m) * numerics::SymmetricAt(current, i, m);
      out[numerics::PackedIndex(i, j)] = sum;
    }
}

// Raises a square matrix to an integer power by |k| - 1 successive multiplications, after
// inverting the base when k is negative. For k = -3 that means one inversion and two products.
// Packed operands are limited to powers 0 and 1, since no product is available for them here.
void Power(int key) {
  EvalSlot* s = Arguments(2);
  OperandView m = ViewOf(s[0]);
  const std::int64_t k = s[1].integer;
  RequireSquare(m, key);
  const std::int64_t n = m.rows;
  const bool symmetric = m.shape == kShapeSymmetric;
  if (m.shape == kShapePacked && k != 0 && k != 1) ReportOperandForm(m, key, "SYMMETRIC or RECTANGULAR");
  const std::int64_t count = StoredCount(m);
  const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(double);
  auto* base = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(count + 1)));
  // The base is saved before the result exists, because it is needed unchanged in every
  // multiplication.
  if (count > 0) std::memcpy(base, m.data, bytes);
  OperandView r = ResultLike(&m, true);
  if (count == 0) return;
  double* out = Cells(r);
  if (k == 0) {
    std::memset(out, 0, bytes);
    // Power zero gives the identity even for a singular matrix. In full storage the diagonal lies
    // n + 1 cells apart: 0, 4 and 8 for n = 3.
    for (std::int64_t i = 0; i < n; ++i) out[symmetric || m.shape == kShapePacked ? numerics::PackedIndex(i, i) : i * (n + 1)] = 1.0;
    return;
  }
  if (k < 0) InvertStored(base, n, symmetric, key);
  const std::int64_t steps = (k < 0 ? -k : k) - 1;
  auto* other = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(count + 1)));
  // Alternate between two buffers so that the last product lands in the result.
  double* current = steps % 2 == 0 ? out : other;
  double* next = steps % 2 == 0 ? other : out;
  std::memcpy(current, base, bytes);
  for (std::int64_t step = 0; step < steps; ++step) {
    MultiplyStored(current, base, next, n, symmetric);
    std::swap(current, next);
  }
}

// "~" (side by side), "~~" (stacked), "~\" (block diagonal).
void Concatenate(int key) {
  EvalSlot* s = Arguments(2);
  OperandView a = ViewOf(s[0]), b = ViewOf(s[1]);
  // A row meeting a column is allowed even when their sizes disagree; both are then read as plain
  // lists of elements. Joining a 1x3 and a 2x1 operand side by side gives one row of 3 + 2 = 5.
  const bool cross_vectors = (a.rows == 1 && b.cols == 1) || (a.cols == 1 && b.rows == 1);
  std::int64_t rows, cols;
  bool flat = false;  // both taken as one-row (or one-column) vectors: stored elements in order
  if (key == kJoin) {
    flat = a.rows != b.rows && cross_vectors;
    if (a.rows != b.rows && !flat) ReportSizes(a.rows, a.cols, b.rows, b.cols, key);
    rows = flat ? 1 : a.rows;
    cols = flat ? a.rows * a.cols + b.rows * b.cols : a.cols + b.cols;
    flat = flat || rows == 1;
  } else if (key == kStack) {
    flat = a.cols != b.cols && cross_vectors;
    if (a.cols != b.cols && !flat) ReportSizes(a.rows, a.cols, b.rows, b.cols, key);
    cols = flat ? 1 : a.cols;
    rows = flat ? a.rows * a.cols + b.rows * b.cols : a.rows + b.rows;
    flat = flat || cols == 1;
  } else {
    rows = a.rows + b.rows, cols = a.cols + b.cols;
  }
  a.no_share = b.no_share = 1;
  double* pa = PlainCopy(a);
  double* pb = PlainCopy(b);
  const OperandView av = a, bv = b;
  OperandView r = NewRealResult(rows, cols, kShapeRectangular, &a, &b, true);
  double* out = Cells(r);
  const std::int64_t na = av.rows * av.cols, nb = bv.rows * bv.cols;
  if (key != kDiagJoin && flat) {
    std::copy(pa, pa + na, out);
    std::copy(pb, pb + nb, out + na);
  } else if (key == kJoin) {
    std::copy(pa, pa + na, out);
    // In column-major order the columns of the second operand simply follow those of the first, so
    // two block copies are enough.
    std::copy(pb, pb + nb, out + na);
  } else {
    // Stacking interleaves the operands within each result column, so cells are placed one at a
    // time. The block diagonal form must be cleared first, since its two off-diagonal blocks are
    // not written by the loops.
    if (key == kDiagJoin) ZeroResult(r);
    for (std::int64_t j = 0; j < av.cols; ++j)
      for (std::int64_t i = 0; i < av.rows; ++i) out[i + j * rows] = pa[i + j * av.rows];
    // The second operand starts below the first and, for the block diagonal, also to its right.
    // Joining 2x2 and 1x1 that way gives 3x3 with the single cell at 2 + 2 * 3 = 8, the last one.
    const std::int64_t top = av.rows, left = key == kDiagJoin ? av.cols : 0;
    for (std::int64_t j = 0; j < bv.cols; ++j)
      for (std::int64_t i = 0; i < bv.rows; ++i) out[top + i + (left + j) * rows] = pb[i + j * bv.rows];
  }
}

// A missing value counts as 0 here and in MinusPart, while Magnitude passes it through unchanged.
double PlusPart(double e) { return runtime::IsValidValue(e) ? std::max(e, 0.0) : 0.0; }
double MinusPart(double e) { return runtime::IsValidValue(e) ? std::min(e, 0.0) : 0.0; }
double Magnitude(double e) { return runtime::IsValidValue(e) ? std::fabs(e) : e; }
// These wrappers give the overloaded library functions the single double(double) signature that
// the table stores. Arguments outside the domain are not checked here, so std::log and std::sqrt
// decide what a negative element yields.
double Sine(double e) { return std::sin(e); }
double Cosine(double e) { return std::cos(e); }
double Tangent(double e) { return std::tan(e); }
double Logarithm(double e) { return std::log(e); }
double Exponential(double e) { return std::exp(e); }
double Root(double e) { return std::sqrt(e); }

struct ElementFunction {
  int key;
  double (*f)(double);
};
constexpr ElementFunction kElementFunctions[] = {
    {kSin, Sine}, {kCos, Cosine}, {kTan, Tangent}, {kPlus, PlusPart}, {kMinus, MinusPart},
    {kLog, Logarithm}, {kExp, Exponential}, {kAbs, Magnitude}, {kSqrt, Root},
};

// Looks up the function for the key and applies it to the stored elements in order, so the
// operand's storage may be reused. The pointer stays null if the key is not listed, so a key
// registered for this body also needs a row in kElementFunctions.
void ApplyFunction(int key) {
  EvalSlot* s = Arguments(1);
  OperandView m = ViewOf(s[0]);
  double (*f)(double) = nullptr;
  for (const ElementFunction& row : kElementFunctions)
    if (row.key == key) f = row.f;
  const double* in = Cells(m);
  const std::int64_t n = StoredCount(m);
  OperandView r = ResultLike(&m, false);
  double* out = Cells(r);
  for (std::int64_t k = 0; k < n; ++k) out[k] = f(in[k]);
}

constexpr bodies::BodyRow kRows[] = {
    {kAdd, ElementWise}, {kSubtract, ElementWise}, {kTimes, ElementWise}, {kDivide, ElementWise},
    {kAddReal, WithReal}, {kRealAdd, WithReal}, {kSubtractReal, WithReal}, {kRealSubtract, WithReal},
    {kRealTimes, WithReal}, {kTimesReal, WithReal}, {kDivideReal, WithReal}, {kPowerReal, WithReal},
    {kProduct, Product}, {kInner, CrossProduct}, {kOuter, CrossProduct}, {kPower, Power},
    {kJoin, Concatenate}, {kStack, Concatenate}, {kDiagJoin, Concatenate},
    {kSin, ApplyFunction}, {kCos, ApplyFunction}, {kTan, ApplyFunction}, {kPlus, ApplyFunction},
    {kMinus, ApplyFunction}, {kLog, ApplyFunction}, {kExp, ApplyFunction}, {kAbs, ApplyFunction},
    {kSqrt, ApplyFunction},
};

}  // namespace

void InstallMatrixOperatorBodies() { bodies::RegisterRows(kRows); }

}  // namespace quob::interp

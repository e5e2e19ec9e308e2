// Matrix algebra built-ins: determinants, inverses, Cholesky factors,
// singular-value forms, quadratic forms, constant fills and random fills.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "interpreter/machine/expression_machine.h"
#include "interpreter/builtins/matrix_bodies.h"
#include "interpreter/builtins/scalar_body_support.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "numerics/cholesky.h"
#include "numerics/dense_inverse.h"
#include "numerics/dense_kernels.h"
#include "numerics/lu.h"
#include "numerics/packed_kernels.h"
#include "numerics/product_overflow.h"
#include "numerics/random_generator.h"
#include "numerics/random_samplers.h"
#include "numerics/svd.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"
#include "runtime/numeric_tolerance.h"

namespace quob::interp {
namespace {

using language::MATRIX;
using namespace mx;
using language::kShapePacked;
using language::kShapeRectangular;
using language::kShapeSymmetric;

// Computes matrix functions and random draws for the expression machine. A body takes its operands
// from the evaluation slots, views them in whichever layout they are stored, works mostly on
// scratch copies because the numeric routines overwrite their input, and then writes a scalar or a
// matrix result. Singular-value bodies share DecomposePlain, and constant and array random fills
// share FillTarget, which needs an array store as the next program word. The draws also leave
// state behind in numerics::DrawLogKernel. kRows connects keys to bodies, several of which serve
// more than one key.
enum Key : int {
  kInv = 191, kConst = 193, kMscalar = 196, kDecomp = 198, kChol = 199, kGirf = 200, kSvdecomp = 208,
  kNullspace = 231, kPerp = 232, kGinv = 233, kLtouterxx = 280, kLtinv = 281, kQform = 282,
  kQforminv = 284, kDet = 291, kLogdetxx = 292,
  kRan = 428, kRanflip = 429, kRansign = 430, kUniform = 431, kRangamma = 432, kRanchisqr = 433,
  kRanlognormal = 434, kRanbeta = 435, kRant = 437, kRantruncate = 438,
};
constexpr std::int32_t kConvertRealToArray = 598;
constexpr int kNoConvergence = 1518;
constexpr int kOverflow = 4471;

// The extra element keeps the request above zero when n is 0, so empty matrices can follow the
// same path as others.
double* Scratch(std::int64_t n) { return static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n + 1))); }
std::int64_t* IntScratch(std::int64_t n) {
  return static_cast<std::int64_t*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n + 1)));
}

// Writes a plain rows x cols value into a result of any layout (lower triangle for symmetric ones).
void PutPlain(const OperandView& r, const double* plain, std::int64_t rows, std::int64_t cols) {
  // Column j starts at row j for triangular layouts, so each stored element is written once. The
  // source is column-major: in a 3 x 3 value, element (2,1) comes from plain[2 + 1 * 3], which is
  // plain[5].
  const bool triangle = r.shape == kShapeSymmetric || r.shape == kShapePacked;
  for (std::int64_t j = 0; j < cols; ++j)
    for (std::int64_t i = triangle ? j : 0; i < rows; ++i) PutReal(r, i, j, plain[i + j * rows]);
}

// The determinant is a by-product of inverting in place, so the contents of d are lost. Callers
// must pass storage they can give up.
double GaussJordanDeterminant(double* d, std::int64_t n) {
  double det = 1.0;
  numerics::GaussJordanInvert(d, n, IntScratch(n), Scratch(2 * n), &det);
  return det;
}

void Det(int key) {
  EvalSlot* s = Arguments(1);
  OperandView a = ViewOf(s[0]);
  RequireSquare(a, key);
  const std::int64_t n = a.rows, count = StoredCount(a);
  // One missing element settles the answer, so this scan comes before any factorization.
  for (std::int64_t k = 0; k < count; ++k)
    if (!runtime::IsValidValue(Cells(a)[k])) return SetRealResult(runtime::MissingValue());
  if (a.shape == kShapeSymmetric) {
    // The Cholesky attempt runs on a copy because it may fail halfway, and the fallback below must
    // read the operand again with its original values.
    double* packed = Scratch(count);
    std::memcpy(packed, a.data, static_cast<std::size_t>(count) * sizeof(double));
    double log_det = 0.0;
    // The factorization returns the rank it reached. Only a rank of n makes log_det usable here; a
    // determinant of 12, for instance, arrives as about 2.485 and the exponential restores it.
    if (numerics::CholeskyFactor(packed, n, numerics::kCholeskyFactorOnly, &log_det) == n)
      return SetRealResult(std::exp(log_det));
    // Not positive definite: the determinant of the full matrix through elimination.
    return SetRealResult(GaussJordanDeterminant(PlainCopy(a), n));
  }
  // Elimination needs a full square array, so a packed triangle is expanded first. Whether a
  // rectangular operand is read by rows or by columns does not matter, since a matrix and its
  // transpose have equal determinants.
  double* d = a.shape == kShapeRectangular ? WorkingStorage(a) : PlainCopy(a);
  SetRealResult(GaussJordanDeterminant(d, n));
}

void LogDetXX(int key) {
  EvalSlot* s = Arguments(1);
  OperandView a = ViewOf(s[0]);
  RequireSymmetric(a, key, true);
  if (!a.object->IsComplete()) return SetRealResult(runtime::MissingValue());
  double* packed = Scratch(StoredCount(a));
  std::memcpy(packed, a.data, static_cast<std::size_t>(StoredCount(a)) * sizeof(double));
  double log_det = 0.0;
  // With a rank below n the matrix has no finite log determinant to offer, so the result is
  // missing instead of a partial sum.
  const bool full = numerics::CholeskyFactor(packed, a.rows, numerics::kCholeskyFactorOnly, &log_det) == a.rows;
  SetRealResult(full ? log_det : runtime::MissingValue());
}

void Inverse(int key) {
  EvalSlot* s = Arguments(1);
  OperandView a = ViewOf(s[0]);
  RequireSquare(a, key);
  if (a.shape == kShapePacked) ReportOperandForm(a, key, "SYMMETRIC or RECTANGULAR");
  const std::int64_t n = a.rows, count = StoredCount(a);
  const bool symmetric = a.shape == kShapeSymmetric;
  // Elements so large that their products overflow cannot be inverted as they are.
  if (count > 0) {
    const double largest = numerics::LargestMagnitude(static_cast<const double*>(a.data), count);
    if (numerics::ProductsOverflow(largest, n)) runtime::ReportError(kOverflow, "INV", largest);
  }
  // The inverse is formed in scratch storage, so a failure leaves the result untouched.
  double* work = Scratch(count);
  if (count > 0) std::memcpy(work, a.data, static_cast<std::size_t>(count) * sizeof(double));
  // The two layouts treat singularity differently. A symmetric matrix of short rank only draws a
  // warning and its computed inverse is still stored, while a rectangular one is an error and the
  // throw ends the evaluation before a result exists.
  if (symmetric) {
    if (numerics::CholeskyFactor(work, n, numerics::kCholeskyInverse) < n) runtime::ReportWarning(614, "INV");
  } else if (n > 0 && numerics::DenseInvert(work, n) != 0) {
    runtime::ReportError(614, "INV");
    throw 0;
  }
  // The stored cells were inverted without regard to the transposed flag. That is sound because
  // the inverse of a transpose is the transpose of the inverse, but it means the flag must be
  // carried over to the result.
  OperandView request;
  request.shape = a.shape, request.rows = a.rows, request.cols = a.cols, request.transposed = a.transposed;
  OperandView r = NewResultFor(request, &a, nullptr);
  if (count > 0) std::memcpy(r.data, work, static_cast<std::size_t>(count) * sizeof(double));
}

// %DECOMP, %CHOL (and INV(%DECOMP(S)) when the INV word follows).
void Decomp(int key) {
  EvalSlot* s = Arguments(1);
  OperandView a = ViewOf(s[0]);
  RequireSymmetric(a, key, true);
  a.no_share = 1;
  const std::int64_t n = a.rows;
  // An INV that follows is consumed here, so the inverse of the factor comes straight from the
  // factorization and Inverse does not run on the result as well.
  const int mode = TakeNextWord(kInv) ? int{numerics::kCholeskyInverseFactor} : int{numerics::kCholeskyFactorOnly};
  double* packed = Scratch(StoredCount(a));
  std::memcpy(packed, a.data, static_cast<std::size_t>(StoredCount(a)) * sizeof(double));
  numerics::CholeskyFactor(packed, n, mode);
  double* full = Scratch(n * n);
  numerics::UnpackLower(packed, full, n);
  OperandView r = NewRealResult(n, n, kShapeRectangular, &a);
  PutPlain(r, full, n, n);
}

void GirfMatrix(int key) {
  EvalSlot* s = Arguments(1);
  OperandView a = ViewOf(s[0]);
  RequireSymmetric(a, key, true);
  a.no_share = 1;
  const std::int64_t n = a.rows;
  double* full = Scratch(n * n);
  // Column i of the result is column i of the operand divided by the square root of its diagonal
  // element. With rows (4, 2) and (2, 9), the first column becomes (2, 1) and the second (2/3, 3).
  for (std::int64_t i = 0; i < n; ++i) {
    const double scale = std::sqrt(OperandReal(a, i, i));
    for (std::int64_t j = 0; j < n; ++j) full[j + i * n] = OperandReal(a, j, i) / scale;
  }
  OperandView r = NewRealResult(n, n, kShapeRectangular, &a);
  PutPlain(r, full, n, n);
}

// %LTINV, %LTOUTERXX of a lower triangular factor.
void LowerTriangular(int key) {
  EvalSlot* s = Arguments(1);
  OperandView l = ViewOf(s[0]);
  RequireSquare(l, key);
  l.no_share = 1;
  const std::int64_t n = l.rows;
  // Only the lower triangle is read, row by row, in the order (0,0), (1,0), (1,1), (2,0) and so
  // on. Anything above the diagonal is ignored, and n = 3 gives 6 packed elements.
  double* packed = Scratch(n * (n + 1) / 2);
  for (std::int64_t i = 0, k = 0; i < n; ++i)
    for (std::int64_t j = 0; j <= i; ++j) packed[k++] = OperandReal(l, i, j);
  if (key == kLtinv) {
    numerics::CholeskyFactor(packed, n, numerics::kCholeskyInvertLower);
    double* full = Scratch(n * n);
    numerics::UnpackLower(packed, full, n);
    OperandView r = NewRealResult(n, n, kShapeRectangular, &l);
    PutPlain(r, full, n, n);
    return;
  }
  double* product = Scratch(n * (n + 1) / 2);
  numerics::CholeskyProduct(packed, product, n);
  OperandView r = NewRealResult(n, n, kShapeSymmetric, &l);
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j <= i; ++j) PutReal(r, i, j, product[numerics::PackedIndex(i, j)]);
  // A symmetric result was requested, but the view can come back rectangular. The upper half then
  // has cells of its own, which must be filled by swapping the indices.
  if (r.shape == kShapeRectangular)
    for (std::int64_t i = 0; i < n; ++i)
      for (std::int64_t j = i + 1; j < n; ++j) PutReal(r, i, j, product[numerics::PackedIndex(j, i)]);
}

// U (m x k) W (k) V (n x k) of a plain m x n array, descending singular values.
struct Svd {
  double* u;
  double* w;
  double* v;
};

// Throws after reporting, so code that follows a call can rely on a converged decomposition.
void CheckSvd(std::int64_t status, int key) {
  if (status != 0) {
    runtime::ReportError(kNoConvergence, OperatorDisplayName(key));
    throw 0;
  }
}

Svd DecomposePlain(const double* a, std::int64_t m, std::int64_t n, int key) {
  const std::int64_t k = std::min(m, n);
  Svd out{Scratch(m * k), Scratch(k), Scratch(n * k)};
  // With no rows or no columns the arrays are returned unfilled. Callers must check k before
  // reading a singular value.
  if (k == 0) return out;
  if (m >= n) {
    // The routine replaces its input with the left vectors, so the matrix is copied into u first.
    // The sizes agree because k equals n in this branch.
    std::memcpy(out.u, a, static_cast<std::size_t>(m * n) * sizeof(double));
    CheckSvd(numerics::SingularValueDecompose(out.u, m, n, out.w, out.v, Scratch(n)), key);
    return out;
  }
  // Decompose A' (n x m): its left vectors are V of A, its right vectors U of A.
  for (std::int64_t j = 0; j < n; ++j)
    for (std::int64_t i = 0; i < m; ++i) out.v[j + i * n] = a[i + j * m];
  // The roles of u and v are swapped in this call. A 2 x 5 matrix goes in as 5 x 2 through out.v,
  // which has room for exactly n * k elements, and out.u receives the 2 x 2 part.
  CheckSvd(numerics::SingularValueDecompose(out.v, n, m, out.w, out.u, Scratch(m)), key);
  return out;
}

// Builds directly in the assignment target when its elements are rectangular real matrices, and
// otherwise makes a new array. The type is returned separately because a reused target keeps its
// own type, which the caller must pass on with the result.
MATRIX* ResultArrayOfMatrices(std::int64_t count, std::int64_t* type) {
  *type = language::kTypeVectorRectReal;
  if (NextWordIsArrayStore()) {
    auto* target = static_cast<MATRIX*>(CurrentSlot()[-1].address);
    if (target != nullptr && target->ElementType() == language::kTypeRectReal) {
      MATRIX::Dimension(target, count, 1);
      *type = CurrentSlot()[-1].type;
      return target;
    }
  }
  return NewArrayOfType(*type, count, 1);
}

// The elements of the outer array are matrices themselves, so each one has to be given its size
// before its data can be written.
double* DimensionElement(MATRIX* array, std::int64_t k, std::int64_t rows, std::int64_t cols) {
  return static_cast<double*>(MATRIX::Dimension(static_cast<MATRIX*>(ObjectElement(array, k)), rows, cols));
}

void SvDecomp(int key) {
  EvalSlot* s = Arguments(1);
  OperandView a = ViewOf(s[0]);
  const std::int64_t m = a.rows, n = a.cols, k = std::min(m, n);
  // The operand must be fully read before the next step, which may redimension the assignment
  // target in place.
  const Svd svd = DecomposePlain(PlainCopy(a), m, n, key);
  std::int64_t type = 0;
  MATRIX* out = ResultArrayOfMatrices(3, &type);
  const std::size_t cell = sizeof(double);
  // An empty part has nothing to copy, but it is still dimensioned so that a reused element does
  // not keep its former size.
  if (m * k > 0) std::memcpy(DimensionElement(out, 0, m, k), svd.u, static_cast<std::size_t>(m * k) * cell);
  else DimensionElement(out, 0, m, k);
  if (k > 0) std::memcpy(DimensionElement(out, 1, k, 1), svd.w, static_cast<std::size_t>(k) * cell);
  else DimensionElement(out, 1, k, 1);
  if (n * k > 0) std::memcpy(DimensionElement(out, 2, n, k), svd.v, static_cast<std::size_t>(n * k) * cell);
  else DimensionElement(out, 2, n, k);
  SetArrayResult(out, type);
}

// The request shape of a result that is open but cannot go into a VECTOR target.
std::int64_t OpenShape() {
  if (!NextWordIsArrayStore()) return 0;
  const auto* target = static_cast<const MATRIX*>(CurrentSlot()[-1].address);
  return target != nullptr && target->Shape() == language::kShapeVector ? std::int64_t{kShapeRectangular} : std::int64_t{0};
}

void Ginv(int key) {
  EvalSlot* s = Arguments(1);
  OperandView a = ViewOf(s[0]);
  a.no_share = 1;
  const std::int64_t m = a.rows, n = a.cols, k = std::min(m, n);
  const Svd svd = DecomposePlain(PlainCopy(a), m, n, key);
  // The cutoff is relative to the first, largest singular value, so scaling the whole matrix does
  // not change which values count as zero.
  const double tolerance = k > 0 ? runtime::NumericTolerance * std::fabs(svd.w[0]) : 0.0;
  for (std::int64_t i = k - 1; i >= 0; --i) {
    // Values at or below the cutoff get a factor of 0 instead of a huge or infinite reciprocal.
    // Singular values 10, 2 and 0 give factors 0.1, 0.5 and 0, which are multiplied into the
    // columns of V.
    const double f = std::fabs(svd.w[i]) > tolerance ? 1.0 / svd.w[i] : 0.0;
    for (std::int64_t r = 0; r < n; ++r) svd.v[r + i * n] *= f;
  }
  double* pinv = Scratch(n * m);
  // V already carries the reciprocals, so its product with the transpose of U completes the
  // pseudo-inverse. An empty operand has no product to form and gives zeros.
  if (k > 0) numerics::MultiplyABt(svd.v, svd.u, pinv, n, k, m);
  else std::fill(pinv, pinv + n * m, 0.0);
  OperandView r = NewRealResult(n, m, OpenShape(), &a);
  PutPlain(r, pinv, n, m);
}

// %NULLSPACE, %PERP: the last p - rank columns of V of the wide form.
void Nullspace(int key) {
  EvalSlot* s = Arguments(1);
  OperandView a = ViewOf(s[0]);
  a.no_share = 1;
  const std::int64_t m = a.rows, n = a.cols, p = std::max(m, n), q = std::min(m, n);
  double* plain = PlainCopy(a);
  double* wide = Scratch(p * p);
  // The shorter side is made the rows. A 5 x 2 matrix is transposed to 2 x 5, which gives V five
  // columns, enough to include the directions outside the rank. A wide operand is copied as it is.
  if (m <= n) std::memcpy(wide, plain, static_cast<std::size_t>(m * n) * sizeof(double));
  else
    for (std::int64_t j = 0; j < n; ++j)
      for (std::int64_t i = 0; i < m; ++i) wide[j + i * n] = plain[i + j * m];
  double* w = Scratch(p);
  double* v = Scratch(p * p);
  std::int64_t rank = 0;
  if (q > 0) {
    CheckSvd(numerics::SingularValueDecompose(wide, q, p, w, v, Scratch(p)), key);
    // The count stops at the first value within the tolerance, so it depends on the singular
    // values being in descending order.
    const double tolerance = runtime::NumericTolerance * std::fabs(w[0]);
    while (rank < p && std::fabs(w[rank]) > tolerance) ++rank;
  } else {
    // With no rows to constrain them, all directions qualify. V becomes the identity and the rank
    // stays 0, so the result is the full p x p identity.
    for (std::int64_t j = 0; j < p; ++j)
      for (std::int64_t i = 0; i < p; ++i) v[i + j * p] = i == j ? 1.0 : 0.0;
  }
  // The leading rank columns are skipped by offsetting into V. For p = 5 and rank 2 the copy
  // starts at element 10 and the result is 5 x 3.
  OperandView r = NewRealResult(p, p - rank, OpenShape(), &a);
  PutPlain(r, v + rank * p, p, p - rank);
}

void Qform(int key) {
  EvalSlot* s = Arguments(2);
  OperandView a = ViewOf(s[0]), v = ViewOf(s[1]);
  RequireVector(v, key);
  RequireSquare(a, key);
  // The vector may lie in a row or a column, so its length is the larger dimension.
  const std::int64_t n = std::max(v.rows, v.cols);
  if (n != a.cols) ReportSizes(a.rows, a.cols, n, 1, key);
  double* x = PlainCopy(v);
  if (key == kQform) {
    // A symmetric operand is used in its stored triangle directly; other layouts are expanded to a
    // full array first.
    if (a.shape == kShapeSymmetric) return SetRealResult(numerics::QuadraticForm(Cells(a), x, n));
    return SetRealResult(numerics::QuadraticFormFull(PlainCopy(a), x, n));
  }
  RequireSymmetric(a, key, true);
  double* inverse = Scratch(StoredCount(a));
  std::memcpy(inverse, a.data, static_cast<std::size_t>(StoredCount(a)) * sizeof(double));
  // The rank is kept rather than tested: a singular matrix is not an error here, and the rank is
  // published in %NDFTEST for use with the statistic.
  const std::int64_t rank = numerics::CholeskyFactor(inverse, n, numerics::kCholeskyInverse);
  language::SetReservedScalar("%NDFTEST", rank);
  SetRealResult(numerics::QuadraticForm(inverse, x, n));
}

// %CONST, %MSCALAR: fill the assignment target in its present dimensions.
OperandView FillTarget(int key) {
  // The fill has no size of its own and takes it from the target, so without an array store as the
  // next word there is nothing to work with and evaluation ends.
  if (!NextWordIsArrayStore()) {
    runtime::ReportError(604, OperatorDisplayName(key));
    throw 0;
  }
  OperandView request;
  request.shape = -1;
  return NewResultFor(request, nullptr, nullptr);
}

void ConstantFill(int key) {
  EvalSlot* s = Arguments(1);
  const double x = s[0].real;
  OperandView r = FillTarget(key);
  const std::int64_t n = StoredCount(r);
  double* d = Cells(r);
  // Working on the stored elements sets each one once, whatever the layout.
  if (key == kConst) {
    for (std::int64_t k = 0; k < n; ++k) d[k] = x;
    return;
  }
  ZeroResult(r);
  // Stopping at the smaller dimension lets the target be other than square. Filling a 2 x 3 target
  // with 5 sets (0,0) and (1,1) and leaves the rest zero.
  for (std::int64_t i = 0; i < std::min(r.rows, r.cols); ++i) PutReal(r, i, i, x);
}

// Gives the number of arguments each draw takes. A new draw needs a row here as well as in kRows;
// otherwise RandomDraw would assume no arguments and push a slot over the ones it should read.
struct DrawForm {
  int key;
  int args;
};
constexpr DrawForm kDrawForms[] = {
    {kRan, 1}, {kRanflip, 1}, {kRansign, 0}, {kUniform, 2}, {kRangamma, 1},
    {kRanchisqr, 1}, {kRanlognormal, 2}, {kRanbeta, 2}, {kRant, 1}, {kRantruncate, 4},
};

bool Finite(double x) { return runtime::IsValidValue(x) && std::isfinite(x); }
bool Positive(double x) { return Finite(x) && x > 0; }

void FillMissing(double* out, std::int64_t n) {
  for (std::int64_t k = 0; k < n; ++k) out[k] = runtime::MissingValue();
  // The log kernel is made missing too, so that it does not keep the value of an earlier draw.
  numerics::DrawLogKernel = runtime::MissingValue();
}

// %RANTRUNCATE: a missing mean or standard deviation gives missing draws; a standard deviation
// that is not positive, or a window with its upper bound below its lower one, is error 608. A
// missing bound leaves that side open.
void TruncatedDraw(const char* name, const double* p, double* out, std::int64_t n) {
  const double mean = p[0], sd = p[1], lower = p[2], upper = p[3];
  // This test comes first, so a missing mean yields missing draws even when the standard deviation
  // or the window would be refused.
  if (!runtime::IsValidValue(mean) || !runtime::IsValidValue(sd)) return FillMissing(out, n);
  if (!(sd > 0)) ReportBadArgument(name);
  if (runtime::IsValidValue(lower) && runtime::IsValidValue(upper) && lower > upper) ReportBadArgument(name);
  numerics::RandomTruncNormals(out, n, mean, sd, lower, upper);
}

void Draw(int key, const double* p, double* out, std::int64_t n) {
  const char* name = OperatorDisplayName(key);
  switch (key) {
    case kRan:
      if (!runtime::IsValidValue(p[0])) return FillMissing(out, n);
      numerics::RandomNormals(out, n);
      for (std::int64_t k = 0; k < n; ++k) out[k] *= p[0];
      break;
    case kUniform:
      if (!Finite(p[0]) || !Finite(p[1])) return FillMissing(out, n);
      for (std::int64_t k = 0; k < n; ++k) out[k] = p[0] + (p[1] - p[0]) * numerics::UniformRandom();
      // The log density of n independent draws is -n log(b - a). Three draws on (0, 2) give -3 log
      // 2, about -2.079.
      numerics::DrawLogKernel = -static_cast<double>(n) * std::log(p[1] - p[0]);
      break;
    case kRangamma: if (!Positive(p[0])) ReportBadArgument(name); numerics::RandomGammas(out, n, p[0]); break;
    case kRanchisqr:
      if (!Positive(p[0])) ReportBadArgument(name);
      // A chi-squared variable with v degrees of freedom is twice a gamma variable of shape v / 2,
      // so 5 degrees of freedom use shape 2.5.
      numerics::RandomGammas(out, n, p[0] / 2);
      for (std::int64_t k = 0; k < n; ++k) out[k] *= 2.0;
      break;
    case kRanbeta: if (!(Positive(p[0]) && Positive(p[1]))) ReportBadArgument(name); numerics::RandomBetas(out, n, p[0], p[1]); break;
    case kRanlognormal: {
      if (!(Positive(p[0]) && Positive(p[1]))) ReportBadArgument(name);
      // The arguments are the mean and standard deviation of the lognormal itself, so those of its
      // logarithm are derived first. For 1 and 1, q is 2, mu about -0.347 and sigma about 0.833,
      // and exp(mu + sigma² / 2) returns the mean of 1.
      const double q = (p[1] / p[0]) * (p[1] / p[0]) + 1.0;
      const double mu = std::log(p[0] / std::sqrt(q)), sigma = std::sqrt(std::log(q));
      if (!Finite(mu) || !Finite(sigma)) ReportBadArgument(name);  // (s/m)² beyond the doubles
      numerics::RandomNormals(out, n);
      for (std::int64_t k = 0; k < n; ++k) out[k] = std::exp(mu + sigma * out[k]);
      break;
    }
    case kRant:
      if (!Positive(p[0])) ReportBadArgument(name);
      for (std::int64_t k = 0; k < n; ++k) numerics::RandomTs(out + k, 1, p[0]);  // independent draws
      break;
    case kRantruncate: TruncatedDraw(name, p, out, n); break;
    case kRansign:
      for (std::int64_t k = 0; k < n; ++k) out[k] = numerics::UniformRandom() >= 0.5 ? 1.0 : -1.0;
      break;
    default: {  // %RANFLIP
      numerics::DrawLogKernel = 0.0;
      const double prob = p[0];
      if (!runtime::IsValidValue(prob)) return FillMissing(out, n);  // a missing probability draws nothing
      // Probabilities at or outside the ends give a certain outcome. They are split off before the
      // logarithms below, where 0 or 1 would lead to log(0), and the kernel keeps the 0 set above.
      if (prob <= 0 || prob >= 1) {
        const double value = prob >= 1 ? 1.0 : 0.0;
        for (std::int64_t k = 0; k < n; ++k) out[k] = value;
        break;
      }
      std::int64_t ones = 0;
      for (std::int64_t k = 0; k < n; ++k) ones += (out[k] = prob > numerics::UniformRandom() ? 1.0 : 0.0) != 0.0;
      // This is the Bernoulli log likelihood of the sample. One success in four draws at
      // probability 0.25 gives log 0.25 + 3 log 0.75, about -2.249.
      numerics::DrawLogKernel = ones * std::log(prob) + (n - ones) * std::log(1.0 - prob);
    }
  }
}

void RandomDraw(int key) {
  int args = 0;
  for (const DrawForm& f : kDrawForms)
    if (f.key == key) args = f.args;
  // A draw without arguments has no slot to reuse for its result, so one is pushed; otherwise the
  // result would overwrite whatever lies on top of the stack.
  EvalSlot* s = args > 0 ? Arguments(args) : EvalStackPush();
  double p[4] = {0, 0, 0, 0};
  for (int k = 0; k < args; ++k) p[k] = s[k].real;
  // A conversion from real to array right after the draw means that the target is an array. The
  // word is consumed and each stored element gets its own draw, instead of one number being spread
  // over all of them.
  if (!TakeNextWord(kConvertRealToArray)) {
    double x = 0.0;
    Draw(key, p, &x, 1);
    return SetRealResult(x);
  }
  OperandView r = FillTarget(key);
  Draw(key, p, Cells(r), StoredCount(r));
}

constexpr bodies::BodyRow kRows[] = {
    {kDet, Det}, {kLogdetxx, LogDetXX}, {kInv, Inverse}, {kDecomp, Decomp}, {kChol, Decomp},
    {kGirf, GirfMatrix}, {kLtinv, LowerTriangular}, {kLtouterxx, LowerTriangular}, {kSvdecomp, SvDecomp},
    {kGinv, Ginv}, {kNullspace, Nullspace}, {kPerp, Nullspace}, {kQform, Qform}, {kQforminv, Qform},
    {kConst, ConstantFill}, {kMscalar, ConstantFill},
    {kRan, RandomDraw}, {kRanflip, RandomDraw}, {kRansign, RandomDraw}, {kUniform, RandomDraw},
    {kRangamma, RandomDraw}, {kRanchisqr, RandomDraw}, {kRanlognormal, RandomDraw}, {kRanbeta, RandomDraw},
    {kRant, RandomDraw}, {kRantruncate, RandomDraw},
};

}  // namespace

void InstallMatrixAlgebraBodies() { bodies::RegisterRows(kRows); }

}  // namespace quob::interp

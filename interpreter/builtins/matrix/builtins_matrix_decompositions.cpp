// Decomposition built-ins: ordered and rank-revealing Cholesky factors, the
// structural factor, QR, the symmetric eigen decomposition, Gram-Schmidt, and
// the complex inverse, adjoint, diagonal and singular-value decomposition.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "interpreter/builtins/matrix_bodies.h"
#include "interpreter/builtins/scalar_body_support.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "numerics/cholesky.h"
#include "numerics/complex_kernels.h"
#include "numerics/dense_kernels.h"
#include "numerics/eigen_symmetric.h"
#include "numerics/lapack_decls.h"
#include "numerics/lu.h"
#include "numerics/packed_kernels.h"
#include "numerics/qr.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"

// Computes matrix factorisations for operands held in evaluation slots. A body fetches its
// arguments, checks shape or type, copies the values into temporary column-major or packed-lower
// buffers, runs a numerics kernel or the LAPACK routine declared here, and stores one array or an
// array of arrays. Working on copies matters because kernels overwrite their input and the result
// may be written to existing storage. A numerical failure is reported and then leaves the body by
// throw. The key names the operator in error messages and, for the complex inverse, adjoint and
// diagonal, also selects the operation.
extern "C" void zgesvd_(const char* jobu, const char* jobvt, const Int* m, const Int* n, void* a, const Int* lda,
                        double* s, void* u, const Int* ldu, void* vt, const Int* ldvt, void* work,
                        const Int* lwork, double* rwork, Int* info, std::size_t jobu_len, std::size_t jobvt_len);

namespace quob::interp {
namespace {

using language::MATRIX;
using namespace mx;
using numerics::Complex;

enum Key : int {
  kPsdfactor = 201, kPsddiag = 202, kBqfactor = 205, kQrdecomp = 206, kEigdecomp = 207, kGsortho = 226,
  kCxinv = 313, kCxadj = 314, kCxdiag = 316, kCxsvd = 317,
};
constexpr int kNoConvergence = 1518;

// The extra element keeps a request for zero doubles from becoming a zero-byte allocation, so
// callers with empty operands need no special case.
double* Scratch(std::int64_t n) { return static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n + 1))); }

// Stores the lower triangle row by row, so element (i, j) with j <= i lands at i(i+1)/2 + j; for
// example (2, 1) goes to 3 + 1 = 4. The upper triangle is not read, so a caller that has not
// checked symmetry gets the lower half mirrored.
double* PackedOf(const OperandView& v) {
  double* out = Scratch(v.rows * (v.rows + 1) / 2);
  for (std::int64_t i = 0, k = 0; i < v.rows; ++i)
    for (std::int64_t j = 0; j <= i; ++j) out[k++] = OperandReal(v, i, j);
  return out;
}

// Takes a finished column-major buffer, which must not be the operand's own storage, because the
// result is requested with the operand at hand. Writing through PutReal lets the result have a
// layout other than plain column-major.
void PutSquare(const double* plain, std::int64_t rows, std::int64_t cols, OperandView* a) {
  OperandView r = NewRealResult(rows, cols, language::kShapeRectangular, a);
  for (std::int64_t j = 0; j < cols; ++j)
    for (std::int64_t i = 0; i < rows; ++i) PutReal(r, i, j, plain[i + j * rows]);
}

void PsdFactor(int key) {
  EvalSlot* s = Arguments(2);
  OperandView a = ViewOf(s[0]), order = ViewOf(s[1]);
  RequireSymmetric(a, key, true);
  const std::int64_t n = a.rows;
  // The order must be a row or column with exactly n entries. A 0x0 matrix fails here too, since
  // no order can have a larger side of 0 and a smaller side of 1.
  if (std::max(order.rows, order.cols) != n || std::min(order.rows, order.cols) != 1)
    ReportSizes(a.rows, a.cols, order.rows, order.cols, key);
  const auto* entries = static_cast<const std::int64_t*>(order.data);
  // Entries are 1-based subscripts into the matrix, so they are range-checked before the kernel
  // uses them. Duplicates pass this test.
  for (std::int64_t k = 0; k < n; ++k)
    if (entries[k] < 1 || entries[k] > n) ReportRange("Subscript", entries[k], key);
  // The result is a full square while a symmetric operand stores a triangle, so the operand's
  // storage is ruled out for the result.
  a.no_share = 1;
  double* f = Scratch(n * n);
  numerics::OrderedCholesky(PackedOf(a), n, f, entries, true);
  PutSquare(f, n, n, &a);
}

void PsdDiag(int key) {
  EvalSlot* s = Arguments(2);
  OperandView a = ViewOf(s[0]), ref = ViewOf(s[1]);
  RequireSymmetric(a, key, true);
  const std::int64_t n = a.rows;
  a.no_share = ref.no_share = 1;
  // The reference matrix is optional in effect: unless it is n x n, the kernel receives a null
  // pointer in its place.
  const double* r = ref.rows == n && ref.cols == n ? PackedOf(ref) : nullptr;
  double* p = Scratch(n * n);
  auto* flags = static_cast<std::int64_t*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n + 1)));
  numerics::CholeskyRankBasis(PackedOf(a), n, p, r, flags);
  PutSquare(p, n, n, &a);
}

// Finds F = A L, where L is the lower Cholesky factor of inv(A) S inv(A)'. Then F F' = A inv(A) S
// inv(A)' A' = S, so F reproduces S while keeping the structure carried by A. With 1x1 values S =
// 9 and A = 2, the inner matrix is 9/4 = 2.25, L is 1.5 and F is 3.
void BqFactor(int key) {
  EvalSlot* s = Arguments(2);
  OperandView sv = ViewOf(s[0]), a = ViewOf(s[1]);
  RequireSquare(a, key);
  if (sv.rows != a.rows || sv.cols != a.cols) ReportSizes(sv.rows, sv.cols, a.rows, a.cols, key);
  const std::int64_t n = a.rows;
  sv.no_share = a.no_share = 1;
  // Two copies are needed: the inversion replaces w with the inverse, while the last product still
  // needs A itself.
  double* plain_a = PlainCopy(a);
  double* w = PlainCopy(a);
  auto* perm = static_cast<std::int64_t*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n + 1)));
  if (n > 0 && numerics::GaussJordanInvert(w, n, perm, Scratch(2 * n)) != 0) {
    runtime::ReportError(614, OperatorDisplayName(key));
    throw 0;
  }
  double* p = Scratch(n * (n + 1) / 2);
  numerics::MultiplyASAt(PackedOf(sv), w, p, Scratch(n), n, n);
  numerics::CholeskyFactor(p, n, numerics::kCholeskyFactorOnly);
  double* l = Scratch(n * n);
  numerics::UnpackLower(p, l, n);
  double* f = Scratch(n * n);
  numerics::MultiplyMatrices(plain_a, l, f, n, n, n);
  PutSquare(f, n, n, &sv);
}

// A VECTOR of count RECTANGULAR arrays of the element type, into the assignment target when it fits.
MATRIX* ArrayOfArrays(std::int64_t count, std::int64_t element_type, std::int64_t* type) {
  *type = ArrayTypeId(language::kShapeVector, element_type);
  if (NextWordIsArrayStore()) {
    // The slot just below the current one holds the address of the assignment target. Its element
    // type must match exactly, and its own type id then replaces the generic VECTOR type so that
    // the stored result agrees with the declared variable.
    auto* target = static_cast<MATRIX*>(CurrentSlot()[-1].address);
    if (target != nullptr && target->ElementType() == element_type) {
      MATRIX::Dimension(target, count, 1);
      *type = CurrentSlot()[-1].type;
      return target;
    }
  }
  MATRIX* out = MATRIX::CreateOfType(*type);
  MATRIX::Dimension(out, count, 1);
  return out;
}

// Sizes element k of the outer array and returns its cell storage, ready to be filled in
// column-major order. The outer array must already be dimensioned beyond k.
void* Part(MATRIX* array, std::int64_t k, std::int64_t rows, std::int64_t cols) {
  return MATRIX::Dimension(static_cast<MATRIX*>(ObjectElement(array, k)), rows, cols);
}

// The count is tested first because memcpy requires valid pointers even for zero bytes, and empty
// arrays may have none.
void CopyCells(void* to, const void* from, std::int64_t n, std::size_t size) {
  if (n > 0) std::memcpy(to, from, static_cast<std::size_t>(n) * size);
}

void QrDecomp(int key) {
  EvalSlot* s = Arguments(1);
  OperandView a = ViewOf(s[0]);
  const std::int64_t m = a.rows, n = a.cols;
  // Fewer rows than columns is refused because the operand is widened to m x m below, which has
  // room for at most m columns.
  if (m < n) ReportOperandForm(a, key, "MxN, M>=N");
  // Appending m - n zero columns makes the input square, so the kernel delivers a full m x m Q.
  // For a 3x2 operand, cells 0 to 5 hold the data and cells 6 to 8 stay zero.
  double* padded = Scratch(m * m);
  std::fill(padded, padded + m * m, 0.0);
  CopyCells(padded, PlainCopy(a), m * n, sizeof(double));
  double* q = Scratch(m * m);
  double* r = Scratch(m * m);
  if (m > 0 && numerics::QRDecompose(padded, m, m, q, r, Scratch(m), Scratch(m)) != 0) {
    runtime::ReportError(kNoConvergence, OperatorDisplayName(key));
    throw 0;
  }
  std::int64_t type = 0;
  MATRIX* out = ArrayOfArrays(2, language::kTypeRectReal, &type);
  CopyCells(Part(out, 0, m, m), q, m * m, sizeof(double));
  // Column-major order puts the first n columns of R in its first m * n cells, so the columns
  // belonging to the zero padding are dropped by copying fewer cells.
  CopyCells(Part(out, 1, m, n), r, m * n, sizeof(double));
  SetArrayResult(out, type);
}

// Only squareness is checked, and PackedOf reads the lower triangle, so the upper half of an
// unsymmetric operand has no effect. Both kernels work on the same z, d and e: the first reduces
// to tridiagonal form, the second iterates that to eigenvalues in d and eigenvectors in z. The
// result is an n x 1 array of values followed by the n x n vectors.
void EigDecomp(int key) {
  EvalSlot* s = Arguments(1);
  OperandView a = ViewOf(s[0]);
  RequireSquare(a, key);
  const std::int64_t n = a.rows;
  double* z = Scratch(n * n);
  double* d = Scratch(n);
  double* e = Scratch(n);
  if (n > 0) {
    numerics::SymmetricTridiagonalize(PackedOf(a), n, z, d, e);
    if (numerics::TridiagonalQL(n, z, d, e) != 0) {
      runtime::ReportError(kNoConvergence, OperatorDisplayName(key));
      throw 0;
    }
  }
  std::int64_t type = 0;
  MATRIX* out = ArrayOfArrays(2, language::kTypeRectReal, &type);
  CopyCells(Part(out, 0, n, 1), d, n, sizeof(double));
  CopyCells(Part(out, 1, n, n), z, n * n, sizeof(double));
  SetArrayResult(out, type);
}

// A column whose remainder after the projections is at most this fraction of its own norm
// depends on the earlier columns (about 2^-40: far above rounding, far below any real remainder).
constexpr double kDependentColumn = 1e-12;

// The Euclidean norm scaled by the largest magnitude, so that tiny and huge columns keep it.
double EuclideanNorm(const double* x, std::int64_t m) {
  double scale = 0.0;
  for (std::int64_t k = 0; k < m; ++k) scale = std::max(scale, std::fabs(x[k]));
  // A zero scale would give 0/0 below, and an infinite one would give inf/inf, so both are
  // returned directly. For (3e200, 4e200) the plain squares overflow, whereas the scaled sum is
  // 0.5625 + 1 = 1.5625 and the norm 4e200 * 1.25 = 5e200.
  if (scale == 0.0 || !std::isfinite(scale)) return scale;
  double sum = 0.0;
  for (std::int64_t k = 0; k < m; ++k) sum += (x[k] / scale) * (x[k] / scale);
  return scale * std::sqrt(sum);
}

// Orthonormalises the columns from left to right. The projections use r, the untouched copy of the
// column, and not the partly reduced column. For (3, 4) and (6, 8) the first becomes (0.6, 0.8),
// the dot product is 10, nothing is left of the second and it is set to zero. Such zero columns
// contribute nothing to later projections.
void GsOrtho(int) {
  EvalSlot* s = Arguments(1);
  OperandView a = ViewOf(s[0]);
  const std::int64_t m = a.rows, n = a.cols;
  a.no_share = 1;
  double* q = PlainCopy(a);
  double* r = Scratch(m);
  for (std::int64_t i = 0; i < n; ++i) {
    double* column = q + i * m;
    std::copy(column, column + m, r);
    for (std::int64_t j = 0; j < i; ++j) {
      const double* earlier = q + j * m;
      double dot = 0.0;
      for (std::int64_t k = 0; k < m; ++k) dot += r[k] * earlier[k];
      for (std::int64_t k = 0; k < m; ++k) column[k] -= dot * earlier[k];
    }
    const double norm = EuclideanNorm(column, m);
    // What is left of a column that depends on the earlier ones is rounding noise: relative to the
    // column's own norm it is below the tolerance, and the column becomes zero.
    const bool dependent = norm <= kDependentColumn * EuclideanNorm(r, m);
    for (std::int64_t k = 0; k < m; ++k) column[k] = dependent ? 0.0 : column[k] / norm;
  }
  PutSquare(q, m, n, &a);
}

// The value of a complex array operand, plain column-major.
Complex* ComplexPlain(const OperandView& v) {
  auto* out = static_cast<Complex*>(runtime::MemAllocTemp16(static_cast<std::size_t>(v.rows * v.cols + 1)));
  for (std::int64_t j = 0; j < v.cols; ++j)
    for (std::int64_t i = 0; i < v.rows; ++i) out[i + j * v.rows] = *static_cast<const Complex*>(OperandElement(v, i, j));
  return out;
}

OperandView ComplexView(const EvalSlot& slot, int key) {
  OperandView v = ViewOf(slot);
  if (v.element_type != language::kTypeComplex) {
    runtime::ReportError(607, OperatorDisplayName(key), "COMPLEX");
    throw 0;
  }
  return v;
}

// The array is registered as the result before its cells are filled, so callers must have copied
// their operand and passed their failure checks beforehand.
Complex* NewComplexResult(std::int64_t rows, std::int64_t cols) {
  MATRIX* out = NewArrayOfType(language::kTypeRectComplex, rows, cols);
  SetArrayResult(out, language::kTypeRectComplex);
  return static_cast<Complex*>(out->RawData());
}

// %CXINV, %CXADJ, %CXDIAG.
void ComplexMatrix(int key) {
  EvalSlot* s = Arguments(1);
  OperandView a = ComplexView(s[0], key);
  const std::int64_t m = a.rows, n = a.cols;
  Complex* plain = ComplexPlain(a);
  if (key == kCxinv) {
    RequireSquare(a, key);
    auto* pivots = static_cast<std::int64_t*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n + 1)));
    auto* work = static_cast<Complex*>(runtime::MemAllocTemp16(static_cast<std::size_t>(2 * n + 1)));
    if (n > 0 && numerics::ComplexMatrixInverse(plain, n, pivots, work) != 0) {
      runtime::ReportError(614, OperatorDisplayName(key));
      throw 0;
    }
    CopyCells(NewComplexResult(n, n), plain, n * n, sizeof(Complex));
  } else if (key == kCxadj) {
    Complex* out = NewComplexResult(n, m);
    if (m * n > 0) numerics::ComplexConjugateTranspose(plain, out, m, n);
  } else {
    // A row or a column of k elements gives a k x k diagonal matrix: both 1x4 and 4x1 operands
    // produce 4x4.
    const std::int64_t k = n == 1 ? m : n;
    Complex* out = NewComplexResult(k, k);
    for (std::int64_t j = 0; j < k; ++j)
      for (std::int64_t i = 0; i < k; ++i) out[i + j * k] = i == j ? plain[i] : Complex{0.0, 0.0};
  }
}

void ComplexSvd(int key) {
  EvalSlot* s = Arguments(1);
  OperandView a = ComplexView(s[0], key);
  const std::int64_t m = a.rows, n = a.cols, k = std::min(m, n);
  Complex* plain = ComplexPlain(a);  // the routine destroys its input
  // The routine cannot work on missing or infinite elements: the real SVD's error.
  for (std::int64_t i = 0; i < m * n; ++i)
    if (!runtime::IsValidValue(plain[i].re) || !runtime::IsValidValue(plain[i].im)) {
      runtime::ReportError(kNoConvergence, "%CXSVD");
      throw 0;
    }
  std::int64_t type = 0;
  MATRIX* out = ArrayOfArrays(3, language::kTypeRectComplex, &type);
  auto* u = static_cast<Complex*>(Part(out, 0, m, k));
  auto* sv = static_cast<Complex*>(Part(out, 1, k, 1));
  auto* v = static_cast<Complex*>(Part(out, 2, n, k));
  if (k > 0) {
    // LAPACK needs at least 2 min(m, n) + max(m, n) complex work elements and 5 min(m, n) real
    // ones; 5(m + n) covers both, so one length serves the two buffers.
    const std::int64_t lwork = std::max<std::int64_t>(5 * (m + n), 500);
    auto* work = static_cast<Complex*>(runtime::MemAllocTemp16(static_cast<std::size_t>(lwork)));
    double* rwork = Scratch(lwork);
    double* values = Scratch(k);
    auto* vt = static_cast<Complex*>(runtime::MemAllocTemp16(static_cast<std::size_t>(k * n)));
    const Int im = static_cast<Int>(m), in = static_cast<Int>(n), ik = static_cast<Int>(k),
              iw = static_cast<Int>(lwork);
    Int info = 0;
    // "S" asks for the thin factors: k = min(m, n) columns of U and k rows of V^H. U and the input
    // have leading dimension m, vt has k. The closing ones are the lengths of the two option
    // strings, as Fortran character arguments expect.
    zgesvd_("S", "S", &im, &in, plain, &im, values, u, &im, vt, &ik, work, &iw, rwork, &info, 1, 1);
    if (info != 0) {
      runtime::ReportError(kNoConvergence, "%CXSVD");
      throw 0;
    }
    // The parts of the result share one element type, so the real singular values are stored with
    // a zero imaginary part.
    for (std::int64_t i = 0; i < k; ++i) sv[i] = Complex{values[i], 0.0};
    // LAPACK returns V^H; transposing and conjugating the k x n block gives the n x k matrix V, so
    // that A = U diag(sv) V^H.
    numerics::ComplexConjugateTranspose(vt, v, k, n);
  }
  SetArrayResult(out, type);
}

// ComplexMatrix serves three keys and treats whatever is neither inverse nor adjoint as the
// diagonal, so a new key routed to it needs its own branch.
constexpr bodies::BodyRow kRows[] = {
    {kPsdfactor, PsdFactor}, {kPsddiag, PsdDiag}, {kBqfactor, BqFactor}, {kQrdecomp, QrDecomp},
    {kEigdecomp, EigDecomp}, {kGsortho, GsOrtho}, {kCxinv, ComplexMatrix}, {kCxadj, ComplexMatrix},
    {kCxdiag, ComplexMatrix}, {kCxsvd, ComplexSvd},
};

}  // namespace

void InstallMatrixDecompositionBodies() { bodies::RegisterRows(kRows); }

}  // namespace quob::interp

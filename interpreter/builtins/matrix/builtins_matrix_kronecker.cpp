// Kronecker-product built-ins and the fixed matrices of vectorisation algebra
// (duplication, elimination, commutation and skew-symmetric expansion).
#include <algorithm>
#include <cstring>

#include "interpreter/builtins/matrix_bodies.h"
#include "interpreter/builtins/scalar_body_support.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "numerics/packed_kernels.h"
#include "runtime/memory/memory_manager.h"

namespace quob::interp {
namespace {

using namespace mx;
using language::kShapeRectangular;

// Builds Kronecker products and the sparse 0, 1, 0.5 and -1 matrices that relate vec, packed and
// strictly lower storage. The product bodies read their operands completely into a scratch result,
// and then request the real result and copy the cells over, so creating the result cannot disturb
// values still to be read. The fixed matrices depend on an order n alone and are written directly
// into a zeroed result. All index arithmetic is zero-based and column-major.
enum Key : int {
  kKroneker = 214, kKronid = 215, kKronmult = 216, kDnn = 234, kDnninv = 235, kLnn = 236, kLnnx = 237,
  kKnn = 238, kSkewnn = 239,
};

double* Scratch(std::int64_t n) { return static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n + 1))); }

// Bars both operands from lending their storage and requests a rectangular result. Callers write
// r.data as plain column-major cells, so they depend on getting exactly that layout. Either
// pointer may be null.
OperandView NewPlainResult(std::int64_t rows, std::int64_t cols, OperandView* a, OperandView* b) {
  if (a) a->no_share = 1;
  if (b) b->no_share = 1;
  return NewRealResult(rows, cols, kShapeRectangular, a, b, true);
}

void CopyOut(const OperandView& r, const double* values) {
  const std::int64_t n = r.rows * r.cols;
  if (n > 0) std::memcpy(r.data, values, static_cast<std::size_t>(n) * sizeof(double));
}

// Block (ia, ja) of the result is A(ia, ja) times B, starting at row ia * b.rows and column ja *
// b.cols. With two 2x2 operands, A(1, 0) * B(0, 1) goes to row 2, column 1, which is cell 2 + 1 *
// 4 = 6.
void Kroneker(int) {
  EvalSlot* s = Arguments(2);
  OperandView a = ViewOf(s[0]), b = ViewOf(s[1]);
  const std::int64_t rows = a.rows * b.rows, cols = a.cols * b.cols;
  double* out = Scratch(rows * cols);
  for (std::int64_t ja = 0; ja < a.cols; ++ja)
    for (std::int64_t ia = 0; ia < a.rows; ++ia) {
      const double x = OperandReal(a, ia, ja);
      for (std::int64_t jb = 0; jb < b.cols; ++jb)
        for (std::int64_t ib = 0; ib < b.rows; ++ib)
          out[ia * b.rows + ib + (ja * b.cols + jb) * rows] = x * OperandReal(b, ib, jb);
    }
  CopyOut(NewPlainResult(rows, cols, &a, &b), out);
}

// (A x B) C without forming the Kronecker product.
void KronMult(int key) {
  EvalSlot* s = Arguments(3);
  OperandView a = ViewOf(s[0]), b = ViewOf(s[1]), c = ViewOf(s[2]);
  const std::int64_t ra = a.rows, ca = a.cols, rb = b.rows, cb = b.cols, cc = c.cols;
  if (c.rows != ca * cb) ReportSizes(ra * rb, ca * cb, c.rows, c.cols, key);
  double* pa = PlainCopy(a);
  double* pb = PlainCopy(b);
  double* pc = PlainCopy(c);
  // W_k(j, i) = sum_m B(j, m) C(k cB + m, i), stored at j + rB (i + cC k).
  double* w = Scratch(rb * cc * ca);
  for (std::int64_t k = 0; k < ca; ++k)
    for (std::int64_t i = 0; i < cc; ++i)
      for (std::int64_t j = 0; j < rb; ++j) {
        double sum = 0.0;
        // Column i of C is read as ca consecutive blocks of cb elements, and block k meets column
        // k of A in the second stage.
        for (std::int64_t m = 0; m < cb; ++m) sum += pb[j + m * rb] * pc[k * cb + m + i * c.rows];
        w[j + rb * (i + cc * k)] = sum;
      }
  const std::int64_t rows = ra * rb;
  double* out = Scratch(rows * cc);
  for (std::int64_t i = 0; i < cc; ++i)
    for (std::int64_t r = 0; r < ra; ++r)
      for (std::int64_t j = 0; j < rb; ++j) {
        double sum = 0.0;
        for (std::int64_t k = 0; k < ca; ++k) sum += pa[r + k * ra] * w[j + rb * (i + cc * k)];
        out[r * rb + j + i * rows] = sum;
      }
  CopyOut(NewPlainResult(rows, cc, &a, &b), out);
}

// (A x I_d) B.
void KronId(int key) {
  EvalSlot* s = Arguments(2);
  OperandView a = ViewOf(s[0]), b = ViewOf(s[1]);
  RequireSquare(a, key);
  const std::int64_t n = a.rows;
  // The test for n == 0 comes first because the remainder by zero would be undefined. The rows of
  // B must split into n equal blocks.
  if (n == 0 || b.rows % n != 0) ReportSizes(n, n, b.rows, b.cols, key);
  const std::int64_t d = b.rows / n;
  double* out = Scratch(b.rows * b.cols);
  for (std::int64_t i = 0; i < b.cols; ++i)
    for (std::int64_t j = 0; j < n; ++j)
      for (std::int64_t l = 0; l < d; ++l) {
        double sum = 0.0;
        // Element l of each block mixes only with element l of the other blocks. With a 2x2 A and
        // six rows in B, d is 3 and result row 4 (j = 1, l = 1) is A(1, 0) B(1) + A(1, 1) B(4).
        for (std::int64_t k = 0; k < n; ++k) sum += OperandReal(a, j, k) * OperandReal(b, k * d + l, i);
        out[j * d + l + i * b.rows] = sum;
      }
  CopyOut(NewPlainResult(b.rows, b.cols, &a, &b), out);
}

// Strictly-lower position of (i, j), j < i: (1,0), (2,0), (2,1), (3,0) ...
std::int64_t StrictIndex(std::int64_t i, std::int64_t j) { return i * (i - 1) / 2 + j; }

// One loop over (i, j) fills whichever matrix the key selects. For n = 3 the full, packed and
// strictly lower lengths are 9, 6 and 3, so kDnn is 9x6, kDnninv and kLnn are 6x9, kLnnx is 3x9,
// kSkewnn is 9x3 and kKnn is 9x9.
void VectorisationMatrix(int key) {
  EvalSlot* s = Arguments(1);
  const std::int64_t n = s[0].integer;
  if (n <= 0) ReportBadArgument(OperatorDisplayName(key));
  const std::int64_t sq = n * n, half = n * (n + 1) / 2, strict = n * (n - 1) / 2;
  std::int64_t rows = sq, cols = sq;
  switch (key) {
    case kDnn: cols = half; break;
    case kDnninv: case kLnn: rows = half; break;
    case kLnnx: rows = strict; break;
    case kSkewnn: cols = strict; break;
    default: break;
  }
  OperandView r = NewRealResult(rows, cols, kShapeRectangular, nullptr, nullptr, true);
  // The loop stores just the nonzero cells, so the rest must be cleared beforehand.
  ZeroResult(r);
  double* out = Cells(r);
  auto at = [&](std::int64_t i, std::int64_t j) -> double& { return out[i + j * rows]; };
  auto vec = [n](std::int64_t row, std::int64_t col) { return col * n + row; };
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j < n; ++j) {
      // This has to precede the j > i skip, because the commutation matrix needs a one for every
      // (i, j) pair, not just the lower triangle.
      if (key == kKnn) at(vec(j, i), vec(i, j)) = 1.0;  // column of element (i, j) has 1 in row of (j, i)
      if (j > i) continue;
      const std::int64_t p = numerics::PackedIndex(i, j);
      switch (key) {
        // Both mirror positions take the same packed element. On the diagonal the two assignments
        // hit one cell, which stays 1.
        case kDnn: at(vec(i, j), p) = 1.0, at(vec(j, i), p) = 1.0; break;
        case kDnninv:
          // Off the diagonal the two mirror elements are averaged, so multiplying by the kDnn
          // matrix gives 0.5 + 0.5 = 1. The comma keeps both assignments under the else; as
          // separate statements the second would overwrite the diagonal 1 with 0.5.
          if (i == j) at(p, vec(i, i)) = 1.0;
          else at(p, vec(i, j)) = 0.5, at(p, vec(j, i)) = 0.5;
          break;
        case kLnn: at(p, vec(i, j)) = 1.0; break;
        case kLnnx: if (j < i) at(StrictIndex(i, j), vec(i, j)) = 1.0; break;
        case kSkewnn:
          // The upper mirror gets the opposite sign, and rows for diagonal elements stay zero, as
          // a skew-symmetric matrix requires.
          if (j < i) at(vec(i, j), StrictIndex(i, j)) = 1.0, at(vec(j, i), StrictIndex(i, j)) = -1.0;
          break;
        default: break;
      }
    }
}

constexpr bodies::BodyRow kRows[] = {
    {kKroneker, Kroneker}, {kKronid, KronId}, {kKronmult, KronMult}, {kDnn, VectorisationMatrix},
    {kDnninv, VectorisationMatrix}, {kLnn, VectorisationMatrix}, {kLnnx, VectorisationMatrix},
    {kKnn, VectorisationMatrix}, {kSkewnn, VectorisationMatrix},
};

}  // namespace

void InstallMatrixKroneckerBodies() { bodies::RegisterRows(kRows); }

}  // namespace quob::interp

// Matrix transformation built-ins: the lazy transpose, sweeps, linear solve,
// covariance and correlation conversions, the stereographic map, matrix
// quadratic forms, patching of missing values and transition matrices.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "interpreter/machine/expression_machine.h"
#include "interpreter/builtins/matrix_bodies.h"
#include "interpreter/builtins/scalar_body_support.h"
#include "language/matrix.h"
#include "language/packed_index.h"
#include "language/predefined_types.h"
#include "numerics/dense_kernels.h"
#include "numerics/lu.h"
#include "numerics/packed_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"

namespace quob::interp {
namespace {

using language::MATRIX;
using namespace mx;
using language::kShapeRectangular;
using language::kShapeSymmetric;

// Grouped keys such as the three sweeps share one body, which reads its arguments according to the
// key.
enum Key : int {
  kTr = 192, kSolve = 209, kCvtocorr = 211, kCorrtocv = 212, kStereo = 213, kMqform = 217,
  kMqformdiag = 218, kSweep = 223, kSweeptop = 224, kSweeplist = 225, kPatchmat = 278, kPatchzero = 279,
  kMspexpand = 460, kMspreduce = 461,
};

// The extra cell covers n = 0. The bodies below do not release these buffers, which are temporary
// memory.
double* Scratch(std::int64_t n) { return static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n + 1))); }

// Flips a flag instead of moving cells; operand views then present rows and columns exchanged, and
// a second transpose flips it back.
void Transpose(int) {
  EvalSlot* s = Arguments(1);
  OperandView a = ViewOf(s[0]);
  // A symmetric array is its own transpose, so the slot already holds the result.
  if (a.shape == kShapeSymmetric) return;
  MATRIX* m = a.object;
  if (!IsTemporary(a)) {
    m = m->Clone(false);  // the variable keeps its orientation
    s->address = m;
  }
  m->SetTransposed(!m->Transposed());
  const std::int64_t* pc = ProgramCounter();
  // The flag may remain while more of the expression follows. If opcode 0 comes next, the cells
  // are written out in transposed order.
  if (!m->Transposed() || pc == nullptr || OpcodeOf(*pc) != 0) return;
  // The value of a whole expression is never a flagged array.
  OperandView flipped;
  // A fresh view is needed because a was taken before the flip: a 2x3 array now shows as 3x2.
  MatrixOperandView(&flipped, m);
  MATRIX* plain = NewArrayOfType(language::kTypeRectReal, flipped.rows, flipped.cols);
  if (flipped.rows * flipped.cols > 0)
    std::memcpy(plain->RawData(), PlainCopy(flipped), static_cast<std::size_t>(flipped.rows * flipped.cols) * sizeof(double));
  SetArrayResult(plain, language::kTypeRectReal);
}

void Sweep(int key) {
  EvalSlot* s = Arguments(2);
  OperandView a = ViewOf(s[0]);
  if (a.shape != kShapeRectangular) {
    runtime::ReportError(607, "%SWEEP", "RECTANGULAR");
    throw 0;
  }
  const std::int64_t n = a.rows;
  if (a.rows != a.cols) {
    runtime::ReportError(603, static_cast<long>(a.rows), static_cast<long>(a.cols), "%SWEEP", "NxN");
    throw 0;
  }
  // Stays 0 for the two scalar forms, so the list loop further down does not run for them.
  std::int64_t pivots = 0;
  const std::int64_t* list = nullptr;
  std::int64_t single = 0;
  if (key == kSweeplist) {
    OperandView l = ViewOf(s[1]);
    pivots = StoredCount(l);
    list = static_cast<const std::int64_t*>(l.data);
  } else {
    single = s[1].integer;
    // The scalar is one pivot for kSweep but the number of leading pivots for kSweeptop; both must
    // lie in 1..n.
    if (single < 1 || single > n) {
      runtime::ReportError(1501, "pivot", static_cast<long>(single), 1L, static_cast<long>(n));
      throw 0;
    }
  }
  double* work = PlainCopy(a);
  if (key == kSweep) language::SweepPivot(work, work, n, single - 1);
  // With n = 4 and an argument of 3 this sweeps pivots 0, 1 and 2, each on the result of the one
  // before.
  for (std::int64_t p = 0; key == kSweeptop && p < single; ++p) language::SweepPivot(work, work, n, p);
  for (std::int64_t k = 0; k < pivots; ++k) language::SweepPivot(work, work, n, list[k] - 1);  // others skipped
  // A transposed operand is not offered for reuse; the values are already in work, so overwriting
  // any other operand does no harm.
  a.no_share = a.transposed;
  OperandView r = NewRealResult(n, n, kShapeRectangular, &a);
  for (std::int64_t j = 0; j < n; ++j)
    for (std::int64_t i = 0; i < n; ++i) PutReal(r, i, j, work[i + j * n]);
}

void Solve(int key) {
  EvalSlot* s = Arguments(2);
  OperandView a = ViewOf(s[0]), b = ViewOf(s[1]);
  RequireSquare(a, key);
  const std::int64_t n = a.rows;
  // Only the element count of b matters, so a row and a column are both accepted as right-hand
  // side.
  if (StoredCount(b) != n) ReportSizes(a.rows, a.cols, b.rows, b.cols, key);
  // The stored array is factored; a transposed one is solved as the transposed system.
  const bool transposed = a.shape == kShapeRectangular && a.transposed;
  // With the transposed flag set the stored cells hold the transpose of A. They are copied and
  // factored as they lie, and the flag passed to LUSolve makes up for it.
  double* lu = transposed ? Scratch(n * n) : PlainCopy(a);
  if (transposed) std::memcpy(lu, a.data, static_cast<std::size_t>(n * n) * sizeof(double));
  double* x = Scratch(n);
  // LUSolve replaces the right-hand side by the solution, so it works on a copy of b.
  if (n > 0) std::memcpy(x, b.data, static_cast<std::size_t>(n) * sizeof(double));
  auto* perm = static_cast<std::int64_t*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n + 1)));
  std::int16_t status = 1;
  std::int32_t sign = 1;
  // An empty system skips the factorization and returns an empty vector.
  if (n > 0) {
    numerics::LUDecompose(&status, lu, n, perm, Scratch(n), &sign);
    // Status 0 means the decomposition failed, and solving with its factors would be meaningless.
    if (status == 0) {
      runtime::ReportError(614, OperatorDisplayName(key));
      throw 0;
    }
    numerics::LUSolve(lu, x, n, perm, Scratch(n), transposed);
  }
  a.no_share = b.no_share = 1;
  OperandView r = NewRealResult(n, 1, language::kShapeVector, &a, &b, true);
  if (n > 0) std::memcpy(r.data, x, static_cast<std::size_t>(n) * sizeof(double));
}

// Writes the lower triangle row by row, the order PackedIndex expects: element (2,1) goes to cell
// 3 + 1 = 4. The upper triangle is not read, so an unsymmetric operand is represented by its lower
// half.
double* PackedOf(const OperandView& v) {
  double* out = Scratch(v.rows * (v.rows + 1) / 2);
  for (std::int64_t i = 0, k = 0; i < v.rows; ++i)
    for (std::int64_t j = 0; j <= i; ++j) out[k++] = OperandReal(v, i, j);
  return out;
}

OperandView SymmetricResult(std::int64_t n, OperandView* a, const double* packed) {
  OperandView r = NewRealResult(n, n, kShapeSymmetric, a);
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j <= i; ++j) PutReal(r, i, j, packed[numerics::PackedIndex(i, j)]);
  // The array actually received may have another shape than requested; its upper triangle then
  // needs the mirrored values written explicitly.
  if (r.shape != kShapeSymmetric)
    for (std::int64_t i = 0; i < n; ++i)
      for (std::int64_t j = i + 1; j < n; ++j) PutReal(r, i, j, packed[numerics::PackedIndex(j, i)]);
  return r;
}

void CvToCorr(int) {
  EvalSlot* s = Arguments(1);
  OperandView a = ViewOf(s[0]);
  const std::int64_t n = a.rows;
  double* c = PackedOf(a);
  // The diagonal must keep the variances until every row is scaled, because later rows divide by
  // earlier ones; that is why it is set to 1 in a separate loop. Variances 4 and 9 with covariance
  // 3 give 3 / (2 * 3) = 0.5.
  for (std::int64_t i = 0; i < n; ++i) {
    const double di = std::sqrt(numerics::SymmetricAt(c, i, i));
    for (std::int64_t j = 0; j < i; ++j) c[numerics::PackedIndex(i, j)] /= std::sqrt(numerics::SymmetricAt(c, j, j)) * di;
  }
  for (std::int64_t i = 0; i < n; ++i) c[numerics::PackedIndex(i, i)] = 1.0;
  a.no_share = a.shape != kShapeSymmetric;
  SymmetricResult(n, &a, c);
}

void CorrToCv(int key) {
  EvalSlot* s = Arguments(2);
  OperandView c = ViewOf(s[0]), v = ViewOf(s[1]);
  const std::int64_t m = std::max(v.rows, v.cols);
  // Despite the name these are variances: the code takes their roots and puts them on the
  // diagonal.
  const double* sd = Cells(v);
  double* out = Scratch(m * (m + 1) / 2);
  // A square c one smaller than v holds just the off-diagonal correlations, shifted up a row. For
  // m = 3 its cells (0,0), (1,0), (1,1) serve the result elements (1,0), (2,0), (2,1).
  if (c.rows == c.cols && v.rows == c.rows + 1) {
    const double* packed = PackedOf(c);  // the off-diagonal correlations of the larger matrix
    for (std::int64_t i = 0, k = 0; i < m; ++i) {
      for (std::int64_t j = 0; j < i; ++j) out[numerics::PackedIndex(i, j)] = std::sqrt(sd[i] * sd[j]) * packed[k++];
      out[numerics::PackedIndex(i, i)] = sd[i];
    }
    c.no_share = 1;
  } else {
    if (c.cols != v.rows) ReportSizes(c.rows, c.cols, v.rows, v.cols, key);
    // Here c has full size and its diagonal is scaled too, so a diagonal of 1 returns the variance
    // itself. A correlation of 0.5 with variances 4 and 9 gives 0.5 * 6 = 3.
    for (std::int64_t i = 0; i < m; ++i)
      for (std::int64_t j = 0; j <= i; ++j) out[numerics::PackedIndex(i, j)] = OperandReal(c, i, j) * std::sqrt(sd[i] * sd[j]);
    c.no_share = c.shape != kShapeSymmetric;
  }
  v.no_share = 1;
  SymmetricResult(m, &c, out);
}

// Maps n coordinates to a point on the unit sphere in n + 1 dimensions. For (1, 2) the sum of
// squares is 5 and the result is 2/6, 4/6, 4/6, whose squares add up to 1; a zero vector goes to
// the pole with last coordinate -1.
void Stereo(int) {
  EvalSlot* s = Arguments(1);
  OperandView v = ViewOf(s[0]);
  const std::int64_t n = StoredCount(v);
  const double* x = Cells(v);
  double ss = 0.0;
  for (std::int64_t k = 0; k < n; ++k) ss += x[k] * x[k];
  double* out = Scratch(n + 1);
  for (std::int64_t k = 0; k < n; ++k) out[k] = 2.0 * x[k] / (ss + 1.0);
  out[n] = (ss - 1.0) / (ss + 1.0);
  v.no_share = 1;
  OperandView r = NewRealResult(n + 1, 1, language::kShapeVector, &v);
  std::memcpy(r.data, out, static_cast<std::size_t>(n + 1) * sizeof(double));
}

// Computes B'AB in two steps, first AB and then B' times that product.
void MqForm(int key) {
  EvalSlot* s = Arguments(2);
  OperandView a = ViewOf(s[0]), b = ViewOf(s[1]);
  RequireSquare(a, key);
  if (b.rows != a.rows) ReportSizes(a.rows, a.cols, b.rows, b.cols, key);
  const std::int64_t n = a.rows, k = b.cols;
  double* pa = PlainCopy(a);
  double* pb = PlainCopy(b);
  double* ab = Scratch(n * k);
  if (n > 0) numerics::MultiplyMatrices(pa, pb, ab, n, n, k);
  else std::fill(ab, ab + k, 0.0);
  a.no_share = b.no_share = 1;
  // Each diagonal element needs just column i of B and of AB, which saves forming the k by k
  // product.
  if (key == kMqformdiag) {
    OperandView r = NewRealResult(k, 1, kShapeRectangular, &a, &b, true);
    for (std::int64_t i = 0; i < k; ++i) {
      double sum = 0.0;
      for (std::int64_t p = 0; p < n; ++p) sum += pb[p + i * n] * ab[p + i * n];
      Cells(r)[i] = sum;
    }
    return;
  }
  double* out = Scratch(k * k);
  if (n > 0) numerics::MultiplyAtB(pb, ab, out, n, k, k);
  else std::fill(out, out + k * k, 0.0);
  // The form is symmetric if A is, so symmetric storage is requested on the strength of A's shape
  // alone.
  OperandView r = NewRealResult(k, k, a.shape == kShapeSymmetric ? kShapeSymmetric : kShapeRectangular, &a, &b, true);
  const bool triangle = r.shape == kShapeSymmetric;
  // In symmetric storage both halves share a cell, so writing starts at the diagonal and covers
  // the lower triangle.
  for (std::int64_t j = 0; j < k; ++j)
    for (std::int64_t i = triangle ? j : 0; i < k; ++i) PutReal(r, i, j, out[i + j * k]);
}

void Patch(int key) {
  const bool zero = key == kPatchzero;
  EvalSlot* s = Arguments(zero ? 1 : 2);
  OperandView a = ViewOf(s[0]);
  OperandView b = zero ? a : ViewOf(s[1]);
  if (!zero) CheckConformable(&a, &b, 1, key);
  const std::int64_t n = StoredCount(a);
  const double* pa = Cells(a);
  const double* pb = Cells(b);
  // Only a may lend its storage. That works in place because cell k is read before it is
  // overwritten.
  b.no_share = 1;
  OperandView request;
  request.shape = a.shape, request.rows = a.rows, request.cols = a.cols, request.transposed = a.transposed;
  OperandView r = NewResultFor(request, &a, zero ? nullptr : &b);
  double* out = Cells(r);
  // A value that is missing in both arrays stays missing.
  for (std::int64_t k = 0; k < n; ++k)
    out[k] = runtime::IsValidValue(pa[k]) ? pa[k] : zero ? 0.0 : pb[k];
}

void Transition(int key) {
  EvalSlot* s = Arguments(1);
  OperandView p = ViewOf(s[0]);
  const std::int64_t n = p.cols;
  const bool expand = key == kMspexpand;
  // Either key accepts both sizes, so expanding a full matrix keeps its last row and reducing an
  // already reduced one just copies it.
  if (p.rows != n && p.rows != n - 1) ReportOperandForm(p, key, expand ? "N-1 x N" : "N x N");
  const std::int64_t rows = expand ? n : n - 1;
  double* out = Scratch(rows * n);
  for (std::int64_t j = 0; j < n; ++j) {
    double sum = 0.0;
    for (std::int64_t i = 0; i < rows; ++i) {
      // The added row brings each column to a total of 1: entries 0.2 and 0.5 are completed by
      // 0.3. Reducing drops the last row instead.
      const bool appended = expand && i == p.rows;
      out[i + j * rows] = appended ? 1.0 - sum : OperandReal(p, i, j);
      sum += out[i + j * rows];
    }
  }
  // The result can have another row count than the operand, so its storage is not reused.
  p.no_share = 1;
  OperandView r = NewRealResult(rows, n, kShapeRectangular, &p, nullptr, true);
  if (rows * n > 0) std::memcpy(r.data, out, static_cast<std::size_t>(rows * n) * sizeof(double));
}

constexpr bodies::BodyRow kRows[] = {
    {kTr, Transpose}, {kSweep, Sweep}, {kSweeptop, Sweep}, {kSweeplist, Sweep}, {kSolve, Solve},
    {kCvtocorr, CvToCorr}, {kCorrtocv, CorrToCv}, {kStereo, Stereo}, {kMqform, MqForm},
    {kMqformdiag, MqForm}, {kPatchmat, Patch}, {kPatchzero, Patch}, {kMspexpand, Transition},
    {kMspreduce, Transition},
};

}  // namespace

// Called from InstallMatrixBodies together with the other families.
void InstallMatrixTransformationBodies() { bodies::RegisterRows(kRows); }

}  // namespace quob::interp

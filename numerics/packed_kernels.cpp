// Packed symmetric and packed triangular kernels. The packed lower triangle
// stored row by row is, read column-major, the upper triangle of the same
// symmetric matrix (or of L'), so BLAS packed routines apply with UPLO = 'U'.
#include "numerics/packed_kernels.h"

#include <array>

#include "numerics/lapack_decls.h"
#include "numerics/vector_kernels.h"
#include "runtime/memory/memory_manager.h"

namespace quob::numerics {

namespace {

// Multiplies packed symmetric and triangular matrices, partly by BLAS calls and partly by plain
// loops over the stored rows. Row i holds i + 1 elements, so a row pointer advances by i + 1, and
// symmetric elements right of the diagonal are reached by walking down the matching column.
// Routines that need a square BLAS result build it in SquareScratch, and PackLower then keeps its
// lower triangle. MultiplySymVector and the accumulating loops write results while still reading
// their inputs, so there the output must not overlap an input.
constexpr double kOne = 1.0;
// BLAS takes scalars by address, hence named constants instead of literals. Passed as beta, zero
// makes BLAS overwrite its target without reading it, so uninitialised scratch and outputs are
// fine.
constexpr double kZero = 0.0;
constexpr Int kUnit = 1;
Int I(std::int64_t v) { return static_cast<Int>(v); }

// An n x n full scratch matrix: on the stack when small, else from the temporary level.
class SquareScratch {
 public:
  // The stack array serves up to n = 64 (64 * 64 = 4096); n = 65 needs 4225 elements and goes to
  // the temporary level. data_ may point into the object itself, so the object must not be copied
  // or moved. The contents start uninitialised.
  explicit SquareScratch(std::int64_t n)
      : data_(n * n <= static_cast<std::int64_t>(kSmall)
                  ? small_.data()
                  : static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n * n)))) {}
  double* get() { return data_; }

 private:
  static constexpr std::size_t kSmall = 4096;
  std::array<double, kSmall> small_;
  double* data_;
};

// Packs the lower triangle of the column-major n x n F row by row into C.
void PackLower(const double* f, double* c, std::int64_t n) {
  // The step runs ++i first, so c moves by the length of the row just written: rows start at 0, 1,
  // 3, 6.
  for (std::int64_t i = 0; i < n; ++i, c += i)
    for (std::int64_t j = 0; j <= i; ++j) c[j] = f[i + j * n];
}

void Clear(double* c, std::int64_t count) {
  for (std::int64_t i = 0; i < count; ++i) c[i] = 0.0;
}

}  // namespace

// Each off-diagonal element is stored once but counts twice, hence the factor 2 on the part left
// of the diagonal. With S = (2; 1, 3) and x = (1, 2), row 0 gives 2 and row 1 gives (2 * 1 + 3 *
// 2) * 2 = 16, in total 18.
double QuadraticForm(const double* s, const double* x, std::int64_t n) {
  double sum = 0.0;
  const double* row = s;
  for (std::int64_t i = 0; i < n; row += i + 1, ++i)
    sum += (2.0 * VectorDot(row, x, i) + row[i] * x[i]) * x[i];
  return sum;
}

double TraceSymProduct(const double* a, const double* b, std::int64_t n) {
  double sum = 0.0;
  std::int64_t k = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    // k stands at the start of row i here, moves to the diagonal for the single-weight term, then
    // steps to the next row. Both matrices share the layout, so one index serves both.
    sum += 2.0 * VectorDot(a + k, b + k, i);
    k += i;
    sum += a[k] * b[k];
    ++k;
  }
  return sum;
}

// In a fixed order of our own (not a BLAS kernel's), so that the optimisers that update
// small symmetric matrices with it give the same digits on every processor.
void MultiplySymVector(const double* s, const double* x, double* y, std::int64_t m) {
  const double* row = s;
  for (std::int64_t i = 0; i < m; row += i + 1, ++i) {
    double t = VectorDot(row, x, i + 1);
    // Starts on the diagonal (i, i); adding j moves from (j - 1, i) to (j, i), because row j - 1
    // holds j elements. For i = 1 the positions are 2, 4, 7.
    const double* down = row + i;
    for (std::int64_t j = i + 1; j < m; ++j) {
      down += j;
      t += *down * x[j];
    }
    y[i] = t;
  }
}

void MultiplySymMatrix(const double* s, const double* x, double* c, std::int64_t m,
                       std::int64_t n) {
  for (std::int64_t j = 0; j < n; ++j) MultiplySymVector(s, x + j * m, c + j * m, m);
}

void MultiplyMatrixSym(const double* a, const double* s, double* c, std::int64_t m,
                       std::int64_t n) {
  if (m <= 0 || n <= 0) return;
  // The columns of C are built up by additions over k, so they must start at zero.
  Clear(c, m * n);
  // C(:, j) += S(k, j) A(:, k); row k of S is its stored row, then down column k.
  const double* row = s;
  for (std::int64_t k = 0; k < n; row += k + 1, ++k) {
    const double* ak = a + k * m;
    for (std::int64_t j = 0; j <= k; ++j) VectorAddScaled(c + j * m, ak, m, row[j]);
    const double* down = row + k;
    for (std::int64_t j = k + 1; j < n; ++j) {
      down += j;
      VectorAddScaled(c + j * m, ak, m, *down);
    }
  }
}

void MultiplyXtSX(const double* s, const double* x, double* c, double* w, std::int64_t m,
                  std::int64_t n) {
  if (m <= 0 || n <= 0) return;
  const Int im = I(m);
  double* row = c;
  for (std::int64_t i = 0; i < n; row += i + 1, ++i) {
    // w = S x_i is refilled for every i; its products with columns 0..i of X then give row i of
    // the packed result. Only those i + 1 columns are passed, which leaves the upper triangle
    // uncomputed.
    MultiplySymVector(s, x + i * m, w, m);
    const Int count = I(i + 1);
    dgemv_("T", &im, &count, &kOne, x, &im, w, &kUnit, &kZero, row, &kUnit, 1);
  }
}

void MultiplyASAt(const double* s, const double* a, double* c, double* w, std::int64_t n,
                  std::int64_t m) {
  if (m <= 0 || n <= 0) return;
  const Int in = I(n), im = I(m);
  double* row = c;
  for (std::int64_t i = 0; i < m; row += i + 1, ++i) {
    // Row i of A is read in place with stride m, giving w = S a_i'. The dgemv call below
    // multiplies just the first i + 1 rows of A by w, while the leading dimension stays m.
    dspmv_("U", &in, &kOne, s, a + i, &im, &kZero, w, &kUnit, 1);
    const Int count = I(i + 1);
    dgemv_("N", &count, &in, &kOne, a, &im, w, &kUnit, &kZero, row, &kUnit, 1);
  }
}

void MultiplySymSandwich(const double* a, const double* b, double* c, std::int64_t n) {
  if (n <= 0) return;
  Clear(c, n * (n + 1) / 2);
  double* row = c;
  for (std::int64_t i = 0; i < n; row += i + 1, ++i)
    for (std::int64_t k = 0; k < n; ++k) {
      // t is element (k, i) of A B; multiplying it by B(k, j) and summing over k gives C(i, j).
      // Keeping t outside the second loop holds the work to order n cubed.
      double t = 0.0;
      for (std::int64_t j = 0; j < n; ++j) t += SymmetricAt(a, k, j) * SymmetricAt(b, j, i);
      for (std::int64_t j = 0; j <= i; ++j) row[j] += t * SymmetricAt(b, k, j);
    }
}

void CrossProductPacked(const double* p, const double* q, double* c, std::int64_t k,
                        std::int64_t n) {
  if (k <= 0 || n <= 0) return;
  SquareScratch full(n);
  const Int ik = I(k), in = I(n);
  // The test compares addresses, not contents: equal matrices in separate storage take the general
  // product. dsyrk fills only the lower triangle of the scratch, which is all that PackLower
  // reads.
  if (p == q)
    dsyrk_("L", "T", &in, &ik, &kOne, p, &ik, &kZero, full.get(), &in, 1, 1);
  else
    dgemm_("T", "N", &in, &in, &ik, &kOne, p, &ik, q, &ik, &kZero, full.get(), &in, 1, 1);
  PackLower(full.get(), c, n);
}

void MultiplyABtPacked(const double* a, const double* b, double* c, std::int64_t n,
                       std::int64_t k) {
  if (k <= 0 || n <= 0) return;
  SquareScratch full(n);
  const Int ik = I(k), in = I(n);
  // The full square is formed but only its lower triangle is kept, so the packed result stands for
  // A B' as a symmetric matrix only when that product is symmetric.
  dgemm_("N", "T", &in, &in, &ik, &kOne, a, &in, b, &in, &kZero, full.get(), &in, 1, 1);
  PackLower(full.get(), c, n);
}

void SymmetrizedProductPacked(const double* a, const double* b, double* c, std::int64_t n,
                              std::int64_t k) {
  if (k <= 0 || n <= 0) return;
  SquareScratch full(n);
  const Int ik = I(k), in = I(n);
  dsyr2k_("L", "N", &in, &ik, &kOne, a, &in, b, &in, &kZero, full.get(), &in, 1, 1);
  PackLower(full.get(), c, n);
}

void MultiplyLowerVector(const double* l, const double* x, double* y, std::int64_t n) {
  if (n <= 0) return;
  // dtpmv overwrites its vector, so x is copied first and stays unchanged. BLAS sees the stored
  // rows as U = L', hence "T" here for L x and "N" in MultiplyLowerTVector for L'x.
  VectorCopy(x, y, n);
  const Int in = I(n);
  dtpmv_("U", "T", "N", &in, l, y, &kUnit, 1, 1, 1);
}

void MultiplyLowerTVector(const double* l, const double* x, double* y, std::int64_t n) {
  if (n <= 0) return;
  VectorCopy(x, y, n);
  const Int in = I(n);
  dtpmv_("U", "N", "N", &in, l, y, &kUnit, 1, 1, 1);
}

void MultiplyLowerMatrix(const double* l, const double* x, double* c, std::int64_t n,
                         std::int64_t m) {
  for (std::int64_t j = 0; j < m; ++j) MultiplyLowerVector(l, x + j * n, c + j * n, n);
}

void MultiplyMatrixLowerT(const double* x, const double* l, double* c, std::int64_t r,
                          std::int64_t n) {
  if (r <= 0 || n <= 0) return;
  const Int ir = I(r);
  const double* row = l;
  for (std::int64_t j = 0; j < n; row += j + 1, ++j) {
    const Int count = I(j + 1);
    // Column j of X L' combines only columns 0..j of X, since row j of L is zero beyond its
    // diagonal.
    dgemv_("N", &ir, &count, &kOne, x, &ir, row, &kUnit, &kZero, c + j * r, &kUnit, 1);
  }
}

void MultiplySymLowerT(const double* s, const double* l, double* p, std::int64_t n) {
  if (n <= 0) return;
  Clear(p, n * n);
  // Column i of P = sum over k <= i of L(i, k) S(:, k).
  const double* lrow = l;
  for (std::int64_t i = 0; i < n; lrow += i + 1, ++i) {
    double* pi = p + i * n;
    const double* srow = s;
    for (std::int64_t k = 0; k <= i; srow += k + 1, ++k) {
      // Adds f times the whole column k of S: first its stored row up to the diagonal, then the
      // elements below it, as in MultiplySymVector.
      const double f = lrow[k];
      for (std::int64_t j = 0; j <= k; ++j) pi[j] += f * srow[j];
      const double* down = srow + k;
      for (std::int64_t j = k + 1; j < n; ++j) {
        down += j;
        pi[j] += f * *down;
      }
    }
  }
}

void MultiplyLSLt(const double* l, const double* s, double* c, std::int64_t n) {
  if (n <= 0) return;
  Clear(c, n * (n + 1) / 2);
  const double* lrow = l;
  double* crow = c;
  for (std::int64_t i = 0; i < n; lrow += i + 1, crow += i + 1, ++i)
    for (std::int64_t j = 0; j <= i; ++j) {
      // t is element (i, j) of L S. It contributes to C(i, k) through L(k, j), which is zero for k
      // < j, so k starts at j and no j beyond i is needed.
      double t = 0.0;
      for (std::int64_t k = 0; k <= i; ++k) t += lrow[k] * SymmetricAt(s, k, j);
      for (std::int64_t k = j; k <= i; ++k) crow[k] += t * l[PackedIndex(k, j)];
    }
}

void CholeskyProduct(const double* l, double* c, std::int64_t n) {
  // The dot product stops at j + 1 elements because row j of L ends there. L = (2; 1, 3) gives (4;
  // 2, 10). c must not be l, as row i is still read after its first elements are written.
  const double* irow = l;
  for (std::int64_t i = 0; i < n; irow += i + 1, ++i) {
    const double* jrow = l;
    for (std::int64_t j = 0; j <= i; jrow += j + 1, ++j) *c++ = VectorDot(irow, jrow, j + 1);
  }
}

void UnpackLower(const double* l, double* f, std::int64_t n) {
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j < n; ++j) f[i + j * n] = j <= i ? l[PackedIndex(i, j)] : 0.0;
}

void AddOuterProduct(double* s, const double* x, std::int64_t n) {
  AddScaledOuterProduct(s, x, n, 1.0);
}

// Summed entry by entry (BHHH and OPG accumulations): a plain loop in a fixed order keeps
// the sums the same on every processor.
void AddScaledOuterProduct(double* s, const double* x, std::int64_t n, double w) {
  for (std::int64_t i = 0; i < n; s += i + 1, ++i) {
    // The weight is folded into x[i] before the multiplication by x[j]; another grouping could
    // change the last digits. With w = 1 the result equals the unweighted update exactly.
    const double wx = w * x[i];
    for (std::int64_t j = 0; j <= i; ++j) s[j] += wx * x[j];
  }
}

}  // namespace quob::numerics

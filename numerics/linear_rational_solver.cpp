// The generalised Schur solution of a linear rational-expectations system.
#include "numerics/linear_rational_solver.h"

#include <algorithm>
#include <cmath>

#include "numerics/dense_inverse.h"
#include "numerics/dense_kernels.h"
#include "numerics/qr.h"
#include "numerics/qz_pencil.h"
#include "numerics/svd.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"

namespace quob::numerics {
namespace {

constexpr double kSplitTolerance = 1e-12;  // the absolute bound of both span tests
constexpr double kStableMargin = 1e-7;     // a root on the cut-off counts as stable

double* Doubles(std::int64_t count) {
  auto* p = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(std::max<std::int64_t>(count, 1))));
  std::fill(p, p + std::max<std::int64_t>(count, 1), 0.0);
  return p;
}

// C (m x n) = A (m x k) B (k x n); zero when k is 0.
void Multiply(const double* a, const double* b, double* c, std::int64_t m, std::int64_t k, std::int64_t n) {
  if (m <= 0 || n <= 0) return;
  if (k <= 0) {
    std::fill(c, c + m * n, 0.0);
    return;
  }
  MultiplyMatrices(a, b, c, m, k, n);
}

// C (m x n) = A (m x k) B' (B n x k); zero when k is 0.
void MultiplyTransposed(const double* a, const double* b, double* c, std::int64_t m, std::int64_t k,
                        std::int64_t n) {
  if (m <= 0 || n <= 0) return;
  if (k <= 0) {
    std::fill(c, c + m * n, 0.0);
    return;
  }
  MultiplyABt(a, b, c, m, k, n);
}

double MaxAbs(const double* x, std::int64_t count) {
  double h = 0.0;
  for (std::int64_t i = 0; i < count; ++i) h = std::max(h, std::fabs(x[i]));
  return h;
}

// The singular-value factors of P (r x m): P = Left diag(w) Right', Left r x rank, Right
// m x rank (both with leading dimensions kept in left_ld and right_ld).
struct SpanFactors {
  double* left = nullptr;
  std::int64_t left_ld = 0;
  double* right = nullptr;
  std::int64_t right_ld = 0;
  double* w = nullptr;
  std::int64_t rank = 0;
  bool converged = true;
};

SpanFactors FactorSpan(const double* p, std::int64_t r, std::int64_t m) {
  SpanFactors out;
  const std::int64_t q = std::min(r, m);
  if (q <= 0) return out;
  double* work = Doubles(std::max(r, m));
  out.w = Doubles(q);
  if (r < m) {
    // P' (m x r) = U D V': the right factor is U, the left one V.
    double* a = Doubles(m * r);
    for (std::int64_t i = 0; i < r; ++i)
      for (std::int64_t j = 0; j < m; ++j) a[j + i * m] = p[i + j * r];
    double* v = Doubles(r * r);
    out.converged = SingularValueDecompose(a, m, r, out.w, v, work) == 0;
    out.right = a, out.right_ld = m;
    out.left = v, out.left_ld = r;
  } else {
    double* a = Doubles(r * m);
    std::copy(p, p + r * m, a);
    double* v = Doubles(m * m);
    out.converged = SingularValueDecompose(a, r, m, out.w, v, work) == 0;
    out.left = a, out.left_ld = r;
    out.right = v, out.right_ld = m;
  }
  const double largest = out.w[0];
  const double floor = static_cast<double>(std::max(r, m)) * std::ldexp(1.0, -52) * largest;
  while (out.rank < q && out.w[out.rank] > floor) ++out.rank;
  return out;
}

// Inverts the square block in place; false when a pivot fails.
bool InvertBlock(double* block, std::int64_t order) { return order == 0 || DenseInvert(block, order) == 0; }

}  // namespace

double* ExtractSubmatrix(const double* matrix, std::int64_t ld, double* dest, std::int64_t row, std::int64_t col,
                         std::int64_t rows, std::int64_t cols) {
  if (dest == nullptr) dest = Doubles(rows * cols);
  for (std::int64_t j = 0; j < cols; ++j)
    for (std::int64_t i = 0; i < rows; ++i) dest[i + j * rows] = matrix[(row + i) + (col + j) * ld];
  return dest;
}

void PlaceSubmatrix(double* dest, std::int64_t dest_ld, const double* source, std::int64_t source_ld,
                    std::int64_t row, std::int64_t col, std::int64_t rows, std::int64_t cols) {
  for (std::int64_t j = 0; j < cols; ++j)
    for (std::int64_t i = 0; i < rows; ++i) dest[(row + i) + (col + j) * dest_ld] = source[i + j * source_ld];
}

std::int16_t ExpectationalErrorMap(const double* p, const double* r_matrix, double* phi, std::int64_t r,
                                   std::int64_t s, std::int64_t m) {
  std::fill(phi, phi + s * r, 0.0);
  if (m <= 0 || s <= 0) return 1;
  const SpanFactors f = FactorSpan(p, r, m);
  if (!f.converged) return 0;
  // h = max |R - R B B'| with B the right factor of the kept singular values.
  double* rb = Doubles(s * f.rank);
  Multiply(r_matrix, f.right, rb, s, m, f.rank);
  double* rbb = Doubles(s * m);
  MultiplyTransposed(rb, f.right, rbb, s, f.rank, m);
  double h = 0.0;
  for (std::int64_t i = 0; i < s * m; ++i) h = std::max(h, std::fabs(r_matrix[i] - rbb[i]));
  // Phi = R B D^-1 Left'.
  for (std::int64_t j = 0; j < f.rank; ++j)
    for (std::int64_t i = 0; i < s; ++i) rb[i + j * s] /= f.w[j];
  MultiplyTransposed(rb, f.left, phi, s, f.rank, r);
  return h < kSplitTolerance ? 1 : 0;
}

std::int16_t ColumnsInSpanOf(const double* p, std::int64_t r, std::int64_t m, const double* x, std::int64_t k) {
  if (r <= 0 || k <= 0) return 1;
  const SpanFactors f = FactorSpan(p, r, m);
  if (!f.converged) return 0;
  double* ux = Doubles(f.rank * k);
  if (f.rank > 0) MultiplyAtB(f.left, x, ux, r, f.rank, k);
  double* uux = Doubles(r * k);
  Multiply(f.left, ux, uux, r, f.rank, k);
  double h = 0.0;
  for (std::int64_t i = 0; i < r * k; ++i) h = std::max(h, std::fabs(x[i] - uux[i]));
  return h < kSplitTolerance ? 1 : 0;
}

SolveResult SolveLinearModelQZ(const double* g0, const double* g1, const double* c, std::int64_t n,
                               const double* psi, std::int64_t k, const double* pi, std::int64_t m, double cut,
                               double* a, double* f, double* z, ForwardBlock* forward, double* roots,
                               SolverStatus* status) {
  status->info = 0;
  status->routine = "";
  if (n <= 0) return kSolveSolved;
  auto lapack_failed = [&](std::int64_t info, const char* routine) {
    status->info = info;
    status->routine = routine;
    return kSolveLapackFailed;
  };

  // G0 = Q R, and the pencil (Q'G1, R).
  double* q = Doubles(n * n);
  double* t = Doubles(n * n);
  double* s = Doubles(n * n);
  double* zz = Doubles(n * n);
  if (const std::int64_t info = QRDecompose(g0, n, n, q, t, Doubles(n), Doubles(n)); info != 0)
    return lapack_failed(info, "DGEQR2");
  MultiplyAtB(q, g1, s, n, n, n);
  PencilSchur pencil{s, t, q, zz, Doubles(n), Doubles(n), Doubles(n), n};
  const char* routine = "";
  if (const std::int64_t info = PencilSchurForm(&pencil, &routine); info != 0) return lapack_failed(info, routine);

  // Root selection: stable roots lead.
  auto* flags = static_cast<std::int16_t*>(runtime::MemAllocTemp2(static_cast<std::size_t>(n)));
  auto* select = static_cast<std::int32_t*>(runtime::MemAllocTempBytes(static_cast<std::size_t>(4 * n)));
  const bool all_stable = !runtime::IsValidValue(cut) && m == 0;
  for (std::int64_t i = 0; i < n; ++i) {
    const double ar = pencil.alpha_r[i], ai = pencil.alpha_i[i], b = pencil.beta[i];
    const double modulus = std::sqrt(ar * ar + ai * ai);
    flags[i] = all_stable || (b != 0.0 && modulus < (cut + kStableMargin) * b) ? 1 : 0;
    select[i] = flags[i];
    if (roots != nullptr) roots[i] = b == 0.0 ? runtime::MissingValue() : modulus / b;
    if (status->root_trace != nullptr) status->root_trace(i, modulus, b);
  }
  std::int64_t ns = 0;
  if (const std::int64_t info = PencilReorder(&pencil, select, &ns); info != 0) return lapack_failed(info, "DTGSEN");
  // From here q holds Q'.
  for (std::int64_t j = 0; j < n; ++j)
    for (std::int64_t i = j + 1; i < n; ++i) std::swap(q[i + j * n], q[j + i * n]);
  const std::int64_t nu = n - ns;

  if (nu == 0) {
    // Every root stable: the expectational errors must play no part (Pi's rows lie in the
    // empty row space of the unstable block only when Q'Pi is zero).
    if (m > 0) {
      double* qpi = Doubles(n * m);
      Multiply(q, pi, qpi, n, n, m);
      if (MaxAbs(qpi, n * m) >= kSplitTolerance) return kSolveNotUnique;
    }
    if (!InvertBlock(t, n)) return kSolveNotUnique;
    double* zt = Doubles(n * n);
    Multiply(zz, t, zt, n, n, n);
    double* zts = Doubles(n * n);
    Multiply(zt, s, zts, n, n, n);
    MultiplyTransposed(zts, zz, a, n, n, n);
    double* g0_inverse = Doubles(n * n);
    Multiply(zt, q, g0_inverse, n, n, n);
    Multiply(g0_inverse, psi, f, n, n, k);
    Multiply(g0_inverse, c, z, n, n, 1);
    return kSolveSolved;
  }

  // Blocks of the ordered form.
  double* q1 = ExtractSubmatrix(q, n, nullptr, 0, 0, ns, n);
  double* q2 = ExtractSubmatrix(q, n, nullptr, ns, 0, nu, n);
  double* t11 = ExtractSubmatrix(t, n, nullptr, 0, 0, ns, ns);
  double* t12 = ExtractSubmatrix(t, n, nullptr, 0, ns, ns, nu);
  double* t22 = ExtractSubmatrix(t, n, nullptr, ns, ns, nu, nu);
  double* s11 = ExtractSubmatrix(s, n, nullptr, 0, 0, ns, ns);
  double* s12 = ExtractSubmatrix(s, n, nullptr, 0, ns, ns, nu);
  double* s22 = ExtractSubmatrix(s, n, nullptr, ns, ns, nu, nu);

  // The expectational errors: unique split, and shocks of the unstable block offset.
  double* p = Doubles(nu * m);
  Multiply(q2, pi, p, nu, n, m);
  double* r = Doubles(ns * m);
  Multiply(q1, pi, r, ns, n, m);
  double* phi = Doubles(ns * nu);
  if (ExpectationalErrorMap(p, r, phi, nu, ns, m) == 0) return kSolveNotUnique;
  double* q2psi = Doubles(nu * k);
  Multiply(q2, psi, q2psi, nu, n, k);
  if (ColumnsInSpanOf(p, nu, m, q2psi, k) == 0) return kSolveNotUnique;

  if (!InvertBlock(t11, ns)) return kSolveNotUnique;
  // W = T11^-1 (Phi T22 - T12); X = [T11^-1, W; 0, I]; ZX = Z X.
  double* w = Doubles(ns * nu);
  Multiply(phi, t22, w, ns, nu, nu);
  for (std::int64_t i = 0; i < ns * nu; ++i) w[i] -= t12[i];
  double* tw = Doubles(ns * nu);
  Multiply(t11, w, tw, ns, ns, nu);
  double* x = Doubles(n * n);
  PlaceSubmatrix(x, n, t11, ns, 0, 0, ns, ns);
  PlaceSubmatrix(x, n, tw, ns, 0, ns, ns, nu);
  for (std::int64_t i = ns; i < n; ++i) x[i + i * n] = 1.0;
  double* zx = Doubles(n * n);
  Multiply(zz, x, zx, n, n, n);

  // A = Z1 T11^-1 [S11, S12 - Phi S22] Z'.
  double* top = Doubles(ns * n);
  PlaceSubmatrix(top, ns, s11, ns, 0, 0, ns, ns);
  double* phis22 = Doubles(ns * nu);
  Multiply(phi, s22, phis22, ns, nu, nu);
  for (std::int64_t i = 0; i < ns * nu; ++i) phis22[i] = s12[i] - phis22[i];
  PlaceSubmatrix(top, ns, phis22, ns, 0, ns, ns, nu);
  double* z1t = Doubles(n * ns);
  Multiply(zz, t11, z1t, n, ns, ns);  // the first ns columns of Z
  double* z1ttop = Doubles(n * n);
  Multiply(z1t, top, z1ttop, n, ns, n);
  MultiplyTransposed(z1ttop, zz, a, n, n, n);

  // Qtop = Q1 - Phi Q2; F = ZX [Qtop; 0] Psi.
  double* qtop = Doubles(ns * n);
  Multiply(phi, q2, qtop, ns, nu, n);
  for (std::int64_t i = 0; i < ns * n; ++i) qtop[i] = q1[i] - qtop[i];
  double* qtoppsi = Doubles(ns * k);
  Multiply(qtop, psi, qtoppsi, ns, n, k);
  Multiply(zx, qtoppsi, f, n, ns, k);

  // Z = ZX [Qtop C; (T22 - S22)^-1 Q2 C].
  double* d = Doubles(nu * nu);
  for (std::int64_t i = 0; i < nu * nu; ++i) d[i] = t22[i] - s22[i];
  if (!InvertBlock(d, nu)) return kSolveNotUnique;
  double* stacked = Doubles(n);
  Multiply(qtop, c, stacked, ns, n, 1);
  double* q2c = Doubles(nu);
  Multiply(q2, c, q2c, nu, n, 1);
  Multiply(d, q2c, stacked + ns, nu, nu, 1);
  Multiply(zx, stacked, z, n, n, 1);

  if (forward != nullptr) {
    double* s22_inverse = ExtractSubmatrix(s22, nu, nullptr, 0, 0, nu, nu);
    if (!InvertBlock(s22_inverse, nu)) return kSolveNotUnique;
    forward->unstable = nu;
    forward->loading = Doubles(n * nu);
    for (std::int64_t i = 0; i < n * nu; ++i) forward->loading[i] = -zx[ns * n + i];
    forward->transition = Doubles(nu * nu);
    Multiply(s22_inverse, t22, forward->transition, nu, nu, nu);
    forward->shocks = Doubles(nu * k);
    Multiply(s22_inverse, q2psi, forward->shocks, nu, nu, k);
  }
  return kSolveSolved;
}

}  // namespace quob::numerics

// Ergodic variance by a real Schur form A = Q S Q' and a block-by-block solve of
// the discrete Lyapunov equation V = S V S' + C in Schur coordinates.
#include "numerics/ergodic_variance.h"

#include <cmath>

#include "numerics/dense_kernels.h"
#include "numerics/lu.h"
#include "numerics/packed_kernels.h"

namespace quob::numerics {

namespace {

constexpr double kUnitRoot = 0.9999999;

struct Schur {
  const double* s;
  std::int64_t n;
  double operator()(std::int64_t i, std::int64_t j) const { return s[i + j * n]; }
};

void SetSym(double* v, std::int64_t i, std::int64_t j, double x) {
  v[i >= j ? PackedIndex(i, j) : PackedIndex(j, i)] = x;
}

// Marks block sizes: map[i] = 2 or 1 at a block's first row, 0 on a second row.
void MapBlocks(Schur s, std::int32_t* map) {
  for (std::int64_t i = 0; i < s.n; ++i) {
    const bool pair = i < s.n - 1 && s(i + 1, i) != 0.0;
    map[i] = pair ? 2 : 1;
    if (pair) map[++i] = 0;
  }
}

bool NonStationary(Schur s, std::int64_t i, std::int32_t size) {
  if (size == 1) return std::fabs(s(i, i)) > kUnitRoot;
  return std::fabs(s(i, i) * s(i + 1, i + 1) - s(i + 1, i) * s(i, i + 1)) > kUnitRoot;
}

// Start of the block that ends at row i.
std::int64_t BlockStartEndingAt(const std::int32_t* map, std::int64_t i) {
  return map[i] == 0 ? i - 1 : i;
}

// Solves the small system M x = b (order 3 or 4) by LU.
void SolveSmall(double* m, double* b, std::int64_t order) {
  std::int16_t status;
  std::int32_t sign;
  std::int64_t perm[4];
  double scale[4], work[4];
  LUDecompose(&status, m, order, perm, scale, &sign);
  LUSolve(m, b, order, perm, work, false);
}

// X - A X B' = rhs for the blocks A = S(k, k) (bk) and B = S(w, w) (bw); x is
// column-major bk x bw. A diagonal block (diagonal = true) solves for the
// symmetric X from its lower triangle.
void SolveBlock(Schur s, std::int64_t k0, std::int64_t bk, std::int64_t w0, std::int64_t bw,
                bool diagonal, const double* rhs, double* x) {
  auto A = [&](std::int64_t r, std::int64_t c) { return s(k0 + r, k0 + c); };
  auto B = [&](std::int64_t r, std::int64_t c) { return s(w0 + r, w0 + c); };
  if (bk == 1 && bw == 1) {
    x[0] = rhs[0] / (1.0 - A(0, 0) * B(0, 0));
  } else if (bk == 1 || bw == 1) {
    // (I - t M) x = rhs with t the scalar block and M the 2 x 2 block.
    const double t = bk == 1 ? A(0, 0) : B(0, 0);
    auto M = [&](std::int64_t r, std::int64_t c) { return bk == 1 ? B(r, c) : A(r, c); };
    const double m11 = 1.0 - t * M(0, 0), m12 = -t * M(0, 1);
    const double m21 = -t * M(1, 0), m22 = 1.0 - t * M(1, 1);
    const double det = m11 * m22 - m12 * m21;
    x[0] = (rhs[0] * m22 - m12 * rhs[1]) / det;
    x[1] = (m11 * rhs[1] - m21 * rhs[0]) / det;
  } else if (diagonal) {
    const double a = B(0, 0), b = B(0, 1), c = B(1, 0), d = B(1, 1);
    double m[9] = {1.0 - a * a, -a * c, -c * c,               // column 1
                   -2.0 * a * b, 1.0 - b * c - a * d, -2.0 * c * d,  // column 2
                   -b * b, -b * d, 1.0 - d * d};             // column 3
    double u[3] = {rhs[0], rhs[1], rhs[3]};
    SolveSmall(m, u, 3);
    x[0] = u[0];
    x[1] = x[2] = u[1];
    x[3] = u[2];
  } else {
    // (I - B kron A) vec X = vec rhs.
    double m[16];
    for (std::int64_t c = 0; c < 2; ++c)
      for (std::int64_t r = 0; r < 2; ++r)
        for (std::int64_t d = 0; d < 2; ++d)
          for (std::int64_t q = 0; q < 2; ++q) {
            const std::int64_t row = r + 2 * c, col = q + 2 * d;
            m[row + 4 * col] = (row == col ? 1.0 : 0.0) - B(c, d) * A(r, q);
          }
    double u[4] = {rhs[0], rhs[1], rhs[2], rhs[3]};
    SolveSmall(m, u, 4);
    for (int i = 0; i < 4; ++i) x[i] = u[i];
  }
}

// Solves V = S V S' + C (C packed) for the stationary blocks; V starts zero.
void SolveLyapunov(Schur s, const double* cov, const std::int32_t* map, double* v, double* vd,
                   double* p) {
  const std::int64_t n = s.n;
  for (std::int64_t w_end = n - 1; w_end >= 0;) {
    const std::int64_t w0 = BlockStartEndingAt(map, w_end);
    const std::int64_t bw = map[w0];
    w_end = w0 - 1;
    if (NonStationary(s, w0, map[w0])) {
      if (vd != nullptr)
        for (std::int64_t i = w0; i < w0 + bw; ++i) vd[PackedIndex(i, i)] = 1.0;
      continue;
    }
    // p(i, c) = sum over j >= w0 of V(i, j) S(w0 + c, j), for the known V(i, j).
    for (std::int64_t i = 0; i < n; ++i)
      for (std::int64_t c = 0; c < bw; ++c) {
        const std::int64_t from = i >= w0 + bw ? w0 : w0 + bw;
        double sum = 0.0;
        for (std::int64_t j = from; j < n; ++j) sum += SymmetricAt(v, i, j) * s(w0 + c, j);
        p[i + c * n] = sum;
      }
    for (std::int64_t k_end = w0 + bw - 1; k_end >= 0;) {
      const std::int64_t k0 = BlockStartEndingAt(map, k_end);
      const std::int64_t bk = map[k0];
      k_end = k0 - 1;
      if (k0 != w0 && NonStationary(s, k0, map[k0])) continue;
      double rhs[4] = {}, x[4] = {};
      for (std::int64_t c = 0; c < bw; ++c)
        for (std::int64_t r = 0; r < bk; ++r) {
          double sum = SymmetricAt(cov, k0 + r, w0 + c);
          for (std::int64_t i = k0; i < n; ++i) sum += s(k0 + r, i) * p[i + c * n];
          rhs[r + c * bk] = sum;
        }
      SolveBlock(s, k0, bk, w0, bw, k0 == w0, rhs, x);
      for (std::int64_t c = 0; c < bw; ++c)
        for (std::int64_t r = 0; r < bk; ++r) SetSym(v, k0 + r, w0 + c, x[r + c * bk]);
      for (std::int64_t r = 0; r < bk; ++r)
        for (std::int64_t c = 0; c < bw; ++c) {
          double sum = 0.0;
          for (std::int64_t j = 0; j < bw; ++j) sum += x[r + j * bk] * s(w0 + c, w0 + j);
          p[k0 + r + c * n] += sum;
        }
    }
  }
}

// Solves (I - S) y = y on the stationary blocks, zero on the others.
void SolveMean(Schur s, const std::int32_t* map, double* y) {
  for (std::int64_t end = s.n - 1; end >= 0;) {
    const std::int64_t i = BlockStartEndingAt(map, end);
    const std::int32_t size = map[i];
    end = i - 1;
    if (NonStationary(s, i, size)) {
      for (std::int64_t j = i; j < i + size; ++j) y[j] = 0.0;
      continue;
    }
    if (size == 1) {
      y[i] /= 1.0 - s(i, i);
    } else {
      const double m11 = 1.0 - s(i, i), m12 = -s(i, i + 1);
      const double m21 = -s(i + 1, i), m22 = 1.0 - s(i + 1, i + 1);
      const double det = m11 * m22 - m12 * m21;
      const double y1 = (y[i] * m22 - m12 * y[i + 1]) / det;
      const double y2 = (m11 * y[i + 1] - m21 * y[i]) / det;
      y[i] = y1;
      y[i + 1] = y2;
    }
    for (std::int64_t j = 0; j < i; ++j) {
      y[j] += s(j, i) * y[i];
      if (size == 2) y[j] += s(j, i + 1) * y[i + 1];
    }
  }
}

// Q P Q' for a packed P, formed in work and copied back.
void BackTransform(const double* q, double* packed, double* work, double* aux, std::int64_t n) {
  MultiplyASAt(packed, q, work, aux, n, n);
  for (std::int64_t i = 0; i < n * (n + 1) / 2; ++i) packed[i] = work[i];
}

// Schur form with the non-stationary roots on top and A = Q S Q'; 0 or LAPACK's INFO.
std::int64_t OrderedSchur(const double* a, std::int64_t n, QZWorkspace* ws) {
  std::int64_t info = qz_detail::SchurForm(a, n, ws);
  if (info != 0) return info;
  std::int64_t stable = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    const double modulus = std::sqrt(ws->alphaR[i] * ws->alphaR[i] + ws->alphaI[i] * ws->alphaI[i]);
    ws->select[i] = modulus > ws->beta[i] * kUnitRoot ? 1 : 0;
    if (ws->select[i] == 0) ++stable;
  }
  if (stable > 0 && stable < n) {
    info = qz_detail::MoveSelectedToTop(n, ws);
    if (info != 0) return info;
  }
  // T = Q'Z is diagonal with entries +-1, so A = Q (S T) Q'.
  for (std::int64_t i = 0; i < n; ++i)
    if (ws->T[i + i * n] < 0.0)
      for (std::int64_t r = 0; r < n; ++r) ws->S[r + i * n] = -ws->S[r + i * n];
  return 0;
}

}  // namespace

std::int64_t ErgodicVariance(const double* a, const double* sigma, const double* f, const double* c,
                             std::int64_t n, std::int64_t k, double* v, double* vd, double* mu,
                             QZWorkspace* ws) {
  const std::int64_t packed = n * (n + 1) / 2;
  for (std::int64_t i = 0; i < packed; ++i) v[i] = 0.0;
  if (vd != nullptr)
    for (std::int64_t i = 0; i < packed; ++i) vd[i] = 0.0;
  if (mu != nullptr)
    for (std::int64_t i = 0; i < n; ++i) mu[i] = 0.0;
  ws->info = 0;
  if (n <= 0) return 0;
  const std::int64_t info = OrderedSchur(a, n, ws);
  if (info != 0) {
    ws->info = info;
    return -1;
  }
  double* cov = ws->work;
  if (f != nullptr) {
    MultiplyAtB(f, ws->Q, ws->shockProduct, n, k, n);
    MultiplyXtSX(sigma, ws->shockProduct, cov, ws->shockWork, k, n);
  } else {
    MultiplyXtSX(sigma, ws->Q, cov, ws->aux, n, n);
  }
  const Schur s{ws->S, n};
  std::int32_t* map = ws->select;
  MapBlocks(s, map);
  std::int64_t nonstationary = 0;
  for (std::int64_t i = 0; i < n; i += map[i])
    if (NonStationary(s, i, map[i])) nonstationary += map[i];
  SolveLyapunov(s, cov, map, v, vd, ws->blockWork);
  if (nonstationary < n) BackTransform(ws->Q, v, ws->work, ws->aux, n);
  if (nonstationary > 0 && vd != nullptr) BackTransform(ws->Q, vd, ws->work, ws->aux, n);
  if (mu != nullptr && c != nullptr && nonstationary != n) {
    MultiplyTVector(ws->Q, c, ws->aux, n, n);
    SolveMean(s, map, ws->aux);
    MultiplyVector(ws->Q, ws->aux, mu, n, n);
  }
  return nonstationary;
}

}  // namespace quob::numerics

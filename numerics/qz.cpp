// QZ decomposition of (A, I) through DGGHRD and DHGEQZ, reordering by DTGSEN.
#include "numerics/qz.h"

#include <algorithm>
#include <cmath>

#include "numerics/lapack_decls.h"
#include "runtime/memory/memory_manager.h"

namespace quob::numerics {

namespace {

// The count is raised to at least 1, so an order or shock count of 0 still requests one element.
double* Doubles(std::int64_t count) {
  return static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(std::max<std::int64_t>(count, 1))));
}

void Identity(double* m, std::int64_t n) {
  for (std::int64_t i = 0; i < n * n; ++i) m[i] = 0.0;
  for (std::int64_t i = 0; i < n; ++i) m[i + i * n] = 1.0;
}

}  // namespace

void QZWorkspaceAlloc(std::int64_t n, std::int64_t k, QZWorkspace* ws) {
  ws->Q = Doubles(n * n);
  ws->Z = Doubles(n * n);
  ws->S = Doubles(n * n);
  ws->T = Doubles(n * n);
  ws->alphaR = Doubles(n);
  ws->alphaI = Doubles(n);
  ws->beta = Doubles(n);
  // MoveSelectedToTop passes 4n + 32 as the length of this array, so that bound must hold even for
  // small n: at n = 3 it gives 44 against n² = 9, and the two meet at 64 for n = 8.
  ws->work = Doubles(std::max(n * n, 4 * n + 32));
  ws->aux = Doubles(n + 4);
  ws->shockWork = Doubles(k);
  ws->shockProduct = Doubles(n * k);
  ws->blockWork = Doubles(2 * n);
  ws->intWork = static_cast<std::int64_t*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n + 6)));
  ws->lapackIntWork = static_cast<std::int32_t*>(runtime::MemAllocTempBytes(static_cast<std::size_t>(4 * (n + 6))));
  ws->select = static_cast<std::int32_t*>(runtime::MemAllocTempBytes(static_cast<std::size_t>(4 * std::max<std::int64_t>(n, 1))));
  ws->flags = static_cast<std::int16_t*>(runtime::MemAllocTempBytes(static_cast<std::size_t>(2 * std::max<std::int64_t>(n, 1))));
  ws->stableCount = 0;
  ws->info = 0;
  ws->n = n;
  ws->k = k;
}

namespace qz_detail {

std::int64_t SchurForm(const double* a, std::int64_t n, QZWorkspace* ws) {
  for (std::int64_t i = 0; i < n * n; ++i) ws->S[i] = a[i];
  Identity(ws->T, n);
  Identity(ws->Q, n);
  Identity(ws->Z, n);
  const Int in = static_cast<Int>(n), ilo = 1, ihi = in, lwork = in;
  Int info = 0;
  dgghrd_("V", "V", &in, &ilo, &ihi, ws->S, &in, ws->T, &in, ws->Q, &in, ws->Z, &in, &info, 1, 1);
  if (info != 0) return info;
  dhgeqz_("S", "V", "V", &in, &ilo, &ihi, ws->S, &in, ws->T, &in, ws->alphaR, ws->alphaI, ws->beta,
          ws->Q, &in, ws->Z, &in, ws->work, &lwork, &info, 1, 1, 1);
  return info;
}

std::int64_t MoveSelectedToTop(std::int64_t n, QZWorkspace* ws) {
  // Job 0 only reorders, so pl, pr and dif are placeholders without condition estimates.
  const Int ijob = 0, in = static_cast<Int>(n);
  const Int lwork = static_cast<Int>(4 * n + 32), liwork = static_cast<Int>(n + 6);
  const Logical want = 1;
  Int m = 0, info = 0;
  double pl = 0.0, pr = 0.0, dif[2] = {0.0, 0.0};
  dtgsen_(&ijob, &want, &want, ws->select, &in, ws->S, &in, ws->T, &in, ws->alphaR, ws->alphaI,
          ws->beta, ws->Q, &in, ws->Z, &in, &m, &pl, &pr, dif, ws->work, &lwork, ws->lapackIntWork,
          &liwork, &info);
  return info;
}

}  // namespace qz_detail

std::int64_t QZDecompose(const double* a, std::int64_t n, QZWorkspace* ws) {
  ws->stableCount = 0;
  ws->info = 0;
  if (n <= 0) return 0;
  const std::int64_t info = qz_detail::SchurForm(a, n, ws);
  if (info != 0) {
    ws->info = info;
    return -1;
  }
  std::int64_t stable = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    const double modulus = std::sqrt(ws->alphaR[i] * ws->alphaR[i] + ws->alphaI[i] * ws->alphaI[i]);
    // Comparing against beta * 0.999999 avoids dividing by beta. With beta = 1, a modulus of 0.5
    // gives flag 0, while a unit root gives 1 and counts as not stable.
    ws->flags[i] = modulus > ws->beta[i] * 0.999999 ? 1 : 0;
    if (ws->flags[i] == 0) ++stable;
  }
  ws->stableCount = stable;
  return stable;
}

// Needs the flags and factors of a preceding QZDecompose; after a failed one stableCount is 0, so
// b stays untouched. The flags keep the order from before the move, although the roots in ws are
// permuted.
std::int64_t QZReorder(double* b, std::int64_t n, QZWorkspace* ws) {
  const std::int64_t stable = ws->stableCount;
  if (stable == 0) return 0;
  if (stable == n) {
    Identity(b, n);
    return 0;
  }
  for (std::int64_t i = 0; i < n; ++i) ws->select[i] = ws->flags[i];
  const std::int64_t info = qz_detail::MoveSelectedToTop(n, ws);
  if (info != 0) {
    ws->info = info;
    return info;
  }
  // The flagged roots now lead, so the stable ones belong to the last columns of Q, which become
  // the rows of b. Since A = Q S T⁻¹ Q', these rows satisfy b A = M b, with M holding just the
  // stable roots. For n = 3 and stable = 1, b is column 2 of Q, counted from 0.
  for (std::int64_t j = 0; j < n; ++j)
    for (std::int64_t i = 0; i < stable; ++i) b[i + j * stable] = ws->Q[j + (n - stable + i) * n];
  return 0;
}

}  // namespace quob::numerics

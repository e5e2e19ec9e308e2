// QZ of a general pencil through DGGHRD and DHGEQZ, reordering by DTGSEN.
#include "numerics/qz_pencil.h"

#include <algorithm>

#include "numerics/lapack_decls.h"
#include "runtime/memory/memory_manager.h"

namespace quob::numerics {

// *routine is set before each LAPACK call, so after a nonzero return it names the step that
// failed.
std::int64_t PencilSchurForm(PencilSchur* p, const char** routine) {
  *routine = "DGGHRD";
  const std::int64_t n = p->n;
  if (n <= 0) return 0;
  const Int in = static_cast<Int>(n), ilo = 1, ihi = in, lwork = in;
  Int info = 0;
  // "V" multiplies the rotations onto the Q0 already in q, whereas "I" overwrites z with an
  // identity first, so z needs no initial value. DHGEQZ then takes "V" for both, because
  // restarting either would lose this step.
  dgghrd_("V", "I", &in, &ilo, &ihi, p->s, &in, p->t, &in, p->q, &in, p->z, &in, &info, 1, 1);
  if (info != 0) return info;
  *routine = "DHGEQZ";
  auto* work = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n)));
  dhgeqz_("S", "V", "V", &in, &ilo, &ihi, p->s, &in, p->t, &in, p->alpha_r, p->alpha_i, p->beta, p->q, &in,
          p->z, &in, work, &lwork, &info, 1, 1, 1);
  return info;
}

std::int64_t PencilReorder(PencilSchur* p, const std::int32_t* select, std::int64_t* selected) {
  const std::int64_t n = p->n;
  *selected = 0;
  if (n <= 0) return 0;
  const Int ijob = 0, in = static_cast<Int>(n);
  const Int lwork = static_cast<Int>(4 * n + 16), liwork = static_cast<Int>(n + 6);
  const Logical want = 1;
  auto* work = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(lwork)));
  auto* iwork = static_cast<Int*>(runtime::MemAllocTempBytes(static_cast<std::size_t>(liwork) * sizeof(Int)));
  Int m = 0, info = 0;
  double pl = 0.0, pr = 0.0, dif[2] = {0.0, 0.0};
  // A complex pair moves as a unit if either of its flags is set, so m can exceed the number of
  // flags: 1, 0 on a pair gives m = 2.
  dtgsen_(&ijob, &want, &want, select, &in, p->s, &in, p->t, &in, p->alpha_r, p->alpha_i, p->beta, p->q, &in,
          p->z, &in, &m, &pl, &pr, dif, work, &lwork, iwork, &liwork, &info);
  *selected = m;
  return info;
}

}  // namespace quob::numerics

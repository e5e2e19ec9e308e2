// The combine operations of the X11 modes and the run record's arrays.
#include "instructions/transform/x11/x11_run.h"

#include "runtime/missing_value.h"

namespace quob::transform::x11 {

// Needs top to be set first. A further call discards whatever the arrays held, so entries not
// written since then read as missing.
void Run::Allocate() {
  const auto n = static_cast<std::size_t>(top + 1);
  for (std::vector<double>* v : {&a1, &prior, &b1, &x, &trend, &si, &seasonal, &sa, &irregular, &td, &weights,
                                 &replacement, &d8, &factors})
    v->assign(n, runtime::MissingValue());
}

// Each entry is read before it is written, so out may be the same array as x or y, but it must
// already reach p1.
void Combine(const Run& run, Operation op, std::vector<double>& out, const std::vector<double>& x,
             const std::vector<double>& y, const std::vector<double>* q, std::int64_t p0, std::int64_t p1) {
  const std::int64_t half = run.s / 2;
  for (std::int64_t k = p0; k <= p1; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const double a = x[i], b = op == kCopy ? 0.0 : y[i];
    double r;
    if (op == kCopy) {
      r = a;
    } else if (run.mode == kMultiplicative) {
      r = a / b;
    } else if (run.mode != kPseudoAdditive) {
      r = a - b;
    } else {
      // Only here does op choose the formula. For kOp3 with s = 12, the first and last 6 entries
      // use the plain ratio and leave q unread there.
      switch (op) {
        case kOp1: r = a - b + 1.0; break;
        case kOp2: r = a - (b - 1.0) * (*q)[i]; break;
        case kOp3: r = (k < p0 + half || k > p1 - half) ? a / b : a - (b - 1.0) * (*q)[i]; break;
        case kOp7: r = (a - b) / (*q)[i]; break;
        default: r = a / b; break;
      }
    }
    out[i] = r;
  }
}

}  // namespace quob::transform::x11

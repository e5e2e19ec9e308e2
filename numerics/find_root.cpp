// Safeguarded Newton root finder shared by the inverse distribution functions.
#include "numerics/find_root.h"

#include <cmath>

#include "runtime/missing_value.h"

namespace quob::numerics {
namespace {

constexpr int kStepLimit = 300;
constexpr int kWidenLimit = 2000;  // 1.1^2000 covers every double range
constexpr double kWiden = 1.1;
constexpr double kNarrow = 0.9090909090909091;

}  // namespace

double FindRoot(RootFunction f, double lo, double hi, double target, const void* user_data) {
  if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(target)) return runtime::MissingValue();
  double slope = 0;
  const double f_lo = f(lo, &slope, user_data);
  double e = lo, d = hi;  // e: value below the target, d: at or above it
  if (!(f_lo < target)) {
    e = hi;
    d = lo;
  }
  const double resolution = std::fabs(hi - lo) * 1e-10;
  double r = (lo + hi) / 2;
  double v = f(r, &slope, user_data);
  for (int step = 0; step < kStepLimit; ++step) {
    const double g = v - target;
    if (g == 0) return r;  // an exact root would otherwise fail the bracket test and bisect on
    double next = 0, size = 0, unchanged = 0;
    if (((r - d) * slope - g) * ((r - e) * slope - g) < 0) {
      size = g / slope;
      next = r - size;
      unchanged = r;  // a Newton step that no longer moves
    } else {
      size = (d - e) / 2;
      next = e + size;
      unchanged = e;  // a bracket that can no longer be halved
    }
    if (next == unchanged || std::fabs(size) < resolution) return next;
    r = next;
    v = f(r, &slope, user_data);
    if (v >= target) {
      d = r;
    } else {
      e = r;
    }
  }
  return r;
}

double FindRootFrom(RootFunction f, double start, double target, bool increasing, const void* user_data) {
  if (!std::isfinite(start) || !std::isfinite(target)) return runtime::MissingValue();
  double slope = 0;
  const double start_value = f(start, &slope, user_data);
  if (!runtime::IsValidValue(start_value)) return runtime::MissingValue();
  const bool start_above = start_value > target;
  const bool go_up = increasing != start_above;
  double inner = start, outer = start;  // the last two points of the widening
  bool enclosed = false;
  for (int i = 0; i < kWidenLimit && !enclosed; ++i) {
    inner = outer;
    outer *= go_up ? kWiden : kNarrow;
    const double value = f(outer, &slope, user_data);
    if (!runtime::IsValidValue(value)) return runtime::MissingValue();
    enclosed = value == target || (value > target) != start_above;
  }
  if (!enclosed) return runtime::MissingValue();  // no root inside the doubles: no number is right
  return go_up ? FindRoot(f, inner, outer, target, user_data) : FindRoot(f, outer, inner, target, user_data);
}

}  // namespace quob::numerics

// Step control of the derivative-based iterations and Brent's exact line search.
#include <algorithm>
#include <cmath>

#include "estimation/optimise/optimizer.h"
#include "interpreter/reader/debug_switches.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

// Chooses the step length along a fixed direction. LineSearch evaluates trial steps through
// LineFunctionAt and lets StepControl accept, shrink or extend them, all through the step fields
// of the record. An inexact search ends at the first acceptable step; an exact one only brackets a
// minimum this way and leaves the rest to LineMinimize. Evaluations move x, so LineSearch puts x
// back on the best step before it returns.
constexpr double kGolden = 0.3819660112501051;
constexpr double kSmallestTolerance = 1e-10;
constexpr int kBrentLimit = 500;  // an objective that is NA everywhere cannot loop for ever

bool Valid(double v) { return runtime::IsValidValue(v); }

// NA is worse than any number.
bool Better(double a, double b) { return Valid(a) && (!Valid(b) || a <= b); }

}  // namespace

// Step 0 stands for the starting point with value f0, so a search without improvement falls back
// to it. An upper_step of 0 means that no upper bound has been found yet.
void Optimizer::ResetStepControl(Optimizer& record, double f0, double first_step) {
  quob::estimation::StepControl& s = record.step;
  s.best_step = s.lower_step = s.second_step = s.previous_trial_step = 0;
  s.best_value = s.lower_value = s.second_value = s.previous_trial_value = f0;
  s.upper_step = 0;
  s.upper_value = f0;
  s.trial_step = first_step;
  s.trial_value = f0;
}

// Returns 0 to stop, -1 after shrinking, and a positive code when a further step is to be tried.
// The best point is recorded first, whatever the verdict.
int Optimizer::StepControl(double ratio, bool exact, Optimizer& record) {
  quob::estimation::StepControl& s = record.step;
  const double step = s.trial_step, f = s.trial_value;
  const double delta = record.settings.delta;
  if (Valid(f) && f < s.best_value) {
    s.second_step = s.best_step;
    s.second_value = s.best_value;
    s.best_step = step;
    s.best_value = f;
  }
  int result = 0;
  double next = step;
  auto shrink = [&] {
    result = -1;
    s.upper_step = step;
    s.upper_value = f;
    next = (s.lower_step + step) / 2;
  };
  if (!exact) {
    // A ratio near 1 means the function still falls as fast as the slope predicts, so a longer
    // step is worth trying. With delta = 0.1, f0 = 10, slope 4 and step 1, f = 6.2 gives 0.95 and
    // step 2 comes next, f = 8 gives 0.5 and is accepted, and f = 9.9 gives 0.025 and halves the
    // step.
    if (ratio >= delta && ratio > 1 - delta && ratio < 1 + delta) {
      result = 1;
      s.lower_step = step;
      s.lower_value = f;
      next = s.upper_step == 0 ? 2 * step : (step + s.upper_step) / 2;
    } else if (ratio >= delta) {
      result = 0;
    } else {
      shrink();
    }
  } else if (!Valid(f)) {
    s.lower_step = s.second_step;
    s.lower_value = s.second_value;
    shrink();
  } else if (f > s.lower_value) {
    s.upper_step = step;
    s.upper_value = f;
  } else if (s.best_step > 0 && s.best_step < step && f > s.best_value) {
    s.upper_step = step;
    s.upper_value = f;
  } else if (s.upper_step == 0) {
    // Still falling, so the step doubles and the lower bound trails one trial behind the best. If
    // steps 1, 2 and 4 improve and 8 is worse, the bracket is 2 to 8 with 4 inside.
    result = 2;
    if (step == s.best_step) {
      s.lower_step = s.previous_trial_step;
      s.lower_value = s.previous_trial_value;
    }
    next = 2 * step;
  } else {
    // An upper bound is known from a step that could not be evaluated, so the search moves halfway
    // towards it.
    result = 3;
    if (step < s.best_step && s.second_step < step) {
      s.second_step = step;
      s.second_value = f;
    }
    next = (step + s.upper_step) / 2;
  }
  s.previous_trial_step = step;
  s.previous_trial_value = f;
  if (result != 0) s.trial_step = next;
  return result;
}

// Leaves x at the evaluated point, which need not be the best one.
double LineFunctionAt(double step, void* line_context) {
  auto* c = static_cast<LineContext*>(line_context);
  Optimizer& o = *c->record;
  const double* x0 = o.x0();
  const double* d = o.d();
  double* x = o.x();
  for (std::int64_t i = 0; i < o.n; ++i) x[i] = x0[i] - step * d[i];
  ++o.function_calls;
  return c->objective(x, c->context);
}

double Optimizer::LineSearch(Optimizer& record, double f0, LineFunction objective, void* context, bool exact,
                             double tolerance) {
  const double previous = record.step.previous_step;
  // An inexact search starts from the last accepted step: 0.01 gives 0.16, and 0.5 is capped at 1.
  const double first = exact ? 1.0 : std::max(std::min(16 * previous, 1.0), 1e-6);
  ResetStepControl(record, f0, first);
  LineContext line{&record, objective, context};
  const std::int64_t limit = record.settings.subiterations;
  std::int64_t k = 1;
  for (; k <= limit; ++k) {
    const double step = record.step.trial_step;
    const double f = LineFunctionAt(step, &line);
    record.step.trial_value = f;
    // The actual decrease relative to the predicted one; slope must not be zero here. A missing
    // value counts as no decrease.
    const double ratio = Valid(f) ? (f0 - f) / (record.slope * step) : 0.0;
    if (StepControl(ratio, exact, record) == 0) break;
    if (record.slope * record.step.trial_step < 1e-100) break;
  }
  record.subiteration_count = static_cast<std::int32_t>(k);
  if (exact) {
    double best = 0;
    const double value = LineMinimize(&best, record.step.lower_step, record.step.upper_step, &LineFunctionAt,
                                      tolerance, &line);
    if (Better(value, record.step.best_value)) {
      record.step.best_step = best;
      record.step.best_value = value;
    }
    // PrintIteration recognises an exact search by -1.
    record.subiteration_count = -1;
  }
  // x is left at the best point (x0 when nothing improved on f0).
  const double best = record.step.best_step;
  for (std::int64_t i = 0; i < record.n; ++i) record.x()[i] = record.x0()[i] - best * record.d()[i];
  return record.step.best_value;
}

// Brent's method: x is the best point, w the second best, v the earlier w, and e the step before
// last. The ends may come in either order, and the better one serves as the first x.
double LineMinimize(double* step, double a, double b, StepFunction f, double tolerance, void* context) {
  double lo = std::min(a, b), hi = std::max(a, b);
  const double flo = f(lo, context), fhi = f(hi, context);
  double x = hi, fx = fhi, w = lo, fw = flo;
  if (Valid(flo) && (!Valid(fhi) || flo < fhi)) {
    x = lo;
    fx = flo;
    w = hi;
    fw = fhi;
  }
  double v = w, fv = fw, e = 0, d = 0, t = tolerance;
  for (int pass = 0; pass < kBrentLimit; ++pass) {
    if (interp::GetDebugSwitches().activity_trace)
      runtime::FormatOutput("Linmin bracket between %lf at %le and %lf at %le\n", fx, x, fw, w);
    const double m = (lo + hi) / 2;
    // Holds when both ends lie within 2t of x: for 0.5 to 0.5002 with x = 0.5001 and t = 1e-4, 0
    // <= 1e-4.
    if (std::fabs(x - m) <= 2 * t - (hi - lo) / 2) {
      // Stopping at zero would mean no movement at all, so the tolerance is tightened to look for
      // a very small step first.
      if (lo == 0 && x == 0 && t > kSmallestTolerance) {
        t /= 10;
        continue;
      }
      break;
    }
    bool golden = true;
    if (std::fabs(e) > t) {
      double r = (x - w) * (fx - fv);
      double q = (x - v) * (fx - fw);
      double p = (x - v) * q - (x - w) * r;
      q = 2 * (q - r);
      if (q > 0) p = -p;
      else q = -q;
      const double e_old = e;
      e = d;
      // The parabola's step is used only if it is under half the step before last and lands inside
      // the bracket.
      if (!(std::fabs(p) >= std::fabs(q * e_old / 2) || p <= q * (lo - x) || p >= q * (hi - x))) {
        d = p / q;
        const double u = x + d;
        if (u - lo < 2 * t || hi - u < 2 * t) d = x < m ? t : -t;
        golden = false;
      }
    }
    if (golden) {
      // Golden section into the longer side: from x = 1 in 0 to 1, d = -0.382 and the next point
      // is 0.618.
      e = (x >= m ? lo : hi) - x;
      d = kGolden * e;
    }
    // Points closer than t to x would differ mostly by rounding, so the move is at least t.
    const double u = std::fabs(d) >= t ? x + d : x + (d > 0 ? t : -t);
    const double fu = f(u, context);
    if (Better(fu, fx)) {
      if (u >= x) lo = x;
      else hi = x;
      v = w;
      fv = fw;
      w = x;
      fw = fx;
      x = u;
      fx = fu;
    } else {
      // A worse or missing value at u makes u the new end of the bracket on its side.
      if (u < x) lo = u;
      else hi = u;
      if (Better(fu, fw)) {
        v = w;
        fv = fw;
        w = u;
        fw = fu;
      } else if (Better(fu, fv) || v == w) {
        v = u;
        fv = fu;
      }
    }
  }
  *step = x;
  return fx;
}

}  // namespace quob::estimation

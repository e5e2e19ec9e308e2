// The Nelder-Mead simplex with restarts ("jiggles") between rounds of moves.
#include <algorithm>
#include <cmath>

#include "estimation/optimise/derivative_free.h"
#include "runtime/application_hooks.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

bool Valid(double v) { return runtime::IsValidValue(v); }
// a is better than b; NA is worse than any number.
bool Lower(double a, double b) { return Valid(a) && (!Valid(b) || a < b); }

struct Ranks {
  std::int64_t best = 0, worst = 0, second = 0;
};

// Finds the best, the worst and the second-worst vertex. Values 3, 1, 7, 5 give best 1, worst 2
// and second 3; missing values rank as worst.
Ranks RankVertices(const SimplexState& s) {
  Ranks r;
  const std::int64_t m = s.n + 1;
  for (std::int64_t k = 1; k < m; ++k) {
    if (Lower(s.values[k], s.values[r.best])) r.best = k;
    if (Lower(s.values[r.worst], s.values[k]) || (!Valid(s.values[k]) && Valid(s.values[r.worst]))) r.worst = k;
  }
  // When all values tie or all are missing, both indices are still 0. They are forced apart
  // because a move overwrites the worst vertex and must not touch the best.
  if (r.worst == r.best && m > 1) r.worst = r.best == 0 ? 1 : 0;
  r.second = r.best;
  for (std::int64_t k = 0; k < m; ++k) {
    if (k == r.worst) continue;
    // The best vertex is only a placeholder here and gives way to the next candidate; with a
    // single parameter it remains the second worst.
    if (r.second == r.best || Lower(s.values[r.second], s.values[k]) ||
        (!Valid(s.values[k]) && Valid(s.values[r.second])))
      r.second = k;
  }
  return r;
}

double Evaluate(Optimizer& o, LineFunction f, const double* x, void* context) {
  ++o.function_calls;
  return f(x, context);
}

double Try(SimplexState& s, Optimizer& o, LineFunction f, void* context, std::int64_t worst, double factor) {
  // The trial is (1 - factor) times the centroid of the other vertices plus factor times the
  // worst. The running sum includes the worst vertex, hence factor - a. With the others at (0,0)
  // and (2,0) and the worst at (1,3), factor -1 gives (1,-3).
  const double a = (1 - factor) / static_cast<double>(s.n);
  double* w = s.Vertex(worst);
  for (std::int64_t i = 0; i < s.n; ++i) s.trial[i] = a * s.sum[i] + (factor - a) * w[i];
  const double value = Evaluate(o, f, s.trial.data(), context);
  // A worst vertex without a value is replaced by any trial, even one that has no value either.
  if (!Valid(s.values[worst]) || Lower(value, s.values[worst])) {
    for (std::int64_t i = 0; i < s.n; ++i) {
      // The sum is adjusted by the difference while the old coordinate is still there.
      s.sum[i] += s.trial[i] - w[i];
      w[i] = s.trial[i];
    }
    s.values[worst] = value;
  }
  return value;
}

void FormSum(SimplexState& s) {
  std::fill(s.sum.begin(), s.sum.end(), 0.0);
  for (std::int64_t k = 0; k <= s.n; ++k)
    for (std::int64_t i = 0; i < s.n; ++i) s.sum[i] += s.Vertex(k)[i];
}

double Criterion(const Optimizer& o, const SimplexState& s, const Ranks& r) {
  if (o.settings.criterion_kind == 1) {
    const double b = s.values[r.best];
    return b == 0 ? 0.0 : std::fabs((s.values[r.worst] - b) / b);
  }
  double c = 0;
  const double* best = s.vertices.data() + r.best * s.n;
  const double* worst = s.vertices.data() + r.worst * s.n;
  for (std::int64_t i = 0; i < s.n; ++i) {
    const double dx = worst[i] - best[i];
    // The distance is absolute below 1 and relative from there on: best 0.5 and worst 0.6 give
    // 0.1, best 4 and worst 5 give 0.25.
    c = std::max(c, std::fabs(best[i]) < 1 ? std::fabs(dx) : std::fabs(dx) / std::fabs(best[i]));
  }
  return c;
}

}  // namespace

void SimplexInit(SimplexState& s, std::int64_t n, const double* x) {
  s.n = n;
  s.vertices.assign(static_cast<std::size_t>((n + 1) * n), 0.0);
  s.trial.assign(static_cast<std::size_t>(n), 0.0);
  s.sum.assign(static_cast<std::size_t>(n), 0.0);
  s.values.assign(static_cast<std::size_t>(n + 1), 0.0);
  for (std::int64_t k = 0; k <= n; ++k) std::copy_n(x, n, s.Vertex(k));
  // Each further vertex differs from the start in one coordinate, and a zero gets 0.01 because
  // scaling would not move it. A start of (10, 0) gives (10, 0), (9, 0) and (10, 0.01).
  for (std::int64_t i = 0; i < n; ++i) s.Vertex(i + 1)[i] = x[i] == 0 ? 0.01 : 0.9 * x[i];
}

const double* SimplexRun(SimplexState& s, Optimizer& o, LineFunction f, void* context) {
  const std::int64_t n = s.n;
  // The search itself minimises; the sign affects only the printed values.
  const double sign = o.maximize ? -1.0 : 1.0;
  // With 100 iterations and 3 parameters this allows 600 moves. It is checked between rounds, so a
  // round in progress is finished first.
  const std::int64_t budget = std::max<std::int64_t>(2 * o.settings.iterations * n, 30);
  double old_value = 0;
  std::int64_t moves = 0;
  Ranks r;
  for (std::int64_t restart = 0;; ++restart) {
    runtime::PumpMessages(1);
    // The jiggle at the end of a round moves vertices without evaluating them, so their values are
    // renewed here.
    for (std::int64_t k = 0; k <= n; ++k) s.values[k] = Evaluate(o, f, s.Vertex(k), context);
    FormSum(s);
    if (restart == 0) old_value = s.values[0];
    // The first two rounds are half as long. The move loop includes its upper bound, so a jiggle
    // of 30 gives 16 moves in each of those and 31 later.
    const std::int64_t m = std::max<std::int64_t>(restart < 2 ? o.settings.jiggle / 2 : o.settings.jiggle, 0);
    for (std::int64_t move = 0; move <= m; ++move) {
      r = RankVertices(s);
      std::copy_n(s.Vertex(r.best), n, o.x());
      for (std::int64_t i = 0; i < n; ++i) o.dx()[i] = s.Vertex(r.worst)[i] - s.Vertex(r.best)[i];
      const double best_value = s.values[r.best];
      if (!Valid(old_value) || Lower(best_value, old_value)) {
        if (o.trace) {
          runtime::FormatOutput("\nSimplex Optimization, Trial %ld. Function Calls: %ld\n", static_cast<long>(moves),
                                static_cast<long>(o.function_calls));
          runtime::FormatOutput("Old Function = %lf%32tNew Function = %lf\n", sign * old_value, sign * best_value);
          Optimizer::PrintCoefficients(o);
        }
        old_value = best_value;
      }
      o.iteration = ++moves;
      // No test on the first move, so a restarted simplex has to make a move before it can count
      // as converged.
      if (move > 0 && Valid(best_value) && Valid(s.values[r.worst])) {
        runtime::PumpMessages(0);
        o.final_criterion = Criterion(o, s, r);
        if (o.final_criterion <= o.settings.criterion) {
          o.status = 1;
          return o.x();
        }
      }
      const double reflected = Try(s, o, f, context, r.worst, -1.0);
      if (!Valid(best_value) || Lower(reflected, best_value)) {
        // If the reflection was accepted, the worst slot now holds the reflected point, and factor
        // 2 goes twice as far from the centroid. Try keeps the longer step only if it is better
        // still.
        Try(s, o, f, context, r.worst, 2.0);
      } else if (Valid(reflected) && (!Valid(s.values[r.second]) || reflected < s.values[r.second])) {
        continue;
      } else {
        // Read after the reflection, so this is the reflected value if that point replaced the
        // worst.
        const double remembered = s.values[r.worst];
        const double contracted = Try(s, o, f, context, r.worst, 0.5);
        if (!Valid(contracted) || (Valid(remembered) && contracted > remembered)) {
          const double* b = s.Vertex(r.best);
          for (std::int64_t k = 0; k <= n; ++k) {
            if (k == r.best) continue;
            double* v = s.Vertex(k);
            // When contraction fails too, the other vertices move halfway to the best one, whose
            // value stays valid.
            for (std::int64_t i = 0; i < n; ++i) v[i] = (v[i] + b[i]) / 2;
            s.values[k] = Evaluate(o, f, v, context);
          }
          FormSum(s);
        }
      }
    }
    r = RankVertices(s);
    // No vertex of the whole round has a value: neither the moves nor a jiggle about the
    // best vertex can find one, so the search ends unconverged.
    if (!Valid(s.values[r.best])) break;
    const double* b = s.Vertex(r.best);
    std::int64_t k = 0;
    for (std::int64_t v = 0; v <= n && k < n; ++v) {
      if (v == r.best) continue;
      double* vertex = s.Vertex(v);
      // Mirrors one coordinate of each other vertex about the best, a different coordinate for
      // each: best 3 and vertex 5 give 1.
      vertex[k] = 2 * b[k] - vertex[k];
      ++k;
    }
    // Stopping here leaves the status unset, unlike the converged return above.
    if (moves >= budget) break;
  }
  // The jiggle moved every vertex but the best one, whose value is still current.
  std::copy_n(s.Vertex(r.best), n, o.x());
  return o.x();
}

}  // namespace quob::estimation

// Differential evolution ("Genetic") and genetic annealing over a population of points.
#include <algorithm>
#include <cmath>

#include "estimation/optimise/derivative_free.h"
#include "interpreter/reader/debug_switches.h"
#include "numerics/random_generator.h"
#include "runtime/application_hooks.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

// Evolves a population of points by adding differences between members to build trial points, and
// keeps the best point seen. Both runs fill the population, then repeat Generation and stop when
// Spread shows the members have gathered round the best. GeneticRun works at temperature zero,
// while GeneticAnnealingRun accepts some worse trials, cools after each block of generations and
// tunes the mutation scale and crossover. GeneticInit must come first, since it sets the sizes
// that InitialPopulation allocates from.
constexpr int kDrawLimit = 25;

bool Valid(double v) { return runtime::IsValidValue(v); }
// Orders values with NA as the worst: a valid value beats NA, while NA beats nothing and ties are
// not lower.
bool Lower(double a, double b) { return Valid(a) && (!Valid(b) || a < b); }

double Evaluate(Optimizer& o, LineFunction f, const double* x, void* context) {
  ++o.function_calls;
  return f(x, context);
}

std::int64_t Draw(std::int64_t count) {
  const auto k = static_cast<std::int64_t>(numerics::UniformRandom() * static_cast<double>(count));
  return std::clamp<std::int64_t>(k, 0, count - 1);
}

void InitialPopulation(GeneticState& s, Optimizer& o, const double* x, LineFunction f, void* context) {
  const std::int64_t n = s.n, p = s.population;
  s.members.assign(static_cast<std::size_t>(p * n), 0.0);
  s.next.assign(s.members.size(), 0.0);
  s.values.assign(static_cast<std::size_t>(p), 0.0);
  s.next_values.assign(s.values.size(), 0.0);
  s.trial.assign(static_cast<std::size_t>(n), 0.0);
  s.best.assign(static_cast<std::size_t>(n), 0.0);
  std::copy_n(x, n, s.Member(0));
  s.values[0] = Evaluate(o, f, x, context);
  std::int64_t best = 0;
  double a = 2;
  for (std::int64_t i = 1; i < p; ++i) {
    double* m = s.Member(i);
    // Each failed draw narrows the range by a quarter, from a = 2 to 1.5, and the narrower width
    // carries over to later members. After 25 failures the member stays in the population with NA,
    // and the first valid trial replaces it.
    for (int draw = 0; draw < kDrawLimit; ++draw) {
      for (std::int64_t k = 0; k < n; ++k) {
        // With a = 2, x = 3 gives the range -3 to 9, and x = 0 gives -2 to 2, since a relative
        // range would collapse at zero.
        const double lo = x[k] == 0 ? -a : (1 - a) * x[k];
        const double hi = x[k] == 0 ? a : (1 + a) * x[k];
        m[k] = lo + (hi - lo) * numerics::UniformRandom();
      }
      s.values[i] = Evaluate(o, f, m, context);
      if (Valid(s.values[i])) break;
      a *= 0.75;
    }
    if (Lower(s.values[i], s.values[best])) {
      best = i;
      a *= 2;
    }
  }
  std::copy_n(s.Member(best), n, s.best.data());
  s.best_copy = s.best;
  s.best_value = s.values[best];
  std::copy_n(s.best.data(), n, o.x());
}

void Generation(GeneticState& s, Optimizer& o, LineFunction f, void* context) {
  runtime::PumpMessages(1);
  const std::int64_t n = s.n, p = s.population;
  s.accepted = s.trials = s.improving = 0;
  for (std::int64_t i = 0; i < p; ++i) {
    std::int64_t r1, r2, r3;
    // Three distinct members other than i need a population of at least 4; the floor of 20 in
    // GeneticInit ensures these loops can end.
    do r1 = Draw(p); while (r1 == i);
    do r2 = Draw(p); while (r2 == i || r2 == r1);
    do r3 = Draw(p); while (r3 == i || r3 == r1 || r3 == r2);
    const double* a = s.Member(r1);
    const double* b = s.Member(r2);
    const double* c = s.Member(r3);
    const double* best = s.best_copy.data();
    std::copy_n(s.Member(i), n, s.trial.data());
    const std::int64_t start = Draw(n);
    for (std::int64_t j = 0; j < n; ++j) {
      const std::int64_t m = (start + j) % n;
      // The coordinate at j = 0 mutates without a draw, so a trial takes at least one mutation
      // even when crossover is 0.
      if (j > 0 && !(numerics::UniformRandom() < s.crossover)) continue;
      double& t = s.trial[m];
      switch (s.strategy) {
        case 1: t = a[m] + s.scale * (b[m] - c[m]); break;
        case 3: t = best[m] + s.scale * (a[m] - b[m]); break;
        case 4: t = c[m] + s.scale * (a[m] - b[m]); break;
        default: t = t + s.scale * (best[m] - t + a[m] - b[m]); break;
      }
    }
    const double value = Evaluate(o, f, s.trial.data(), context);
    ++s.trials;
    const double own = s.values[i];
    bool accept = false;
    if (Valid(value)) {
      if (Lower(value, own)) {
        accept = true;
        ++s.improving;
      } else if (s.annealing_accept) {
        const double u = numerics::UniformRandom();
        // For a trial worse by 1 at temperature 2 the chance is exp(-0.5), about 0.61. At
        // temperature 0 a worse trial gives exp(-inf) = 0 and is refused, while a tie gives 0/0,
        // and the negated comparison with NaN accepts it.
        accept = !(u >= std::exp((own - value) / s.temperature));
      }
    }
    if (interp::GetDebugSwitches().activity_trace)
      runtime::FormatOutput("Element %ld at temperature %lf, %lf vs %lf\n", static_cast<long>(i), s.temperature, own,
                            value);
    // Results go to a second buffer, so later trials in this generation still draw on the old
    // members; the swap at the end makes them current.
    double* next = s.next.data() + i * n;
    if (accept) {
      ++s.accepted;
      std::copy_n(s.trial.data(), n, next);
      s.next_values[i] = value;
      if (Lower(value, s.best_value)) {
        s.best = s.trial;
        s.best_value = value;
      }
    } else {
      std::copy_n(s.Member(i), n, next);
      s.next_values[i] = own;
    }
  }
  s.best_copy = s.best;
  s.members.swap(s.next);
  s.values.swap(s.next_values);
}

// Largest coordinate distance from the best point, relative where the best is at least 1 in size:
// 12 against 10 gives 0.2, and 0.7 against 0.5 also gives 0.2.
double Spread(GeneticState& s) {
  double c = 0;
  for (std::int64_t i = 0; i < s.population; ++i) {
    const double* m = s.Member(i);
    for (std::int64_t k = 0; k < s.n; ++k) {
      const double b = s.best[k], d = std::fabs(m[k] - b);
      c = std::max(c, std::fabs(b) < 1 ? d : d / std::fabs(b));
    }
  }
  return c;
}

}  // namespace

double DefaultTemperature(int kind, std::int64_t n, double value) {
  if (kind == 1) return 0.2 * value;
  if (kind == 3) return std::min(0.1 * value, 0.05);
  return std::max(std::sqrt(static_cast<double>(n)), 5.0);
}

void GeneticInit(GeneticState& s, std::int64_t n, const Optimizer& o, double start_temperature) {
  s.n = n;
  s.population = std::max<std::int64_t>(n * o.settings.population_factor, 20);
  s.scale = o.settings.scale_factor;
  s.crossover = o.settings.crossover;
  s.schedule = o.settings.annealing_schedule;
  s.strategy = o.settings.mutation_strategy;
  s.annealing_accept = true;
  s.temperature = start_temperature;
}

void GeneticRun(GeneticState& s, Optimizer& o, const double* x, LineFunction f, void* context) {
  s.temperature = 0;
  InitialPopulation(s, o, x, f, context);
  for (std::int64_t i = 1; i <= o.settings.iterations; ++i) {
    const double before = s.best_value;
    Generation(s, o, f, context);
    if (Lower(s.best_value, before)) {
      std::copy_n(s.best.data(), s.n, o.x());
      if (o.trace) {
        // The search minimises, so a maximised function is held negated and its sign is turned
        // back for printing.
        const double sign = o.maximize ? -1.0 : 1.0;
        runtime::FormatOutput("\nGenetic Optimization, Generation %ld. Function Calls: %ld\n", static_cast<long>(i),
                              static_cast<long>(o.function_calls));
        runtime::FormatOutput("Old Function = %lf%32tNew Function = %lf\n", sign * before, sign * s.best_value);
        Optimizer::PrintCoefficients(o);
      }
    }
    const double spread = Spread(s);
    o.iteration = i;
    o.final_criterion = spread;
    if (spread <= o.settings.criterion) {
      o.status = 1;
      break;
    }
  }
  std::copy_n(s.best.data(), s.n, o.x());
}

void GeneticAnnealingRun(GeneticState& s, Optimizer& o, const double* x, LineFunction f, int kind, void* context) {
  const std::int64_t inner =
      std::max<std::int64_t>(static_cast<std::int64_t>(static_cast<double>(s.n) * o.settings.annealing_outer), 25);
  InitialPopulation(s, o, x, f, context);
  // Waits for InitialPopulation because the default may depend on the best starting value.
  if (!Valid(s.temperature) || s.temperature <= 0) s.temperature = DefaultTemperature(kind, s.n, s.best_value);
  s.scale = 0.25;
  s.crossover = 0.5;
  for (std::int64_t i = 1; i <= o.settings.iterations; ++i) {
    s.strategy = 2;
    bool improved = false;
    for (std::int64_t k = 0; k < inner; ++k) {
      const double before = s.best_value;
      Generation(s, o, f, context);
      if (Lower(s.best_value, before)) {
        improved = true;
        std::copy_n(s.best.data(), s.n, o.x());
        if (o.trace) {
          runtime::FormatOutput("\nGenetic Annealing Optimization, Temperature %lf. Function Calls: %ld\n",
                                s.temperature, static_cast<long>(o.function_calls));
          runtime::FormatOutput("Crossover probability %lf, Shrinkage Factor %lf\n", s.crossover, s.scale);
          const double sign = o.maximize ? -1.0 : 1.0;
          runtime::FormatOutput("Old Function = %lf%32tNew Function = %lf\n", sign * before, sign * s.best_value);
          Optimizer::PrintCoefficients(o);
        }
      } else if (s.trials > 0) {
        const double a = static_cast<double>(s.accepted) / static_cast<double>(s.trials);
        const double e = static_cast<double>(s.improving) / static_cast<double>(s.trials);
        // An acceptance share of 0.8 multiplies the scale by 1.25 and a share of 0.2 divides it by
        // 1.25; between 0.4 and 0.6 it stays.
        if (a > 0.6) s.scale *= 1 + 1.25 * (a - 0.6);
        else if (a < 0.4) s.scale /= 1 + 1.25 * (0.4 - a);
        // With no improving trial e is 0 and crossover becomes the new draw; at e = 0.2 it moves
        // about 37% of the way.
        s.crossover += (numerics::UniformRandom() - s.crossover) * std::exp(-5 * e);
      }
    }
    const double spread = Spread(s);
    o.iteration = i;
    o.final_criterion = spread;
    if (spread <= o.settings.criterion) {
      o.status = 1;
      break;
    }
    // After a temperature without improvement a scale above 4 is inverted, so 8 becomes 0.125, and
    // a smaller one is set to 0.25.
    if (!improved) s.scale = std::min(1 / s.scale, 0.25);
    s.temperature *= s.schedule;
  }
  std::copy_n(s.best.data(), s.n, o.x());
}

}  // namespace quob::estimation

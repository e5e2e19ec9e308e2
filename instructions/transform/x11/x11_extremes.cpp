// Sigma limits over moving five-year spans, replacement by neighbouring full-weight ratios.
#include "instructions/transform/x11/x11_extremes.h"

#include <algorithm>
#include <cmath>

#include "runtime/missing_value.h"

namespace quob::transform::x11 {
namespace {

// One span of one pass: sigma over [s0, s1], weights for [w0, w1], all clipped to [a, b].
void WeighSpan(const Run& run, const std::vector<double>& irregular, std::vector<double>& weights, int pass,
               std::int64_t a, std::int64_t b, std::int64_t s0, std::int64_t s1, std::int64_t w0, std::int64_t w1) {
  const double c = run.Neutral();
  // Callers pass whole-year bounds that can run past the data, so all four limits are clipped
  // before any indexing.
  s0 = std::max(s0, a), s1 = std::min(s1, b), w0 = std::max(w0, a), w1 = std::min(w1, b);
  double squares = 0.0, n = 0.0;
  for (std::int64_t k = s0; k <= s1; ++k) {
    const auto i = static_cast<std::size_t>(k);
    // Values zeroed in pass 1 are left out here, so one extreme value cannot inflate the sigma
    // that judges its neighbours in pass 2.
    if (pass == 2 && weights[i] == 0.0) continue;
    squares += (irregular[i] - c) * (irregular[i] - c), n += 1.0;
  }
  // This is the root mean square distance from the neutral value, not from the span's own mean.
  // When every deviation is zero, f becomes 0/0 and fails each comparison below, so the weights
  // stay as they were.
  const double sigma = std::sqrt(squares / n);
  for (std::int64_t k = w0; k <= w1; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const double f = std::fabs(irregular[i] - c) / sigma;
    if (pass == 1) {
      if (f > run.upper) weights[i] = 0.0;
    } else if (f > run.upper) {
      // The marker is -1 rather than 0 because later spans of pass 2 overlap this one and skip
      // zero weights. The value must still count in their sigma, and IrregularWeights turns the
      // marker into 0 at the end.
      if (weights[i] > 0.0) weights[i] = -1.0;
    } else if (f >= run.lower && run.upper > run.lower) {
      // The weight falls linearly from 1 at the lower limit to 0 at the upper one. With limits 1.5
      // and 2.5, f = 2.0 gives 0.5.
      weights[i] = (run.upper - f) / (run.upper - run.lower);
    }
  }
}

}  // namespace

void IrregularWeights(const Run& run, const std::vector<double>& irregular, std::vector<double>& weights,
                      std::int64_t a, std::int64_t b) {
  for (std::int64_t k = a; k <= b; ++k) weights[static_cast<std::size_t>(k)] = 1.0;
  if (!run.graduate || b < a) return;
  const std::int64_t s = run.s;
  // Spans step by calendar year. With s = 12, a = 1 and b = 84, both on year boundaries, y0 = 1
  // and h = l = 25. The spans starting at 1, 13 and 25 then set the weights of 1-36, 37-48 and
  // 49-84.
  const std::int64_t y0 = a - run.Period(a);
  const std::int64_t last_year = b - run.Period(b);
  const std::int64_t h = last_year - 4 * s;
  // If b falls inside a year, the last sigma span starts one year earlier, so it holds five full
  // years plus the partial one.
  const std::int64_t l = run.Period(b) == s - 1 ? b - 5 * s + 1 : last_year - 5 * s;
  for (int pass = 1; pass <= 2; ++pass) {
    // The data touch at most five calendar years, so a single span serves every value.
    if (y0 >= h) {
      WeighSpan(run, irregular, weights, pass, a, b, a, b, a, b);
      continue;
    }
    for (std::int64_t o = y0; o <= h; o += s) {
      if (o == y0) {
        const std::int64_t s1 = run.Period(a) != 0 ? y0 + 6 * s - 1 : a + 5 * s - 1;
        WeighSpan(run, irregular, weights, pass, a, b, a, s1, a, y0 + 3 * s - 1);
      } else if (o < h) {
        WeighSpan(run, irregular, weights, pass, a, b, o, o + 5 * s - 1, o + 2 * s, o + 3 * s - 1);
      } else {
        WeighSpan(run, irregular, weights, pass, a, b, l, b, h + 2 * s, b);
      }
    }
  }
  for (std::int64_t k = a; k <= b; ++k) weights[static_cast<std::size_t>(k)] = std::max(weights[static_cast<std::size_t>(k)], 0.0);
}

void ReplaceExtremeRatios(Run& run, SeasonalChoice choice, std::int64_t a, std::int64_t b) {
  if (b < a) return;
  const auto n = static_cast<std::size_t>(run.top + 1);
  std::vector<double> factors(n, runtime::MissingValue()), irregular(n, runtime::MissingValue()), w(n, 1.0), work;
  std::vector<double>& si = run.si;
  SeasonalFactors(si.data() + a, factors.data() + a, b - a + 1, run.s, choice, run.MultiplicativeType(), work);
  Combine(run, kOp1, irregular, si, factors, nullptr, a, b);
  IrregularWeights(run, irregular, w, a, b);
  for (std::int64_t k = a; k <= b; ++k) run.replacement[static_cast<std::size_t>(k)] = runtime::MissingValue();
  const std::int64_t s = run.s;
  for (std::int64_t i = 0; i < s && a + i <= b; ++i) {
    double sum = 0.0, count = 0.0;
    for (std::int64_t k = a + i; k <= b; k += s)
      if (runtime::IsValidValue(si[static_cast<std::size_t>(k)])) sum += si[static_cast<std::size_t>(k)], count += 1.0;
    const double mean = count > 0 ? sum / count : runtime::MissingValue();
    for (std::int64_t k = a + i; k <= b; k += s) {
      const double wk = w[static_cast<std::size_t>(k)];
      if (wk == 1.0) continue;
      double before[4], after[4];
      int nb = 0, na = 0;
      // Only entries of weight 1 are collected, and those are never overwritten, so replacements
      // made earlier in this loop cannot feed later ones.
      for (std::int64_t m = k - s; m >= a && nb < 4; m -= s)
        if (w[static_cast<std::size_t>(m)] == 1.0) before[nb++] = si[static_cast<std::size_t>(m)];
      for (std::int64_t m = k + s; m <= b && na < 4; m += s)
        if (w[static_cast<std::size_t>(m)] == 1.0) after[na++] = si[static_cast<std::size_t>(m)];
      // Two neighbours from each side are wanted, and a short side is made up from the other. With
      // nb = 1 and na = 4, one is taken before and three after. If four cannot be found, the class
      // mean stands.
      int take_b = std::min(nb, 2), take_a = std::min(na, 2);
      if (take_b < 2) take_a = std::min(na, 4 - take_b);
      if (take_a < 2) take_b = std::min(nb, 4 - take_a);
      double value = mean;
      if (take_a + take_b == 4) {
        double neighbours = 0.0;
        for (int j = 0; j < take_b; ++j) neighbours += before[j];
        for (int j = 0; j < take_a; ++j) neighbours += after[j];
        value = (wk * si[static_cast<std::size_t>(k)] + neighbours) / (wk + 4.0);
      }
      si[static_cast<std::size_t>(k)] = value;
      run.replacement[static_cast<std::size_t>(k)] = value;
    }
  }
}

double ModifiedValue(int mode, double x, double irregular, double weight, double seasonal, double trend) {
  if (mode == kMultiplicative) return (x / irregular) * (1.0 - weight) + weight * x;
  if (mode == kPseudoAdditive) return ((irregular - 1.0) * weight + seasonal) * trend;
  return (x - irregular) * (1.0 - weight) + weight * x;
}

// Repair runs in place from left to right, so a repaired value serves as a neighbour for the next.
// {4, -1, 0, 8} becomes {4, 6, 7, 8}.
void RepairTrend(std::vector<double>& trend, std::int64_t a, std::int64_t b) {
  for (std::int64_t k = a; k <= b; ++k) {
    double& v = trend[static_cast<std::size_t>(k)];
    if (v > 0.0) continue;
    if (b - a + 1 < 3) {
      v = 0.0;
      continue;
    }
    double before = 0.0, after = 0.0;
    bool found_before = false, found_after = false;
    for (std::int64_t d = 1; d <= b - a - 1 && !(found_before && found_after); ++d) {
      if (!found_before && k - d >= a && trend[static_cast<std::size_t>(k - d)] > 0.0)
        before = trend[static_cast<std::size_t>(k - d)], found_before = true;
      if (!found_after && k + d <= b && trend[static_cast<std::size_t>(k + d)] > 0.0)
        after = trend[static_cast<std::size_t>(k + d)], found_after = true;
    }
    v = found_before && found_after ? (before + after) / 2.0 : found_before ? before : found_after ? after : 0.0;
  }
}

}  // namespace quob::transform::x11

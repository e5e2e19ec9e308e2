// The response runs of an all-linear model: the solutions for every shock of the shock
// factor at once, each entry's values of all shocks side by side, from zero presample.
#include <algorithm>
#include <vector>

#include "instructions/timeseries/forecast/forecast_services.h"
#include "instructions/timeseries/forecast/forecast_work.h"
#include "language/series.h"

namespace quob::timeseries {
namespace {

// Values over [first, last] for S shocks: entry t's S values are contiguous.
struct ShockBlock {
  // Entry t begins at (t - first) * width: with first = 10 and width = 3, entry 12 starts at
  // element 6.
  std::vector<double> values;
  std::int64_t first = 0;
  std::int64_t width = 0;
  // Zeroing the whole range also supplies the zero presample that lagged reads fall on.
  void Assign(std::int64_t a, std::int64_t b, std::int64_t s) {
    first = a;
    width = s;
    values.assign(static_cast<std::size_t>((b - a + 1) * s), 0.0);
  }
  // The range is not checked, so t must lie within the bounds given to Assign.
  double* At(std::int64_t t) { return values.data() + (t - first) * width; }
};

// One term of the response solve: it reads block `source` (an equation's solution or its
// own shocks) at t − lag.
struct ResponseTerm {
  // Not owned: it points into vectors that are sized before the terms are collected and must not
  // be resized while the terms are in use.
  ShockBlock* source;
  std::int64_t lag;
  double coefficient;
};

// v += c·source over n values (the two never overlap).
inline void AddScaled(double* __restrict v, const double* __restrict source, double c, std::size_t n) {
  std::size_t s = 0;
  // Four values per pass, with the remainder done singly below: n = 10 takes two passes and two
  // single steps.
  for (; s + 4 <= n; s += 4) {
    v[s] += c * source[s];
    v[s + 1] += c * source[s + 1];
    v[s + 2] += c * source[s + 2];
    v[s + 3] += c * source[s + 3];
  }
  for (; s < n; ++s) v[s] += c * source[s];
}

bool IsMovingAverage(const language::EquationTerm& t) {
  return t.series != nullptr && t.series->Number() == language::kSeriesMovingAverage;
}

}  // namespace

// The result is indexed by shock, then equation, and covers w.first to w.last. It is empty without
// shocks or with an empty range.
std::vector<std::vector<EntryArray>> RunResponses(ForecastWork& w) {
  std::vector<std::vector<EntryArray>> responses;
  AnalyseModel(w, kResponse);
  const std::int64_t shocks = w.shock_columns, n = w.count;
  if (shocks <= 0 || w.last < w.first) return responses;
  std::vector<ShockBlock> solution(static_cast<std::size_t>(n)), own(static_cast<std::size_t>(n));
  std::vector<std::vector<ResponseTerm>> terms(static_cast<std::size_t>(n));
  for (std::int64_t j = 0; j < n; ++j) {
    const ForecastEquation& e = w.Eq(j);
    // The block must reach back as far as the longest lag at which an equation reads j, or At
    // would point before its start.
    solution[static_cast<std::size_t>(j)].Assign(w.first - e.max_lag_used, w.last, shocks);
    const bool shocked = j < w.behavioural && e.has_shocks;
    // Other equations leave their own block empty, which the solve below tests for.
    if (shocked || e.max_ma_lag > 0) {
      ShockBlock& b = own[static_cast<std::size_t>(j)];
      b.Assign(w.first - e.max_ma_lag, w.last, shocks);
      // The shock strikes in the first entry only; later entries stay zero. A moving average term
      // at lag 1 with coefficient 0.4 turns an impact of 2 into 0.8 one step later.
      if (shocked)
        for (std::int64_t s = 0; s < shocks; ++s) b.At(w.first)[s] = w.Factor(j, s);
    }
  }
  for (std::int64_t j = 0; j < n; ++j) {
    const ForecastEquation& e = w.Eq(j);
    for (std::size_t k = 0; k < e.terms.size(); ++k) {
      const std::int64_t x = e.endogenous[k], lag = e.terms[k].lag;
      if (IsMovingAverage(e.terms[k])) {
        if (e.max_ma_lag > 0) terms[static_cast<std::size_t>(j)].push_back({&own[static_cast<std::size_t>(j)], lag, e.coefficients[k]});
      } else if (x >= 0 && !(lag == 0 && x >= w.block_start)) {
        terms[static_cast<std::size_t>(j)].push_back({&solution[static_cast<std::size_t>(x)], lag, e.coefficients[k]});
      }
    }
  }
  const std::int64_t b = w.block_size;
  std::vector<double> rhs(static_cast<std::size_t>(std::max<std::int64_t>(b, 0) * shocks));
  const auto width = static_cast<std::size_t>(shocks);
  // Entries must be solved in time order, since lags read earlier solutions. Within an entry,
  // equations before the block are solved in index order, so a current value they read must come
  // from a lower index.
  for (std::int64_t t = w.first; t <= w.last; ++t) {
    for (std::int64_t j = 0; j < n; ++j) {
      // Equations before the block write their solution directly. Those in the block only collect
      // a right-hand side, as their values depend on one another.
      double* v = j < w.block_start ? solution[static_cast<std::size_t>(j)].At(t)
                                    : rhs.data() + (j - w.block_start) * shocks;
      ShockBlock& shock = own[static_cast<std::size_t>(j)];
      if (!shock.values.empty()) std::copy(shock.At(t), shock.At(t) + width, v);
      else std::fill(v, v + width, 0.0);
      for (const ResponseTerm& term : terms[static_cast<std::size_t>(j)])
        AddScaled(v, term.source->At(t - term.lag), term.coefficient, width);
    }
    // Multiplies the row-major inverse by the right-hand sides, for all shocks together. Inverse
    // rows (1, 0.5) and (0, 1) with right-hand sides 2 and 4 give 4 and 4.
    for (std::int64_t r = 0; r < b; ++r) {
      double* v = solution[static_cast<std::size_t>(w.block_start + r)].At(t);
      std::fill(v, v + width, 0.0);
      for (std::int64_t c = 0; c < b; ++c)
        AddScaled(v, rhs.data() + c * shocks, w.block_inverse[static_cast<std::size_t>(r * b + c)], width);
    }
  }
  // Accumulation waits until the solve is done, because the lagged terms need the unaccumulated
  // values. Going forward in t makes it a running sum: 1, 0.5, 0.25 becomes 1, 1.5, 1.75.
  for (const std::int64_t j : w.accumulate) {
    ShockBlock& sol = solution[static_cast<std::size_t>(j)];
    for (std::int64_t t = w.first + 1; t <= w.last; ++t) {
      double* now = sol.At(t);
      const double* before = sol.At(t - 1);
      for (std::size_t s = 0; s < width; ++s) now[s] += before[s];
    }
  }
  responses.assign(static_cast<std::size_t>(shocks), std::vector<EntryArray>(static_cast<std::size_t>(n)));
  for (std::int64_t s = 0; s < shocks; ++s)
    for (std::int64_t j = 0; j < n; ++j) {
      EntryArray& r = responses[static_cast<std::size_t>(s)][static_cast<std::size_t>(j)];
      r.Assign(w.first, w.last, 0.0);
      // Picks shock s out of each entry's side-by-side values; the presample is not copied.
      for (std::int64_t t = w.first; t <= w.last; ++t) r[t] = solution[static_cast<std::size_t>(j)].At(t)[s];
    }
  return responses;
}

}  // namespace quob::timeseries

// LINREG of y on a constant and 10 regressors over 1,000,000 entries held in memory;
// linreg_bench.py runs it beside the same regression in gretl, R and statsmodels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "instructions/regression/linear/linreg_instruction.h"
#include "interpreter/builtins/builtin_dispatch.h"
#include "interpreter/expression/expression_typing.h"
#include "language/equation.h"
#include "language/language_hooks.h"
#include "language/language_reset.h"
#include "language/predefined_types.h"
#include "language/series.h"
#include "language/symbol_table.h"
#include "runtime/memory/memory_manager.h"

namespace {

using namespace quob;
constexpr std::int64_t kEntries = 1000000;
constexpr int kRegressors = 10;

// The order matters: the hook is set after the hooks are reset, which would drop it, and before
// the language state is rebuilt, so that it is in place by then.
void FreshState() {
  language::ResetLanguageHooks();
  language::GetLanguageHooks().declare_builtins = &interp::DeclareBuiltinSymbols;
  language::ResetLanguageState();
  interp::InstallBuiltinBodies();
}

// Opens entries 1 to kEntries for writing, which has to come before At is used on the series. The
// cast relies on the name being declared with a series type.
language::SERIES* NewSeries(const std::string& name) {
  auto* s = static_cast<language::SERIES*>(language::DeclareGlobalVariable(name.c_str(), language::kTypeSeriesReal));
  language::SERIES::BeginWrite(s, {1, kEntries});
  return s;
}

// Gives a reference into the series' own storage; t counts from 1.
double& At(language::SERIES* s, std::int64_t t) { return *static_cast<double*>(language::SERIES::EntryAddress(s, t)); }

// Y = 1 + sum of k·0.1·Xk + noise, every series standard normal.
regression::LinregRequest MakeRegression() {
  // The fixed seed gives the same data on each call.
  std::mt19937_64 rng(20261219);
  std::normal_distribution<double> normal;
  regression::LinregRequest q;
  q.dependent = NewSeries("Y");
  q.regressors.push_back({language::GetConstantSeries(), 0});
  // Y must hold its constant and noise before the loop below, which adds the regressors' terms to
  // it in place.
  for (std::int64_t t = 1; t <= kEntries; ++t) At(q.dependent, t) = 1.0 + normal(rng);
  for (int k = 1; k <= kRegressors; ++k) {
    language::SERIES* x = NewSeries("X" + std::to_string(k));
    for (std::int64_t t = 1; t <= kEntries; ++t) {
      At(x, t) = normal(rng);
      // X3, for example, enters with the coefficient 0.1 x 3 = 0.3, and X10 with 1.0.
      At(q.dependent, t) += 0.1 * k * At(x, t);
    }
    q.regressors.push_back({x, 0});
  }
  q.print = false;
  return q;
}

void BM_LinregInMemory(benchmark::State& state) {
  FreshState();
  const regression::LinregRequest q = MakeRegression();
  for (auto _ : state) {
    // Each estimate gets its own temporary level, so its temporary memory does not pile up over
    // the iterations. The result is read before that level is popped.
    runtime::PushTemp();
    regression::LinregResult r = regression::EstimateLinreg(q);
    benchmark::DoNotOptimize(r.record.coefficients[1]);
    runtime::MemPopTemp();
  }
  // Counts entries, not regressions, so the reported rate is entries per second.
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_LinregInMemory)->Unit(benchmark::kMillisecond);

}  // namespace

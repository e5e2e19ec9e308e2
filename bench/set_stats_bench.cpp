// SET recursions and formulas over 1,000,000 entries and STATS(FRACTILES) over 1,000,000
// values; set_stats_bench.py runs the same work in numpy and R beside it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "instructions/transform/compiled_formula.h"
#include "instructions/transform/default_range.h"
#include "instructions/transform/series/set_instructions.h"
#include "instructions/transform/series/stats_instruction.h"
#include "interpreter/builtins/builtin_dispatch.h"
#include "interpreter/expression/expr_code.h"
#include "interpreter/expression/expression_compiler.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/expression/expression_typing.h"
#include "language/language_hooks.h"
#include "language/language_reset.h"
#include "language/predefined_types.h"
#include "language/series.h"
#include "language/symbol_table.h"
#include "language/type_table.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/text/text_source.h"

namespace {

using namespace quob;
constexpr std::int64_t kEntries = 1000000;

// Each benchmark function starts here, outside its timed loop, so every call declares its own
// series from a reset state. The declare_builtins hook goes in after the hooks are reset and
// before the language state is.
void FreshState() {
  language::ResetLanguageHooks();
  language::GetLanguageHooks().declare_builtins = &interp::DeclareBuiltinSymbols;
  language::ResetLanguageState();
  interp::ResetExpressionCompiler();
  interp::InstallBuiltinBodies();
}

// Entries are numbered from 1, so the loop includes kEntries itself. A given seed repeats the same
// draws on every call.
language::SERIES* Series(const char* name, std::uint32_t seed) {
  auto* s = static_cast<language::SERIES*>(language::DeclareGlobalVariable(name, language::kTypeSeriesReal));
  std::mt19937 rng(seed);
  std::normal_distribution<double> normal;
  language::SERIES::BeginWrite(s, {1, kEntries});
  for (std::int64_t i = 1; i <= kEntries; ++i) *static_cast<double*>(language::SERIES::EntryAddress(s, i)) = normal(rng);
  return s;
}

// The code of a formula as an option's formula value hands it over.
std::vector<std::int64_t> Compile(const char* text) {
  // Compiling and evaluating here does not compute the formula: EvalExpr leaves in the result slot
  // the address of the formula's own code.
  runtime::StringSource source(text);
  const std::int64_t descriptor = language::GetTypeTable().Intern(language::kCatDescriptor, 4, language::kTypeReal);
  interp::GlobalExpressionCompiler().Compile(descriptor, 3, &source);
  std::int64_t type = 0;
  interp::EvalExpr(&type, interp::SharedCodeBuffer().Data());
  const auto* code = static_cast<const std::int64_t*>(interp::ResultSlot()->address);
  // The block holds its length in one of its words, counted in 64-bit words from the start of the
  // block. The copy lets the caller keep the code after the slot is reused.
  return std::vector<std::int64_t>(code, code + code[interp::kCodeWordLength]);
}

void RunSet(benchmark::State& state, const char* text) {
  FreshState();
  runtime::PushTemp();
  // The seed is the name's second character: "X" has only its terminating zero there and gets 0,
  // "X2" gets the code of '2', 50 in ASCII, so the five series differ.
  for (const char* name : {"X", "X2", "X3", "X4", "X5"}) Series(name, static_cast<std::uint32_t>(name[1]));
  language::SERIES* y = Series("Y", 7);
  std::vector<std::int64_t> code = Compile(text);
  const transform::CompiledFormula formula(code.data());
  for (auto _ : state) transform::SetSeries(y, 1, kEntries, &formula, {});
  // Counts entries, not passes, so the reported rate is entries per second.
  state.SetItemsProcessed(state.iterations() * kEntries);
  runtime::MemPopTemp();
}

// Each entry needs the one before it: a previous Y of 2 and an X of 1 give 0.5*2+1 = 2.
void BM_SetRecursion(benchmark::State& state) { RunSet(state, "0.5*Y{1}+X"); }
BENCHMARK(BM_SetRecursion)->Unit(benchmark::kMillisecond);

void BM_SetTenTerms(benchmark::State& state) {
  // Y is not on the right-hand side, so no entry depends on another result; the lags reach back
  // two entries.
  RunSet(state, "X+0.5*X2-X3*X4+X5/2.0+X{1}-X2{1}+0.25*X3{2}+X4*X5-X{2}+1.0");
}
BENCHMARK(BM_SetTenTerms)->Unit(benchmark::kMillisecond);

void BM_StatsFractiles(benchmark::State& state) {
  FreshState();
  language::SERIES* x = Series("X", 11);
  transform::StatsOptions options;
  options.fractiles = true;
  for (auto _ : state) {
    // Pushed and popped within each pass so that temporaries do not pile up over the iterations;
    // the fractile is read before the pop.
    runtime::PushTemp();
    benchmark::DoNotOptimize(transform::ComputeStats(x, 1, kEntries, options).fractiles[10]);
    runtime::MemPopTemp();
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_StatsFractiles)->Unit(benchmark::kMillisecond);

}  // namespace

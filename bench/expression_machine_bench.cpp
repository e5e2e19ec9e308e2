// One evaluation of compiled expressions through the machine's real bodies (compiled from
// text as COMPUTE and SET compile them): a 10-term REAL formula over scalar variables,
// "X + SQRT(I)" with an INTEGER I, and "%RAN(1.0)". Besides the time per evaluation each
// reports the heap allocations and the temporary-memory requests per evaluation.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "interpreter/builtins/builtin_dispatch.h"
#include "interpreter/expression/expr_code.h"
#include "interpreter/expression/expression_compiler.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/expression/expression_typing.h"
#include "language/language_hooks.h"
#include "language/language_reset.h"
#include "language/predefined_types.h"
#include "language/symbol_table.h"
#include "language/type_table.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/text/text_source.h"
#include "runtime/thread_manager.h"

namespace {

// The counter is atomic because malloc may be called from several threads. Its constant initial
// value means that it is ready before any constructor of a global object allocates.
std::atomic<std::int64_t> heap_allocations{0};

}  // namespace

// Every heap allocation of the process is counted.
extern "C" void* __libc_malloc(std::size_t n);
// A malloc defined in the program takes the place of the C library's, and the default operator new
// reaches it as well. Nothing in this body may allocate, or it would call itself without end;
// hence the direct call of __libc_malloc.
extern "C" void* malloc(std::size_t n) {
  heap_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(n);
}

namespace {

using namespace quob;

// The order matters: the hook is set after the reset that would clear it and before the language
// state is rebuilt, so that the built-in symbols can be declared then.
void FreshState() {
  language::ResetLanguageHooks();
  language::GetLanguageHooks().declare_builtins = &interp::DeclareBuiltinSymbols;
  language::ResetLanguageState();
  interp::ResetExpressionCompiler();
  interp::InstallBuiltinBodies();
}

// A type other than REAL is stored as a 64-bit integer, so this serves REAL and INTEGER variables
// only.
void Scalar(const char* name, std::int64_t type, double value) {
  void* place = language::DeclareGlobalVariable(name, type);
  if (type == language::kTypeReal) *static_cast<double*>(place) = value;
  else *static_cast<std::int64_t*>(place) = static_cast<std::int64_t>(value);
}

// The code of a REAL formula, as SET receives it.
std::vector<std::int64_t> Compile(const char* text) {
  runtime::StringSource source(text);
  const std::int64_t descriptor = language::GetTypeTable().Intern(language::kCatDescriptor, 4, language::kTypeReal);
  interp::GlobalExpressionCompiler().Compile(descriptor, 3, &source);
  std::int64_t type = 0;
  // The compiled expression is a descriptor, and evaluating it leaves the address of the formula's
  // own code in the result slot. That code gives its length in words, and it is copied whole
  // because the buffer and the slot are shared with later evaluations.
  interp::EvalExpr(&type, interp::SharedCodeBuffer().Data());
  const auto* code = static_cast<const std::int64_t*>(interp::ResultSlot()->address);
  return std::vector<std::int64_t>(code, code + code[interp::kCodeWordLength]);
}

// The count belongs to the current temporary level, so two readings can be subtracted only if both
// are taken at the same level. Evaluate takes them between its PushTemp and MemPopTemp.
std::int64_t TempRequests() {
  const runtime::EMemoryManager* m = runtime::EThreadManager::GetMemoryManager();
  return static_cast<std::int64_t>(m->Level(m->CurrentLevel()).requests);
}

void Evaluate(benchmark::State& state, const char* text) {
  FreshState();
  runtime::PushTemp();
  const char* names[] = {"X1", "X2", "X3", "X4", "X5", "X6", "X7", "X8", "X9", "X10", "X"};
  // X1 is 0.5, X2 is 1.5 and so on to X10 = 9.5 and X = 10.5. The bound 11 must follow the length
  // of names.
  for (int k = 0; k < 11; ++k) Scalar(names[k], language::kTypeReal, 0.5 + k);
  Scalar("I", language::kTypeInteger, 7);
  std::vector<std::int64_t> code = Compile(text);
  code[interp::kCodeWordMode] = interp::kModeOrdinary;
  std::int64_t type = 0;
  interp::EvalExpr(&type, code.data());  // warm
  // The starting counts are read after one evaluation, so what is allocated on first use is not
  // charged to the loop.
  const std::int64_t heap_before = heap_allocations.load(), temp_before = TempRequests();
  for (auto _ : state) {
    interp::EvalExpr(&type, code.data());
    benchmark::DoNotOptimize(interp::ResultSlot()->real);
  }
  // The counters are averages per evaluation: 3,000 requests in 1,000 iterations show as 3.
  const auto n = static_cast<double>(state.iterations());
  state.counters["heap/eval"] = static_cast<double>(heap_allocations.load() - heap_before) / n;
  state.counters["temp/eval"] = static_cast<double>(TempRequests() - temp_before) / n;
  state.SetItemsProcessed(state.iterations());
  runtime::MemPopTemp();
}

void BM_TenTermFormula(benchmark::State& state) {
  Evaluate(state, "X1+0.5*X2-X3*X4+X5/2.0+X6-X7+0.25*X8+X9*X10+1.0");
}
BENCHMARK(BM_TenTermFormula)->Unit(benchmark::kNanosecond);

void BM_SqrtOfInteger(benchmark::State& state) { Evaluate(state, "X+SQRT(I)"); }
BENCHMARK(BM_SqrtOfInteger)->Unit(benchmark::kNanosecond);

void BM_RandomDraw(benchmark::State& state) { Evaluate(state, "%RAN(1.0)"); }
BENCHMARK(BM_RandomDraw)->Unit(benchmark::kNanosecond);

}  // namespace

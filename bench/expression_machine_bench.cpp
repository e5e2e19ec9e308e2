// Time of one evaluation of a compiled 10-term scalar expression
// (x1 + x2 + ... + x10 over REAL constants); no heap allocation per evaluation.
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "interpreter/expression/builtin_table.h"
#include "interpreter/machine/expression_machine.h"

namespace {

using namespace quob::interp;

void AddReal(int) {
  EvalSlot* a = EvalStackPop();
  a->real += a[1].real;
}

std::vector<std::int64_t> TenTermSum() {
  std::vector<std::int64_t> code(6, 0);
  for (int k = 1; k <= 10; ++k) {
    code.push_back(3);
    code.push_back(std::bit_cast<std::int64_t>(0.5 * k));
    if (k > 1) code.push_back(468);
  }
  code[1] = static_cast<std::int64_t>(code.size());
  code.push_back(0);
  code[0] = static_cast<std::int64_t>(code.size());
  return code;
}

void BM_TenTermScalarExpression(benchmark::State& state) {
  if (BuiltinBodyOf(468) == nullptr) RegisterBuiltinBody(468, AddReal);
  std::vector<std::int64_t> code = TenTermSum();
  std::int64_t type = 0;
  for (auto _ : state) {
    EvalExpr(&type, code.data());
    benchmark::DoNotOptimize(ResultSlot()->real);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TenTermScalarExpression)->Iterations(10000000)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();

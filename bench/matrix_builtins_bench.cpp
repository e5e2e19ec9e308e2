// The 500 x 500 matrix product and inverse computed through the built-in bodies
// (operand views, result arrays and kernels), one temporary level per call.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "interpreter/machine/builtin_frame.h"
#include "interpreter/expression/builtin_table.h"
#include "interpreter/machine/eval_stack.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/builtins/matrix_bodies.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "numerics/random_generator.h"
#include "numerics/random_samplers.h"
#include "runtime/memory/memory_manager.h"

namespace {

using namespace quob;
using language::MATRIX;

constexpr std::int64_t kSize = 500;

// Needs Setup first, for the memory manager and the seeded generator. Successive calls go on along
// the same random stream, so the operands a and b differ.
MATRIX* RandomSquare() {
  MATRIX* m = MATRIX::Create(-1);
  m->SetType(language::kShapeRectangular, language::kTypeReal);
  auto* d = static_cast<double*>(MATRIX::Dimension(m, kSize, kSize));
  numerics::RandomNormals(d, kSize * kSize);
  return m;
}

// Clears the whole slot so that fields not set here hold no leftovers. The slot takes the matrix's
// address, not a copy, which lets the loops push the same operands again.
void PushArray(MATRIX* m) {
  interp::EvalSlot* s = interp::EvalStackPush();
  std::memset(s, 0, sizeof *s);
  s->type = language::kTypeRectReal;
  s->address = m;
}

void Setup() {
  runtime::MemInitialize();
  interp::ResetExpressionMachine();
  interp::ClearBuiltinBodies();
  interp::InstallMatrixBodies();
  numerics::ResetRandomGenerator(12345);
}

void BM_ProductThroughBody(benchmark::State& state) {
  Setup();
  MATRIX* a = RandomSquare();
  MATRIX* b = RandomSquare();
  for (auto _ : state) {
    runtime::PushTemp();
    PushArray(a);
    PushArray(b);
    // This 500 picks the built-in body and merely equals kSize; a change of the matrix size must
    // leave it alone.
    interp::CallBuiltinBody(500);
    benchmark::DoNotOptimize(interp::CurrentSlot()->address);
    // The result is read first, then the stack is emptied, so each iteration starts at the same
    // depth, and last the temporary level goes.
    interp::EvalStackSetTop(-1);
    runtime::MemPopTemp();
  }
}
BENCHMARK(BM_ProductThroughBody)->Unit(benchmark::kMillisecond);

void BM_InverseThroughBody(benchmark::State& state) {
  Setup();
  // A square matrix of independent normal draws is nonsingular with probability one, so there is
  // an inverse to compute.
  MATRIX* a = RandomSquare();
  for (auto _ : state) {
    runtime::PushTemp();
    PushArray(a);
    interp::CallBuiltinBody(191);
    benchmark::DoNotOptimize(interp::CurrentSlot()->address);
    interp::EvalStackSetTop(-1);
    runtime::MemPopTemp();
  }
}
BENCHMARK(BM_InverseThroughBody)->Unit(benchmark::kMillisecond);

}  // namespace

// The opcodes the machine computes itself give what the general path (the internal
// opcodes and the start-up bodies) gives, bit for bit and type for type; a body
// registered later is called instead.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "interpreter/builtins/builtin_dispatch.h"
#include "interpreter/expression/builtin_table.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/testing/machine_test_util.h"
#include "language/predefined_types.h"
#include "numerics/random_generator.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"

namespace quob::interp {
namespace {

using testing::CodeBuilder;
using testing::Eval;

constexpr std::int64_t kRealRef = 43;     // reference to a REAL place
constexpr std::int64_t kIntegerRef = 42;  // reference to an INTEGER place

struct Result {
  std::int64_t type;
  std::uint64_t bits;
  bool operator==(const Result&) const = default;
};

class MachineOwnForms : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::MemInitialize();
    ResetExpressionMachine();
    ClearBuiltinBodies();
    // Goes after the clearing, so that each test has the full set of start-up bodies and nothing
    // left from a replacement.
    InstallBuiltinBodies();
  }
  void TearDown() override { ClearBuiltinBodies(); }

  // The result of the code with the machine's own forms, then on the general path that a
  // trace takes (every opcode through ExecuteInternal or its body).
  static std::pair<Result, Result> BothWays(std::vector<std::int64_t> code) {
    // The generator is set to the same seed before each run; otherwise the second run would
    // continue the sequence and the draws would differ.
    numerics::ResetRandomGenerator(11);
    const Result own = Run(code);
    // The code came in by value, so switching it to trace mode changes only this copy. That has to
    // wait until the untraced run is done.
    code[kCodeWordMode] = kModeTrace;
    code[kCodeWordTrace] = std::bit_cast<std::int64_t>(&SkipNothing);
    numerics::ResetRandomGenerator(11);
    const Result general = Run(code);
    return {own, general};
  }
  // False lets every opcode run, so the trace changes the path taken and not the result.
  static bool SkipNothing(std::int64_t) { return false; }

  static Result Run(std::vector<std::int64_t>& code) {
    const std::int64_t type = Eval(code);
    // The slot's first eight bytes are taken through real whatever the type is, so INTEGER results
    // are compared exactly too.
    return {type, std::bit_cast<std::uint64_t>(ResultSlot()->real)};
  }
};

TEST_F(MachineOwnForms, ArithmeticAndFunctionsMatchTheBodiesOnEveryKindOfOperand) {
  const double na = runtime::MissingValue(), inf = std::numeric_limits<double>::infinity();
  // The seven values give 49 ordered pairs for each binary key. The last one is a NaN with its
  // quiet bit clear and a payload of its own, which shows whether both paths treat such bits
  // alike.
  const double values[] = {2.5, -3.0, 0.0, na, inf, -inf, std::bit_cast<double>(0x7FF4000000000001ull)};
  const std::vector<int> binary = {468, 483, 494, 507}, unary = {43, 44, 46, 543};
  // The code refers to these two by address, so they must outlive each evaluation; the loops only
  // change what they hold.
  double a = 0, b = 0;
  for (double x : values) {
    for (double y : values) {
      a = x, b = y;
      for (int key : binary) {
        auto code = CodeBuilder().Value(&a, kRealRef).Op(609).Value(&b, kRealRef).Op(609).Op(key).Done();
        const auto [own, general] = BothWays(code);
        EXPECT_EQ(own, general) << "key " << key << " on " << x << ", " << y;
      }
    }
    for (int key : unary) {
      auto code = CodeBuilder().Real(x).Op(key).Done();
      const auto [own, general] = BothWays(code);
      EXPECT_EQ(own, general) << "key " << key << " on " << x;
    }
  }
}

TEST_F(MachineOwnForms, ReadsConversionsLagsStoresAndDrawsMatchTheGeneralPath) {
  double place = 7.25, target = 0.0;
  std::int64_t n = -4;
  // The lag and the entry cases depend on the current entry, so it is fixed for both runs.
  CurrentEntry() = 10;
  struct Case {
    const char* what;
    std::vector<std::int64_t> code;
  } cases[] = {
      {"INTEGER read and conversion", CodeBuilder().Value(&n, kIntegerRef).Op(608).Op(588).Done()},
      {"INTEGER read", CodeBuilder().Value(&n, kIntegerRef).Op(608).Done()},
      {"lag of T", CodeBuilder().Int(3).Op(545).Done()},
      {"entry T", CodeBuilder().Op(12).Op(588).Done()},
      {"store of a sum", CodeBuilder().Value(&target, kRealRef).Value(&place, kRealRef).Op(609).Real(1.5).Op(468).Op(518).Done()},
      {"draw", CodeBuilder().Real(2.0).Op(428).Done()},
      {"draw of a sum", CodeBuilder().Real(1.0).Op(428).Real(1.0).Op(428).Op(468).Done()},
  };
  for (Case& c : cases) {
    const auto [own, general] = BothWays(c.code);
    EXPECT_EQ(own, general) << c.what;
  }
  // The result slot alone would not show that the store reached its place: 7.25 + 1.5 = 8.75.
  EXPECT_EQ(target, 8.75);
}

int replaced_calls = 0;
void Replacement(int) {
  ++replaced_calls;
  // One pop turns two operands into one slot, as the calling convention asks. The constant 42.0
  // cannot be mistaken for the real sum, 3.0.
  EvalSlot* s = EvalStackPop();
  s->real = 42.0;
}

TEST_F(MachineOwnForms, ABodyRegisteredAfterStartUpIsTheOneCalled) {
  // SetUp has already installed a body for this key, so this replaces one; the machine must then
  // give up its own form of the addition.
  RegisterBuiltinBody(468, Replacement);
  auto code = CodeBuilder().Real(1.0).Real(2.0).Op(468).Done();
  replaced_calls = 0;
  Eval(code);
  EXPECT_EQ(replaced_calls, 1);
  EXPECT_EQ(ResultSlot()->real, 42.0);
}

}  // namespace
}  // namespace quob::interp

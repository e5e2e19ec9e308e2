// Test fixture for operator and scalar built-in bodies: pushes operands, calls
// the body registered for a key and reads the slot it leaves.
#pragma once
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "interpreter/expression/builtin_table.h"
#include "interpreter/machine/eval_stack.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/builtins/machine_scalar_bodies.h"
#include "language/predefined_types.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"

namespace quob::interp::testing_support {

inline const double NA = runtime::MissingValue();

//! True when x carries exactly the written missing value's bits.
inline bool IsWrittenNA(double x) { return std::bit_cast<std::uint64_t>(x) == runtime::kMissingBits; }

class ScalarBodyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetExpressionMachine();
    ClearBuiltinBodies();
    InstallMachineScalarBodies();
    runtime::PushTemp();
    runtime::LastErrorNumber = 0;
  }
  void TearDown() override {
    runtime::MemPopTemp();
    ResetExpressionMachine();
    ClearBuiltinBodies();
  }
  EvalSlot* Push(std::int64_t type) {
    EvalSlot* s = EvalStackPush();
    std::memset(s, 0, sizeof *s);
    s->type = type;
    return s;
  }
  void Int(std::int64_t n) { Push(language::kTypeInteger)->integer = n; }
  void Real(double x) { Push(language::kTypeReal)->real = x; }
  void Cx(double re, double im) { Push(language::kTypeComplex)->complex = {re, im}; }
  void Str(const char* text) { Push(language::kTypeString)->address = const_cast<char*>(text); }
  void Label(const char* text) {
    EvalSlot* s = Push(language::kTypeLabel);
    std::memset(s->label, ' ', 16);
    std::memcpy(s->label, text, std::strlen(text));
  }
  //! Calls the key's body and checks that exactly one slot (the result) is left.
  virtual EvalSlot* Apply(int key) {
    CallBuiltinBody(key);
    EXPECT_EQ(EvalStackTop(), 0) << "key " << key;
    return CurrentSlot();
  }
  double RealOf(int key) {
    EvalSlot* s = Apply(key);
    EXPECT_EQ(s->type, language::kTypeReal) << "key " << key;
    return s->real;
  }
  std::int64_t IntOf(int key) {
    EvalSlot* s = Apply(key);
    EXPECT_EQ(s->type, language::kTypeInteger) << "key " << key;
    return s->integer;
  }
  const char* TextOf(int key) {
    EvalSlot* s = Apply(key);
    EXPECT_EQ(s->type, language::kTypeString) << "key " << key;
    return static_cast<const char*>(s->address);
  }
};

}  // namespace quob::interp::testing_support

// Test fixture for the equation and model built-in bodies: fresh language and equation
// tables, all bodies installed, operands pushed by hand and the result slot read back.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "interpreter/builtins/builtin_dispatch.h"
#include "interpreter/expression/builtin_table.h"
#include "interpreter/machine/eval_stack.h"
#include "interpreter/machine/expression_machine.h"
#include "language/equation_tables.h"
#include "language/language_hooks.h"
#include "language/language_reset.h"
#include "language/predefined_types.h"
#include "language/tests/equation_test_support.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"

namespace quob::interp::testing_support {

class EquationBodyFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    language::ResetLanguageHooks();
    language::ResetLanguageState();
    language::ResetEquationTables();
    ResetExpressionMachine();
    ClearBuiltinBodies();
    InstallBuiltinBodies();
    runtime::PushTemp();
  }
  void TearDown() override {
    runtime::MemPopTemp();
    ResetExpressionMachine();
    ClearBuiltinBodies();
    language::ResetEquationTables();
    language::ResetLanguageHooks();
  }
  //! An equation of the dependent series with the terms and coefficients.
  static language::EQUATION* Make(language::SERIES* dep, std::initializer_list<language::EquationTerm> terms,
                                  std::initializer_list<double> c) {
    return language::testing::MakeEquation(terms, c, dep);
  }
  //! Pushes a zeroed slot of the type holding the address.
  static EvalSlot* Push(std::int64_t type, void* address = nullptr) {
    EvalSlot* s = EvalStackPush();
    std::memset(s, 0, sizeof *s);
    s->type = type;
    s->address = address;
    return s;
  }
  static void PushInt(std::int64_t n) { Push(language::kTypeInteger)->integer = n; }
  //! Calls the key's body, checks that one slot is left and empties the stack; the slot stays readable.
  static EvalSlot* Apply(int key) {
    CallBuiltinBody(key);
    EXPECT_EQ(EvalStackTop(), 0) << key;
    EvalSlot* s = CurrentSlot();
    ResetEvalStack();
    return s;
  }
  //! Runs the key's body and returns the error number it raised (0 when none); empties the stack.
  static int ErrorOf(int key) {
    runtime::LastErrorNumber = 0;
    try {
      CallBuiltinBody(key);
    } catch (int) {
      ResetEvalStack();
      return static_cast<int>(runtime::LastErrorNumber);
    }
    ResetEvalStack();
    return 0;
  }
};

}  // namespace quob::interp::testing_support

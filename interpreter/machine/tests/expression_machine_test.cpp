// The expression machine on hand-built code: constants, the stack bound,
// lazy %IF/%DO, element access and stores, conversions, evaluation modes.
#include "interpreter/machine/expression_machine.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "interpreter/expression/builtin_table.h"
#include "interpreter/testing/machine_test_util.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"

namespace quob::interp {
namespace {

using testing::CodeBuilder;
using testing::ErrorOf;
using testing::Eval;

// Counts the runs of AddReal, so a test can tell whether an addition was evaluated at all and not
// only what came out. SetUp zeroes it, and the loops over cases zero it again before each
// evaluation.
int add_calls = 0;
// REAL + REAL, the way an operator body works under the calling convention.
void AddReal(int) {
  ++add_calls;
  // The pop returns the slot that is now on top, the left operand, and the popped right operand is
  // still readable at a[1]. For 1.0 + 2.0 the sum 3.0 replaces the 1.0 in place, so two slots
  // become one.
  EvalSlot* a = EvalStackPop();
  a->real += a[1].real;
}
// Recorded from inside the evaluation, because an own temporary level is already released when
// Eval returns.
int level_seen = -1;
void SeeLevel(int) {
  level_seen = runtime::CurrentTempLevel();
  // The evaluation needs a result slot with a type; the value is left unset, since only level_seen
  // is checked.
  EvalStackPush()->type = language::kTypeInteger;
}

class MachineTest : public ::testing::Test {
 protected:
  // The stack and the table of bodies are shared by the whole program, so each test starts by
  // emptying both. Clearing must come before registering, or it would remove the two bodies again.
  void SetUp() override {
    ResetExpressionMachine();
    ClearBuiltinBodies();
    RegisterBuiltinBody(468, AddReal);
    RegisterBuiltinBody(62, SeeLevel);
    add_calls = 0;
  }
  void TearDown() override { ClearBuiltinBodies(); }
};

TEST_F(MachineTest, ConstantLeavesResultAboveUnchangedTop) {
  auto code = CodeBuilder().Real(2.5).Done();
  EvalStackPush()->type = 1;  // something the caller already has on the stack
  EXPECT_EQ(Eval(code), language::kTypeReal);
  // Eval does not count its result as pushed: the caller's slot 0 is still the top and the value
  // waits in slot 1, where the next push would overwrite it.
  EXPECT_EQ(EvalStackTop(), 0);
  EXPECT_EQ(ResultSlot(), EvalStackSlot(1));
  EXPECT_DOUBLE_EQ(ResultSlot()->real, 2.5);
}

TEST_F(MachineTest, SumOfTermsGoesThroughTheBody) {
  CodeBuilder b;
  b.Real(1.0);
  // Each addition folds the new term into the running sum, so two slots suffice however many terms
  // follow: 1 + 2 + ... + 10 = 55.
  for (int k = 2; k <= 10; ++k) b.Real(k).Op(468);
  auto code = b.Done();
  EXPECT_EQ(Eval(code), language::kTypeReal);
  EXPECT_DOUBLE_EQ(ResultSlot()->real, 55.0);
  EXPECT_EQ(EvalStackTop(), -1);
}

TEST_F(MachineTest, TwoHundredSlotsThenError133) {
  CodeBuilder full;
  // No operator takes anything off, so the constants 0 to kEvalStackSize - 1 fill the stack
  // exactly, and the last push must still succeed.
  for (int k = 0; k < kEvalStackSize; ++k) full.Int(k);
  auto ok = full.Done();
  EXPECT_EQ(ErrorOf([&] { Eval(ok); }), 0);
  EXPECT_EQ(ResultSlot()->integer, 0);  // the result slot is the first slot above the base
  ResetExpressionMachine();
  CodeBuilder over;
  // The bound is inclusive here, which gives one constant more than there are slots; that last
  // push raises the error.
  for (int k = 0; k <= kEvalStackSize; ++k) over.Int(k);
  auto bad = over.Done();
  EXPECT_EQ(ErrorOf([&] { Eval(bad); }), 133);
}

// %IF(cond, 10.0, 20.0 + 1.0): the then-block and the else-block are lazy.
std::vector<std::int64_t> IfCode(double cond) {
  CodeBuilder b;
  b.Real(cond);
  b.Op(21);
  // The block's length is unknown until its code is written, so a zero word holds the place and
  // Patch fills it in. The count runs from this word itself to the word after the closing 22.
  std::size_t count_at = b.Here();
  b.Word(0).Real(10.0).Op(22);
  b.Patch(count_at, static_cast<std::int64_t>(b.Here() - count_at));
  b.Op(21);
  count_at = b.Here();
  b.Word(0).Real(20.0).Real(1.0).Op(468).Op(22);
  b.Patch(count_at, static_cast<std::int64_t>(b.Here() - count_at));
  b.Op(27);
  return b.Done();
}

// A missing or zero condition chooses the else-block, which gives 20.0 + 1.0 = 21.0 with one run
// of AddReal. Other values, negative ones included, choose 10.0. Only the else-block contains an
// addition, so a count of 0 proves that it was passed over.
TEST_F(MachineTest, IfChoosesOneBranchAndEvaluatesOnlyIt) {
  struct Case {
    double cond;
    double value;
    int adds;
  } cases[] = {{runtime::MissingValue(), 21.0, 1}, {0.0, 21.0, 1}, {-3.0, 10.0, 0}, {2.5, 10.0, 0}};
  for (const Case& c : cases) {
    add_calls = 0;
    auto code = IfCode(c.cond);
    Eval(code);
    EXPECT_DOUBLE_EQ(ResultSlot()->real, c.value) << c.cond;
    EXPECT_EQ(add_calls, c.adds) << c.cond;
    EXPECT_EQ(EvalStackTop(), -1);
  }
}

// %DO(v, start, end, 1.0 + 1.0): counts the body's runs through the body's additions.
TEST_F(MachineTest, DoRunsFromStartToEnd) {
  // With start 5 and end 4 there is no pass and the variable keeps its -7. From 1 to 4 there are
  // four passes and the variable stays at 4, not one past the end.
  struct Case {
    std::int64_t start, end;
    int runs;
    std::int64_t last;
  } cases[] = {{5, 4, 0, -7}, {3, 3, 1, 3}, {1, 4, 4, 4}};
  for (const Case& c : cases) {
    std::int64_t variable = -7;
    CodeBuilder b;
    // The variable goes in by address, so the loop can write it; start and end are evaluated once,
    // ahead of the lazy block.
    b.Value(&variable, 48).Int(c.start).Int(c.end).Op(21);
    const std::size_t count_at = b.Here();
    b.Word(0).Real(1.0).Real(1.0).Op(468).Op(22);
    b.Patch(count_at, static_cast<std::int64_t>(b.Here() - count_at));
    b.Op(28);
    auto code = b.Done();
    add_calls = 0;
    Eval(code);
    EXPECT_EQ(add_calls, c.runs);
    EXPECT_EQ(variable, c.last);
    if (c.runs == 0) {
      EXPECT_FALSE(runtime::IsValidValue(ResultSlot()->real));  // no pass: missing
    } else {
      EXPECT_EQ(ResultSlot()->type, language::kTypeReal);  // the last pass's value of the body
      EXPECT_EQ(ResultSlot()->real, 2.0);
    }
  }
}

// A read and a store treat the same bad subscript differently: the read gives type 0 and a missing
// value without an error, the store stops with error 613. The opcode 613 that applies the
// subscript shares its number with that error by value only.
TEST_F(MachineTest, ElementOutsideVectorReadsMissingAndStoreReports613) {
  language::MATRIX* v = language::MATRIX::Create(0);
  v->SetType(language::kShapeVector, language::kTypeReal);
  v->SetName("V");
  auto* data = static_cast<double*>(language::MATRIX::Dimension(v, 10, 1));
  // Element k + 1 holds k + 1.0, so the one-based subscript 10 reads 10.0 and subscript 3 is
  // data[2].
  for (int k = 0; k < 10; ++k) data[k] = k + 1.0;
  auto read = CodeBuilder().Value(v, language::kTypeVectorReal).Int(11).Op(613).Op(609).Done();
  EXPECT_EQ(Eval(read), 0);
  EXPECT_FALSE(runtime::IsValidValue(ResultSlot()->real));
  auto inside = CodeBuilder().Value(v, language::kTypeVectorReal).Int(10).Op(613).Op(609).Done();
  EXPECT_EQ(Eval(inside), language::kTypeReal);
  EXPECT_DOUBLE_EQ(ResultSlot()->real, 10.0);

  testing::MessageCapture capture;
  auto store = CodeBuilder().Value(v, language::kTypeVectorReal).Int(11).Op(613).Real(1.0).Op(518).Done();
  EXPECT_EQ(ErrorOf([&] { Eval(store); }), 613);
  EXPECT_NE(capture.Last().find("out-of-range V(11)"), std::string::npos) << capture.Last();
  // The store above ended in an error, so the stack is emptied before the next evaluation.
  ResetExpressionMachine();
  auto good = CodeBuilder().Value(v, language::kTypeVectorReal).Int(3).Op(613).Real(-4.0).Op(518).Done();
  EXPECT_EQ(Eval(good), language::kTypeReal);
  EXPECT_DOUBLE_EQ(data[2], -4.0);
}

// Type 0 passes through the subscript, the read and the addition. AddReal is not called on the
// undefined operand, yet the stack still comes out balanced.
TEST_F(MachineTest, SubscriptOnUndefinedSeriesEndsWithType0) {
  auto code = CodeBuilder().Value(nullptr, 0).Int(3).Op(616).Op(609).Real(1.0).Op(468).Done();
  EXPECT_EQ(Eval(code), 0);
  EXPECT_EQ(add_calls, 0);
  EXPECT_EQ(EvalStackTop(), -1);
}

// Both signs lose their fraction: 2.9 gives 2 and -2.9 gives -2, where rounding down would give
// -3. A missing value becomes 0. 9.2e18 still fits, as the largest 64-bit integer is about
// 9.22e18.
TEST_F(MachineTest, FixTruncatesTowardZero) {
  struct Case {
    double x;
    std::int64_t fixed;
  } cases[] = {{2.9, 2}, {-2.9, -2}, {runtime::MissingValue(), 0}, {-0.5, 0}, {9.2e18, 9200000000000000000}};
  for (const Case& c : cases) {
    auto code = CodeBuilder().Real(c.x).Op(36).Done();
    EXPECT_EQ(Eval(code), language::kTypeInteger);
    EXPECT_EQ(ResultSlot()->integer, c.fixed) << c.x;
  }
  // What no INTEGER holds is error 4102, never a wrapped number.
  for (double x : {1e300, -1e19}) {
    auto code = CodeBuilder().Real(x).Op(36).Done();
    EXPECT_EQ(ErrorOf([&] { Eval(code); }), 4102) << x;
  }
}

TEST_F(MachineTest, LabelAndStringConversions) {
  const char text[] = "ABCDEFGHIJKLMNOPQRST";  // 20 characters
  auto to_label = CodeBuilder().Value(text, language::kTypeString).Op(594).Done();
  EXPECT_EQ(Eval(to_label), language::kTypeLabel);
  // The length is given because sixteen characters fill the label and leave no terminator; QRST is
  // cut off.
  EXPECT_EQ(std::string(ResultSlot()->label, 16), "ABCDEFGHIJKLMNOP");
  const char lower[] = "ab";
  // The text comes back in capitals and without padding to the label's full width.
  auto to_string = CodeBuilder().Value(lower, language::kTypeString).Op(594).Op(14).Op(593).Done();
  EXPECT_EQ(Eval(to_string), language::kTypeString);
  EXPECT_STREQ(static_cast<const char*>(ResultSlot()->address), "AB");
}

// Definedness is judged by the slot's type and not by its address: a null address with a vector
// type counts as defined, type 0 does not.
TEST_F(MachineTest, NullObjectCheckSparesDefined) {
  auto defined = CodeBuilder().Value(nullptr, language::kTypeVectorReal).Op(16).Op(31).Done();
  EXPECT_EQ(Eval(defined), language::kTypeInteger);
  EXPECT_EQ(ResultSlot()->integer, 1);  // the slot has a type, so it counts as defined
  auto undefined = CodeBuilder().Value(nullptr, 0).Op(16).Op(31).Done();
  Eval(undefined);
  EXPECT_EQ(ResultSlot()->integer, 0);
  // With 17 after 16 the same null vector is no longer spared, and the evaluation ends in error
  // 615.
  auto used = CodeBuilder().Value(nullptr, language::kTypeVectorReal).Op(16).Op(17).Int(1).Done();
  EXPECT_EQ(ErrorOf([&] { Eval(used); }), 615);
}

TEST_F(MachineTest, OwnTemporaryLevelIsPushedAndReleased) {
  // Read before the evaluation, so the test holds at whatever level it is started.
  const int outer = runtime::CurrentTempLevel();
  auto code = CodeBuilder(kModeOwnTempLevel).Op(62).Done();
  Eval(code);
  EXPECT_EQ(level_seen, outer + 1);
  EXPECT_EQ(runtime::CurrentTempLevel(), outer);
}

// A zero divisor does not stop the evaluation. The INTEGER target becomes 0 and error number 1511
// is recorded, while REAL and both parts of COMPLEX become missing.
TEST_F(MachineTest, CompoundAssignmentsAtZeroDivisor) {
  std::int64_t i = 7;
  double r = 3.0;
  ComplexValue c{1.0, 2.0};
  auto int_div = CodeBuilder().Value(&i, 42).Int(0).Op(539).Done();
  testing::MessageCapture capture;
  EXPECT_EQ(Eval(int_div), language::kTypeInteger);
  EXPECT_EQ(i, 0);
  EXPECT_EQ(runtime::LastErrorNumber, 1511);
  auto real_div = CodeBuilder().Value(&r, 43).Real(0.0).Op(540).Done();
  Eval(real_div);
  EXPECT_FALSE(runtime::IsValidValue(r));
  auto complex_div = CodeBuilder().Value(&c, 43).Int(0).Op(589).Op(541).Done();
  Eval(complex_div);
  EXPECT_FALSE(runtime::IsValidValue(c.re));
  EXPECT_FALSE(runtime::IsValidValue(c.im));
  // Adding 1 to the largest INTEGER wraps to the smallest, and the variable and the result slot
  // must agree on it.
  std::int64_t w = INT64_MAX;
  auto wrap = CodeBuilder().Value(&w, 42).Int(1).Op(530).Done();
  Eval(wrap);
  EXPECT_EQ(w, INT64_MIN);
  EXPECT_EQ(ResultSlot()->integer, INT64_MIN);
}

// The copy matches the source except for its first opcode, which is 20 in the copy. The source
// keeps its 19, so it can be evaluated again.
TEST_F(MachineTest, CodeItselfIsReturnedAsCopy) {
  auto code = CodeBuilder().Op(19).Real(1.0).Done();
  EXPECT_EQ(Eval(code), kTypeCodeValue);
  auto* copy = static_cast<const std::int64_t*>(ResultSlot()->address);
  EXPECT_NE(copy, code.data());
  EXPECT_EQ(copy[0], code[0]);
  EXPECT_EQ(copy[kCodeWordFirst], 20);
  EXPECT_EQ(code[kCodeWordFirst], 19);
}

// SetUp registers bodies for 468 and 62 only, so key 44 has none here. The message must name the
// function and not just its number.
TEST_F(MachineTest, KeyWithoutBodyReports149) {
  auto code = CodeBuilder().Real(1.0).Op(44).Done();  // EXP
  testing::MessageCapture capture;
  EXPECT_EQ(ErrorOf([&] { Eval(code); }), kBodyMissingError);
  EXPECT_NE(capture.Last().find("EXP"), std::string::npos) << capture.Last();
}

TEST_F(MachineTest, TraceSkipsOpcodesForOneEvaluation) {
  static int seen = 0;
  // The lambda captures nothing, which lets it become a plain function pointer that fits in one
  // code word; seen is static for the same reason.
  TraceCallback skip_add = [](std::int64_t op) { ++seen; return op == 468; };
  auto code = CodeBuilder(kModeTrace).Real(1.0).Real(2.0).Op(468).Done();
  code[kCodeWordTrace] = std::bit_cast<std::int64_t>(skip_add);
  Eval(code);
  EXPECT_DOUBLE_EQ(ResultSlot()->real, 1.0);  // the addition was skipped: 1.0 stays first
  // The machine clears the word, so a callback serves a single evaluation and must be set again
  // for the next.
  EXPECT_EQ(code[kCodeWordTrace], 0);
  EXPECT_EQ(seen, 4);  // two constants, the addition and END
}

}  // namespace
}  // namespace quob::interp

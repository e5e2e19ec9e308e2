// The regressor-list, table and instrument built-ins through their bodies.
#include "estimation/least_squares/regressor_builtins.h"

#include <gtest/gtest.h>

#include <cstring>

#include "estimation/least_squares/instrument_list.h"
#include "estimation/least_squares/regressor_table.h"
#include "interpreter/machine/builtin_frame.h"
#include "interpreter/expression/builtin_table.h"
#include "interpreter/machine/eval_stack.h"
#include "interpreter/machine/expression_machine.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/series.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"

namespace quob::estimation {
namespace {

using interp::EvalSlot;
using language::MATRIX;
using Ints = std::vector<std::int64_t>;

// Each test pushes argument slots, runs one built-in body by its key, and reads the result from
// the slot left on the evaluation stack. An empty stack has top -1. The machine, the body table
// and the instrument list are shared state, so SetUp and TearDown reset them around every test.
class RegressorBuiltinsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    interp::ResetExpressionMachine();
    interp::ClearBuiltinBodies();
    InstallRegressorBuiltins();
    runtime::PushTemp();
    runtime::LastErrorNumber = 0;
  }
  void TearDown() override {
    delete series;
    runtime::MemPopTemp();
    interp::ResetExpressionMachine();
    interp::ClearBuiltinBodies();
    // The list outlives a test, and the check for error 1408 needs it unset.
    ResetInstrumentList();
  }
  EvalSlot* Push(std::int64_t type) {
    EvalSlot* s = interp::EvalStackPush();
    std::memset(s, 0, sizeof *s);
    s->type = type;
    return s;
  }
  void Int(std::int64_t n) { Push(language::kTypeInteger)->integer = n; }
  // A cols of 0 makes a one-column vector; any other value makes a rectangular array. The copy is
  // sized by values, so their count must not exceed the array's elements.
  void IntArray(std::int64_t rows, std::int64_t cols, const Ints& values) {
    MATRIX* m = MATRIX::Create(0);
    m->SetType(cols == 0 ? language::kShapeVector : language::kShapeRectangular, language::kTypeInteger);
    MATRIX::Dimension(m, rows, cols == 0 ? 1 : cols);
    if (!values.empty()) std::memcpy(m->RawData(), values.data(), values.size() * sizeof(std::int64_t));
    EvalSlot* s = Push(interp::ArrayTypeId(m->Shape(), m->ElementType()));
    s->address = m;
  }
  // The arguments must have been replaced by one result in slot 0. That slot stays in place, so a
  // following Apply takes it as its argument.
  EvalSlot* Apply(int key) {
    interp::CallBuiltinBody(key);
    EXPECT_EQ(interp::EvalStackTop(), 0) << "key " << key;
    return interp::CurrentSlot();
  }
  Ints IntsOf(int key) {
    auto* m = static_cast<MATRIX*>(Apply(key)->address);
    const auto* d = static_cast<const std::int64_t*>(m->RawData());
    return d == nullptr ? Ints{} : Ints(d, d + m->ElementCount());
  }
  // The thrown int only signals failure; the number comes from LastErrorNumber. Returns 0 when
  // nothing is thrown.
  int ErrorOf(int key) {
    try {
      interp::CallBuiltinBody(key);
    } catch (int) {
      return static_cast<int>(runtime::LastErrorNumber);
    }
    return 0;
  }
  language::SERIES* series = nullptr;
};

constexpr std::int64_t O = kListBraceOpen, C = kListBraceClose, TO = kListTo;

TEST_F(RegressorBuiltinsTest, BuildAndCountLists) {
  IntArray(0, 0, {});
  Int(5);
  Int(2);
  EXPECT_EQ(IntsOf(384), (Ints{5, O, 2, C}));  // %RLADDLAG(%RLEMPTY(), 5, 2)
  EXPECT_EQ(static_cast<std::int64_t>(Apply(388)->integer), 1);  // %RLCOUNT of it
  // Drops the old result; otherwise the next one would land above slot 0 and fail the check in
  // Apply.
  interp::EvalStackSetTop(-1);
  IntArray(1, 0, {4});
  Int(7);
  IntArray(3, 0, {1, 2, 3});
  EXPECT_EQ(IntsOf(385), (Ints{4, 7, O, 1, 2, 3, C}));  // %RLADDLAGLIST
  // The bare 4 counts once and 7 once for each of its lags 1, 2 and 3, giving 4.
  EXPECT_EQ(Apply(388)->integer, 4);
}

TEST_F(RegressorBuiltinsTest, TableRoundTripGivesSingleLagItems) {
  IntArray(6, 0, {3, O, 1, TO, 3, C});
  EXPECT_EQ(IntsOf(366), (Ints{3, 1, 3, 2, 3, 3}));  // %TABLEFROMRL: (series, lag) columns
  // Reads the table left by 366. The range is not rebuilt: each column becomes an item with its
  // own braces.
  EXPECT_EQ(IntsOf(386), (Ints{3, O, 1, C, 3, O, 2, C, 3, O, 3, C}));  // %RLFROMTABLE
}

TEST_F(RegressorBuiltinsTest, TablesMustHaveTwoRows) {
  // Passing cols as 1 gives a rectangular 3 x 1 array, so it is the row count that is refused.
  IntArray(3, 1, {1, 2, 3});
  EXPECT_EQ(ErrorOf(369), 1513);  // %TABLEUNIQUE
}

TEST_F(RegressorBuiltinsTest, InstrumentsRequireAList) {
  Int(1);
  EXPECT_EQ(ErrorOf(358), 1408);  // %INSTXVECTOR before any instrument list
  interp::EvalStackSetTop(-1);
  EXPECT_EQ(ErrorOf(390), 1401);  // %REGLIST without a last regression
}

TEST_F(RegressorBuiltinsTest, InstrumentVectorReadsLaggedValues) {
  series = language::SERIES::Create(-1);
  const double v[] = {10, 20, 30};
  series->SetFromArray(v, 3);
  series->SetNumber(4);
  // At entry 3, lags 0, 1 and 3 read entries 3, 2 and 0.
  SetInstrumentList({{series, 0}, {series, 1}, {series, 3}});
  Int(3);
  auto* m = static_cast<MATRIX*>(Apply(358)->address);
  const auto* d = static_cast<const double*>(m->RawData());
  EXPECT_EQ(std::vector<double>(d, d + 3), (std::vector<double>{30, 20, 0}));  // entry 0 has no storage
  interp::EvalStackSetTop(-1);
  // Lag 0 is written as the bare series number, the other lags in braces.
  EXPECT_EQ(IntsOf(360), (Ints{4, 4, O, 1, C, 4, O, 3, C}));  // %INSTLIST
}

}  // namespace
}  // namespace quob::estimation

// The derivative machine: gradients of every operator and function it knows
// against central finite differences at several points, values against the
// ordinary machine, and its access, assignment and error paths.
#include "interpreter/machine/derivative_machine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "interpreter/expression/builtin_table.h"
#include "interpreter/builtins/expression_bodies.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/builtins/machine_scalar_bodies.h"
#include "interpreter/testing/machine_test_util.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/series.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"

namespace quob::interp {
namespace {

using testing::CodeBuilder;

constexpr std::int64_t kRealReference = 42;  // the type id a REAL reference carries (not read here)

class DerivativeMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetExpressionMachine();
    ClearBuiltinBodies();
    InstallMachineScalarBodies();
    InstallExpressionBodies();
    runtime::PushTemp();
    storage_.assign(static_cast<std::size_t>(kGradientRowCount) * 3, -99.0);
  }
  void TearDown() override {
    runtime::MemPopTemp();
    ResetExpressionMachine();
    ClearBuiltinBodies();
  }
  // Evaluates with gradients with respect to the given addresses; returns the value.
  double Run(std::vector<std::int64_t>& code, const std::vector<const void*>& params, std::int64_t* type = nullptr) {
    const auto n = static_cast<std::int64_t>(params.size());
    SetDerivativeRows(storage_.data(), n);
    std::int64_t t = -1;
    EvalExprDerivs(&t, code.data(), params.data(), n);
    if (type) *type = t;
    return ResultSlot()->real;
  }
  std::vector<double> Gradient(std::size_t n) const { return {storage_.begin(), storage_.begin() + n}; }
  std::vector<double> storage_;
};

// One function at one point: the first `parameters` operands are parameters, the rest constants.
struct Point {
  int key;
  int parameters;
  std::vector<double> operands;
};

const Point kPoints[] = {
    {468, 2, {1.5, -2}},       {483, 2, {1.5, -2}},       {494, 2, {1.7, -2.3}},    {507, 2, {1.7, 2.3}},
    {507, 2, {-0.5, 0.2}},     {552, 2, {1.7, 2.3}},      {552, 2, {0.5, -1.2}},    {552, 1, {-2, 3}},
    {543, 1, {0.7}},           {38, 1, {0.3}},            {38, 1, {-2}},            {40, 1, {1.2}},
    {40, 1, {-0.4}},           {42, 1, {0.3}},            {42, 1, {-1.1}},          {49, 1, {0.4}},
    {49, 1, {2}},              {50, 1, {0.3}},            {50, 1, {2.5}},           {51, 1, {0.7}},
    {51, 1, {-1.3}},           {52, 1, {0.3}},            {52, 1, {-0.8}},          {53, 1, {0.3}},
    {53, 1, {-0.8}},           {54, 1, {0.5}},            {54, 1, {-3}},            {55, 1, {0.4}},
    {55, 1, {-1.5}},           {56, 1, {0.4}},            {56, 1, {-1.5}},          {57, 1, {0.4}},
    {57, 1, {-1.5}},           {43, 1, {0.5}},            {43, 1, {3}},             {44, 1, {0.5}},
    {44, 1, {-2}},             {45, 1, {-1.5}},           {45, 1, {2}},             {46, 1, {0.5}},
    {46, 1, {4}},              {110, 1, {0.3}},           {110, 1, {-1.2}},         {117, 1, {0.3}},
    {117, 1, {-1.7}},          {119, 1, {1}},             {119, 1, {-1}},           {119, 1, {0.4}},
    {146, 1, {0.3}},           {146, 1, {0.9}},           {150, 1, {0.3}},          {150, 1, {-1}},
    {151, 1, {0.3}},           {151, 1, {-1}},            {152, 1, {1.5}},          {152, 1, {3.2}},
    {153, 1, {1.5}},           {153, 1, {3.2}},           {154, 1, {1.5}},          {154, 1, {3.2}},
    {194, 1, {2.5}},           {194, 1, {4}},             {107, 3, {100, 0.05, 10}}, {107, 3, {50, 0.1, 3}},
    {108, 3, {100, 0.05, 10}}, {108, 3, {50, 0.1, 3}},    {109, 2, {2.5, 0.5}},     {109, 2, {1.5, 2}},
    {112, 2, {2, 0.7}},        {112, 2, {0.5, -1.3}},     {118, 2, {2, 0.7}},       {118, 2, {1, -1}},
    {122, 2, {0.7, 5}},        {122, 2, {-1.5, 3.5}},     {125, 3, {2, 0.7, 5}},    {125, 3, {1.5, -1.2, 7}},
    {128, 1, {1.3, 6}},        {128, 1, {-0.8, 4}},       {129, 1, {0.1, 5}},       {129, 1, {0.5, 10}},
    {133, 1, {2.5, 3}},        {133, 1, {7, 5}},          {135, 2, {2.5, 3}},       {135, 2, {7, 5}},
    {137, 1, {0.3, 4}},        {137, 1, {0.8, 2}},        {140, 1, {2.5, 3}},       {140, 1, {0.7, 1}},
    {156, 1, {1.5, 2.5}},      {156, 1, {4, 3}},          {159, 2, {1.5, 2.5}},     {159, 2, {0.7, 4}},
    {160, 1, {0.3, 2, 3}},     {160, 1, {0.8, 1.5, 0.7}}, {164, 3, {3, 2.5, 0.4}},  {165, 3, {3, 2.5, 0.4}},
    {165, 3, {1, 4, 0.7}},
};

TEST_F(DerivativeMachineTest, GradientsMatchFiniteDifferences) {
  for (const Point& p : kPoints) {
    std::vector<double> x = p.operands;
    CodeBuilder b;
    std::vector<const void*> params;
    for (std::size_t k = 0; k < x.size(); ++k) {
      if (static_cast<int>(k) < p.parameters) {
        b.Value(&x[k], kRealReference).Op(609);
        params.push_back(&x[k]);
      } else if (p.key == 140) {
        b.Int(static_cast<std::int64_t>(x[k]));  // "%POISSON" takes its count as an INTEGER
      } else {
        b.Real(x[k]);
      }
    }
    b.Op(p.key);
    auto code = b.Done();
    double value = 0;
    const int error = testing::ErrorOf([&] { value = Run(code, params); });
    ASSERT_EQ(error, 0) << "key " << p.key;
    const std::vector<double> grad = Gradient(params.size());
    // The ordinary machine gives the same value (where this build has the key's body).
    std::int64_t type = -1;
    if (BuiltinBodyOf(p.key) != nullptr) {
      EvalExpr(&type, code.data());
      EXPECT_NEAR(ResultSlot()->real, value, 1e-12 * (1 + std::fabs(value))) << "key " << p.key;
    }
    for (std::size_t k = 0; k < params.size(); ++k) {
      const double x0 = x[k], h = 1e-6 * std::max(1.0, std::fabs(x0));
      x[k] = x0 + h;
      const double up = Run(code, params);
      x[k] = x0 - h;
      const double down = Run(code, params);
      x[k] = x0;
      const double fd = (up - down) / (2 * h);
      EXPECT_NEAR(grad[k], fd, 1e-6 * (1 + std::fabs(fd))) << "key " << p.key << " operand " << k << " at " << x0;
    }
  }
}

TEST_F(DerivativeMachineTest, ProductsConstantsAndOtherVariables) {
  double p = 3, q = 5;
  auto code = CodeBuilder().Value(&p, kRealReference).Op(609).Value(&p, kRealReference).Op(609).Op(494).Done();
  EXPECT_DOUBLE_EQ(Run(code, {&p}), 9);
  EXPECT_DOUBLE_EQ(Gradient(1)[0], 6);
  EXPECT_EQ(GetDerivativeRows().row_index, -1);
  EXPECT_EQ(GetDerivativeRows().current_row, storage_.data());
  // q is not a parameter: p·q + 2 has gradient (q) with respect to p alone.
  code = CodeBuilder().Value(&p, kRealReference).Op(609).Value(&q, kRealReference).Op(609).Op(494).Real(2).Op(468).Done();
  EXPECT_DOUBLE_EQ(Run(code, {&p}), 17);
  EXPECT_DOUBLE_EQ(Gradient(1)[0], 5);
  // Two parameters, one unused: d/dp, d/dq of EXP(p) at 0.
  p = 0;
  code = CodeBuilder().Value(&p, kRealReference).Op(609).Op(44).Done();
  EXPECT_DOUBLE_EQ(Run(code, {&p, &q}), 1);
  EXPECT_EQ(Gradient(2), (std::vector<double>{1, 0}));
  code = CodeBuilder().Value(&p, kRealReference).Op(609).Op(45).Done();
  Run(code, {&p});
  EXPECT_DOUBLE_EQ(Gradient(1)[0], -1);  // ABS at 0
  // INTEGER arithmetic converted to REAL carries a zero row.
  code = CodeBuilder().Int(2).Int(3).Op(467).Op(588).Value(&p, kRealReference).Op(609).Op(468).Done();
  p = 1.5;
  EXPECT_DOUBLE_EQ(Run(code, {&p}), 6.5);
  EXPECT_DOUBLE_EQ(Gradient(1)[0], 1);
}

TEST_F(DerivativeMachineTest, TwoTailedNormalAtPlusAndMinusOne) {
  for (double at : {1.0, -1.0}) {
    double p = at;
    auto code = CodeBuilder().Value(&p, kRealReference).Op(609).Op(119).Done();
    Run(code, {&p});
    EXPECT_NEAR(Gradient(1)[0], -at * 0.48394144903828673, 1e-15);
  }
}

TEST_F(DerivativeMachineTest, ElementsSeriesEntriesAndAssignment) {
  language::MATRIX* v = language::MATRIX::Create(0);
  v->SetType(language::kShapeVector, language::kTypeReal);
  auto* d = static_cast<double*>(language::MATRIX::Dimension(v, 3, 1));
  d[0] = 2, d[1] = 3, d[2] = 4;
  const std::int64_t vec_type = language::kTypeVectorReal;
  // v(2) * v(3) with respect to v(1), v(2), v(3).
  auto code = CodeBuilder().Value(v, vec_type).Int(2).Op(613).Op(609).Value(v, vec_type).Int(3).Op(613).Op(609).Op(494).Done();
  EXPECT_DOUBLE_EQ(Run(code, {&d[0], &d[1], &d[2]}), 12);
  EXPECT_EQ(Gradient(3), (std::vector<double>{0, 4, 3}));
  // An element outside the array reads as NA with a zero row.
  code = CodeBuilder().Value(v, vec_type).Int(7).Op(613).Op(609).Done();
  EXPECT_TRUE(!runtime::IsValidValue(Run(code, {&d[0]})));
  EXPECT_EQ(Gradient(1), (std::vector<double>{0}));
  // A null array is error 615.
  code = CodeBuilder().Value(nullptr, vec_type).Int(1).Op(613).Op(609).Done();
  EXPECT_EQ(testing::ErrorOf([&] { Run(code, {&d[0]}); }), 615);
  ResetEvalStack();
  // y = v(1)*v(1) stored into y: the assignment keeps the value's row.
  double y = 0;
  code = CodeBuilder().Value(&y, kRealReference).Value(v, vec_type).Int(1).Op(613).Op(609)
             .Value(v, vec_type).Int(1).Op(613).Op(609).Op(494).Op(518).Done();
  EXPECT_DOUBLE_EQ(Run(code, {&d[0]}), 4);
  EXPECT_DOUBLE_EQ(y, 4);
  EXPECT_DOUBLE_EQ(Gradient(1)[0], 4);
  // (a, b) duplicated under the top to (a, a, b): a + a·b has gradient (1 + b, a).
  code = CodeBuilder().Value(&d[0], kRealReference).Op(609).Value(&d[1], kRealReference).Op(609).Op(18).Op(494)
             .Op(468).Done();
  d[0] = 2, d[1] = 3;
  EXPECT_DOUBLE_EQ(Run(code, {&d[0], &d[1]}), 8);
  EXPECT_EQ(Gradient(2), (std::vector<double>{4, 2}));
  code = CodeBuilder().Value(nullptr, kRealReference).Real(1).Op(518).Done();
  EXPECT_EQ(testing::ErrorOf([&] { Run(code, {&d[0]}); }), 613);
  ResetEvalStack();
  // A series entry through opcode 616.
  language::SERIES* s = language::SERIES::Create(0);
  s->SetElementType(language::kTypeReal);
  const double values[] = {1.0, 2.5};
  s->SetFromArray(values, 2);
  auto* entry = static_cast<double*>(language::SERIES::EntryAddress(s, 2));
  ASSERT_NE(entry, nullptr);
  code = CodeBuilder().Value(s, language::kTypeSeriesReal).Int(2).Op(616).Op(609).Op(44).Done();
  EXPECT_DOUBLE_EQ(Run(code, {entry}), std::exp(2.5));
  EXPECT_DOUBLE_EQ(Gradient(1)[0], std::exp(2.5));
}

TEST_F(DerivativeMachineTest, UnsupportedOpcodesAndDeepStacks) {
  double p = 1;
  // A string constant (opcode 5) and a user function call (24) are outside the subset.
  auto code = CodeBuilder().Op(5).Word(2).Word(0x41).Done();
  EXPECT_EQ(testing::ErrorOf([&] { Run(code, {&p}); }), kDerivativeOpcodeError);
  EXPECT_EQ(GetDerivativeRows().row_index, -1);
  ResetEvalStack();
  code = CodeBuilder().Op(24).Word(0).Done();
  EXPECT_EQ(testing::ErrorOf([&] { Run(code, {&p}); }), kDerivativeOpcodeError);
  ResetEvalStack();
  code = CodeBuilder().Value(&p, kRealReference).Op(609).Op(63).Done();  // a built-in without derivatives
  EXPECT_EQ(testing::ErrorOf([&] { Run(code, {&p}); }), kDerivativeOpcodeError);
  ResetEvalStack();
  // p + (p + (p + ... )) nested 150 deep keeps one row per depth.
  CodeBuilder b;
  for (int k = 0; k < 150; ++k) b.Value(&p, kRealReference).Op(609);
  for (int k = 0; k < 149; ++k) b.Op(468);
  code = b.Done();
  EXPECT_DOUBLE_EQ(Run(code, {&p}), 150);
  EXPECT_DOUBLE_EQ(Gradient(1)[0], 150);
}

TEST_F(DerivativeMachineTest, OwnTemporaryLevelIsReleased) {
  double p = 2;
  auto code = CodeBuilder(kModeOwnTempLevel).Value(&p, kRealReference).Op(609).Op(43).Done();
  const int level = runtime::CurrentTempLevel();
  EXPECT_DOUBLE_EQ(Run(code, {&p}), std::log(2.0));
  EXPECT_EQ(runtime::CurrentTempLevel(), level);
  EXPECT_DOUBLE_EQ(Gradient(1)[0], 0.5);
}

}  // namespace
}  // namespace quob::interp

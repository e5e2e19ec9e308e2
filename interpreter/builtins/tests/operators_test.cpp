// Operators of the expression machine: INTEGER and REAL arithmetic, the
// missing-value tables of comparisons and logic, COMPLEX and STRING operators.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "interpreter/testing/machine_test_util.h"
#include "interpreter/testing/scalar_body_fixture.h"
#include "language/matrix.h"

namespace quob::interp {
namespace {

using testing_support::IsWrittenNA;
using testing_support::NA;
using OperatorTest = testing_support::ScalarBodyTest;

struct IntCase {
  int key;
  std::int64_t a, b, expected;
};

TEST_F(OperatorTest, IntegerArithmeticTruncatesAndWraps) {
  const IntCase cases[] = {
      {467, 2, 3, 5},           {482, 2, 3, -1},         {493, -4, 3, -12},
      {506, 7, 2, 3},           {506, -7, 2, -3},        {506, 7, -2, -3},
      {467, INT64_MAX, 1, INT64_MIN}, {493, INT64_MIN, -1, INT64_MIN},
      {506, INT64_MIN, -1, INT64_MIN},
      {551, 2, 10, 1024},       {551, -2, 3, -8},        {551, 2, -1, 0},
      {551, 3, 0, 1},           {551, 10, 15, 1000000000000000},
  };
  for (const IntCase& c : cases) {
    Int(c.a);
    Int(c.b);
    EXPECT_EQ(IntOf(c.key), c.expected) << c.key << ": " << c.a << ", " << c.b;
    EvalStackPop();
  }
  EXPECT_EQ(runtime::LastErrorNumber, 0);
}

TEST_F(OperatorTest, IntegerDivisionByZeroWarnsAndGivesZero) {
  Int(7);
  Int(0);
  EXPECT_EQ(IntOf(506), 0);
  EXPECT_EQ(runtime::LastErrorNumber, 1511);
}

// Code words: six header words, then the program, then END.
std::vector<std::int64_t> Code(std::initializer_list<std::int64_t> program) {
  std::vector<std::int64_t> code(6, 0);
  code.insert(code.end(), program);
  code.push_back(0);
  code[kCodeWordLength] = static_cast<std::int64_t>(code.size());
  code[kCodeWordEnd] = static_cast<std::int64_t>(code.size()) - 1;
  return code;
}

TEST_F(OperatorTest, IntegerPowerFollowedByConversionStaysReal) {
  // 2^10 converted at once: REAL 1024 and the conversion word consumed.
  auto code = Code({4, 2, 4, 10, 551, 588});
  std::int64_t type = 0;
  EvalExpr(&type, code.data());
  EXPECT_EQ(type, language::kTypeReal);
  EXPECT_EQ(ResultSlot()->real, 1024.0);
  // 2^(-1) converted at once keeps the fraction that the INTEGER form truncates.
  code = Code({4, 2, 4, -1, 551, 588});
  EvalExpr(&type, code.data());
  EXPECT_EQ(type, language::kTypeReal);
  EXPECT_EQ(ResultSlot()->real, 0.5);
  // Without the conversion the power is an INTEGER.
  code = Code({4, 2, 4, 10, 551});
  EvalExpr(&type, code.data());
  EXPECT_EQ(type, language::kTypeInteger);
  EXPECT_EQ(ResultSlot()->integer, 1024);
}

struct RealCase {
  int key;
  double a, b, expected;  // expected NA: the missing value written
};

void ExpectReal(double got, double expected, const char* what, int key) {
  if (std::isnan(expected))
    EXPECT_TRUE(IsWrittenNA(got)) << what << " key " << key << " gave " << got;
  else
    EXPECT_EQ(got, expected) << what << " key " << key;
}

TEST_F(OperatorTest, RealArithmeticMissingValues) {
  const double inf = HUGE_VAL;
  const RealCase cases[] = {
      {468, 1.5, 2.25, 3.75}, {483, 1.5, 2.25, -0.75}, {494, 1.5, 2.0, 3.0}, {507, 3.0, 2.0, 1.5},
      {468, NA, 1.0, NA},     {468, 1.0, NA, NA},      {483, NA, NA, NA},    {494, 0.0, NA, NA},
      {507, 1.0, 0.0, NA},    {507, 0.0, 0.0, NA},     {507, NA, 2.0, NA},   {468, inf, 1.0, NA},
      {552, 2.0, 0.5, std::sqrt(2.0)}, {552, NA, 0.0, NA}, {552, -8.0, 1.0 / 3.0, NA},
  };
  for (const RealCase& c : cases) {
    Real(c.a);
    Real(c.b);
    const double got = RealOf(c.key);
    if (c.key == 552 && !std::isnan(c.expected))
      EXPECT_DOUBLE_EQ(got, c.expected);
    else if (c.key == 552)
      EXPECT_FALSE(runtime::IsValidValue(got)) << c.a << "^" << c.b;
    else
      ExpectReal(got, c.expected, "arithmetic", c.key);
    EvalStackPop();
  }
}

TEST_F(OperatorTest, UnaryMinusAndLag) {
  Int(5);
  EXPECT_EQ(IntOf(542), -5);
  EvalStackPop();
  Real(NA);
  EXPECT_TRUE(IsWrittenNA(RealOf(543)));
  EvalStackPop();
  Real(2.5);
  EXPECT_EQ(RealOf(543), -2.5);
  EvalStackPop();
  CurrentEntry() = 10;
  Int(3);
  EXPECT_EQ(IntOf(545), 7);
  EvalStackPop();
  Int(-2);  // a lead
  EXPECT_EQ(IntOf(545), 12);
  EvalStackPop();
}

// The REAL comparison table: both valid, one missing (either side), both missing.
TEST_F(OperatorTest, RealComparisonMissingValueTable) {
  struct Row {
    int key;
    const char* op;
    double lt, eq, gt;       // results for 1 op 2, 2 op 2, 3 op 2
    double one, both;        // one operand missing, both missing
  };
  const Row rows[] = {
      {547, "==", 0, 1, 0, 0.0, 1.0}, {563, "<>", 1, 0, 1, 1.0, 0.0},
      {560, ">", 0, 0, 1, NA, NA},    {571, "<", 1, 0, 0, NA, NA},
      {556, ">=", 0, 1, 1, NA, 1.0},  {567, "<=", 1, 1, 0, NA, 1.0},
  };
  for (const Row& r : rows) {
    const double pairs[][3] = {{1, 2, r.lt}, {2, 2, r.eq}, {3, 2, r.gt},
                               {NA, 1, r.one}, {1, NA, r.one}, {NA, NA, r.both}};
    for (const auto& p : pairs) {
      Real(p[0]);
      Real(p[1]);
      ExpectReal(RealOf(r.key), p[2], r.op, r.key);
      EvalStackPop();
    }
  }
}

TEST_F(OperatorTest, IntegerComparisonsGiveIntegers) {
  const IntCase cases[] = {{546, 3, 3, 1}, {562, 3, 3, 0}, {559, 4, 3, 1}, {570, 4, 3, 0},
                           {555, 3, 3, 1}, {566, 2, 3, 1}, {566, 4, 3, 0}, {555, -1, 0, 0}};
  for (const IntCase& c : cases) {
    Int(c.a);
    Int(c.b);
    EXPECT_EQ(IntOf(c.key), c.expected) << c.key;
    EvalStackPop();
  }
}

// The REAL logic table, and the INTEGER forms.
TEST_F(OperatorTest, LogicMissingValueTable) {
  const RealCase cases[] = {
      {574, 0.0, NA, 0.0}, {574, NA, 0.0, 0.0}, {574, 1.0, NA, NA}, {574, 2.0, -1.0, 1.0},
      {574, 1.0, 0.0, 0.0}, {574, NA, NA, NA},
      {578, 1.0, NA, NA},  {578, 0.0, NA, NA},  {578, 0.0, 3.0, 1.0}, {578, 0.0, 0.0, 0.0},
      {580, 1.0, 1.0, 0.0}, {580, 1.0, 0.0, 1.0}, {580, NA, 1.0, NA},
  };
  for (const RealCase& c : cases) {
    Real(c.a);
    Real(c.b);
    ExpectReal(RealOf(c.key), c.expected, "logic", c.key);
    EvalStackPop();
  }
  const RealCase nots[] = {{576, 0.0, 0, 1.0}, {576, 2.0, 0, 0.0}, {576, NA, 0, NA}};
  for (const RealCase& c : nots) {
    Real(c.a);
    ExpectReal(RealOf(c.key), c.expected, ".NOT.", c.key);
    EvalStackPop();
  }
  const IntCase ints[] = {{573, 2, 3, 1}, {573, 2, 0, 0}, {577, 0, 0, 0}, {577, 0, 5, 1},
                          {579, 1, 1, 0}, {579, 0, 1, 1}};
  for (const IntCase& c : ints) {
    Int(c.a);
    Int(c.b);
    EXPECT_EQ(IntOf(c.key), c.expected) << c.key;
    EvalStackPop();
  }
  Int(0);
  EXPECT_EQ(IntOf(575), 1);
}

TEST_F(OperatorTest, ComplexArithmetic) {
  struct Case {
    int key;
    double are, aim, bre, bim, re, im;
  };
  const Case cases[] = {
      {497, 1, 2, 3, 4, -5, 10},        {469, 1, 2, 3, 4, 4, 6},   {484, 1, 2, 3, 4, -2, -2},
      {508, -5, 10, 3, 4, 1, 2},        {508, 1, 0, 0, 1, 0, -1},
  };
  for (const Case& c : cases) {
    Cx(c.are, c.aim);
    Cx(c.bre, c.bim);
    EvalSlot* s = Apply(c.key);
    EXPECT_EQ(s->type, language::kTypeComplex);
    EXPECT_DOUBLE_EQ(s->complex.re, c.re) << c.key;
    EXPECT_DOUBLE_EQ(s->complex.im, c.im) << c.key;
    EvalStackPop();
  }
  // Division by zero gives the missing value, as REAL division does.
  Cx(1, 2);
  Cx(0, 0);
  EvalSlot* s = Apply(508);
  EXPECT_TRUE(IsWrittenNA(s->complex.re));
  EXPECT_TRUE(IsWrittenNA(s->complex.im));
  EvalStackPop();
  // REAL times COMPLEX both ways, negation, power: i^2 = -1.
  Real(2);
  Cx(1, -3);
  s = Apply(495);
  EXPECT_EQ(s->complex.re, 2);
  EXPECT_EQ(s->complex.im, -6);
  EvalStackPop();
  Cx(1, -3);
  Real(-1);
  s = Apply(496);
  EXPECT_EQ(s->complex.re, -1);
  EXPECT_EQ(s->complex.im, 3);
  s = Apply(544);
  EXPECT_EQ(s->complex.re, 1);
  EvalStackPop();
  Cx(0, 1);
  Cx(2, 0);
  s = Apply(553);
  EXPECT_NEAR(s->complex.re, -1.0, 1e-15);
  EXPECT_NEAR(s->complex.im, 0.0, 1e-15);
  EvalStackPop();
}

TEST_F(OperatorTest, ComplexEqualityComparesBothParts) {
  const double pairs[][5] = {{1, 2, 1, 2, 1}, {1, 2, 1, 3, 0}, {1, 2, 0, 2, 0}};
  for (const auto& p : pairs) {
    Cx(p[0], p[1]);
    Cx(p[2], p[3]);
    EXPECT_EQ(IntOf(548), static_cast<std::int64_t>(p[4]));
    EvalStackPop();
    Cx(p[0], p[1]);
    Cx(p[2], p[3]);
    EXPECT_EQ(IntOf(564), 1 - static_cast<std::int64_t>(p[4]));
    EvalStackPop();
  }
}

TEST_F(OperatorTest, StringJoinKeepsOneBlankSeparator) {
  struct Case {
    const char* a;
    const char* b;
    const char* expected;
  };
  const Case strings[] = {{"AB", "CD", "ABCD"}, {"AB   ", "CD", "AB CD"}, {nullptr, "X", "X"},
                          {"AB", nullptr, "AB"}};
  for (const Case& c : strings) {
    Str(c.a);
    Str(c.b);
    EXPECT_STREQ(TextOf(471), c.expected);
    EvalStackPop();
  }
  Str("AB");
  Int(12);
  EXPECT_STREQ(TextOf(470), "AB12");
  EvalStackPop();
  Str("AB ");
  Int(-3);
  EXPECT_STREQ(TextOf(470), "AB -3");
  EvalStackPop();
  // A join longer than 255 characters is cut to 255.
  std::string long_text(250, 'x');
  Str(long_text.c_str());
  Str("0123456789");
  EXPECT_EQ(std::strlen(TextOf(471)), 255u);
}

TEST_F(OperatorTest, StringComparisonsAreCaseSensitiveWithNullFirst) {
  struct Case {
    int key;
    const char* a;
    const char* b;
    std::int64_t expected;
  };
  const Case cases[] = {{549, "abc", "abc", 1}, {549, "abc", "ABC", 0}, {565, "abc", "ABC", 1},
                        {561, "b", "a", 1},     {572, "B", "a", 1},     {557, "a", "a", 1},
                        {568, "ab", "a", 0},    {572, nullptr, "", 1},  {549, nullptr, nullptr, 1}};
  for (const Case& c : cases) {
    Str(c.a);
    Str(c.b);
    EXPECT_EQ(IntOf(c.key), c.expected) << c.key << " " << (c.a ? c.a : "null");
    EvalStackPop();
  }
}

// A temporary array of COMPLEX elements, column-major.
language::MATRIX* ComplexArray(std::int64_t rows, std::int64_t cols, std::initializer_list<double> parts) {
  language::MATRIX* m = language::MATRIX::Create(0);
  m->SetType(language::kShapeRectangular, language::kTypeComplex);
  auto* data = static_cast<double*>(language::MATRIX::Dimension(m, rows, cols));
  std::copy(parts.begin(), parts.end(), data);
  return m;
}

TEST_F(OperatorTest, ComplexArrayOperators) {
  // A = [(1,1) (2,0); (0,1) (1,-1)] as 2 x 2, B = identity.
  language::MATRIX* a = ComplexArray(2, 2, {1, 1, 0, 1, 2, 0, 1, -1});
  language::MATRIX* id = ComplexArray(2, 2, {1, 0, 0, 0, 0, 0, 1, 0});
  Push(language::kTypeRectComplex)->address = a;
  Push(language::kTypeRectComplex)->address = id;
  auto* sum = static_cast<language::MATRIX*>(Apply(473)->address);
  const double* z = static_cast<const double*>(sum->RawData());
  EXPECT_EQ(z[0], 2);
  EXPECT_EQ(z[1], 1);
  EXPECT_EQ(z[6], 2);
  EvalStackPop();
  Push(language::kTypeRectComplex)->address = a;
  Push(language::kTypeRectComplex)->address = a;
  auto* product = static_cast<language::MATRIX*>(Apply(503)->address);
  z = static_cast<const double*>(product->RawData());
  // (A*A)(1,1) = (1+i)^2 + 2*i = 4i; (A*A)(2,2) = i*2 + (1-i)^2 = 0.
  EXPECT_EQ(z[0], 0);
  EXPECT_EQ(z[1], 4);
  EXPECT_EQ(z[6], 0);
  EXPECT_EQ(z[7], 0);
  EvalStackPop();
  // A divided by i.
  Push(language::kTypeRectComplex)->address = a;
  Cx(0, 1);
  auto* scaled = static_cast<language::MATRIX*>(Apply(510)->address);
  z = static_cast<const double*>(scaled->RawData());
  EXPECT_DOUBLE_EQ(z[0], 1);   // (1+i)/i = 1 - i
  EXPECT_DOUBLE_EQ(z[1], -1);
  EvalStackPop();
  // Sizes that do not fit raise error 602.
  language::MATRIX* row = ComplexArray(1, 2, {1, 0, 1, 0});
  Push(language::kTypeRectComplex)->address = a;
  Push(language::kTypeRectComplex)->address = row;
  EXPECT_EQ(testing::ErrorOf([] { CallBuiltinBody(486); }), 602);
}

}  // namespace
}  // namespace quob::interp

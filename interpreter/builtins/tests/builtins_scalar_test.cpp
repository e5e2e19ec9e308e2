// Scalar, complex and string built-ins of the expression machine, checked
// against closed forms and against reference values computed with scipy.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "interpreter/testing/machine_test_util.h"
#include "interpreter/testing/scalar_body_fixture.h"

namespace quob::interp {
namespace {

using testing_support::IsWrittenNA;
using testing_support::NA;
using BuiltinTest = testing_support::ScalarBodyTest;

// Calls scalar, complex and string built-ins by numeric key and compares the slot they leave on
// the evaluation stack with closed forms, edge-case values or a reference table. Operands are
// pushed left to right, the result is read through RealOf, IntOf, TextOf or Apply, and
// EvalStackPop removes it before the next case. A NaN in a table of expected values stands for the
// missing value and is tested with IsWrittenNA, since a NaN equals nothing. Tests that install
// size queries must put the previous ones back, because the queries outlast the test body.
struct Row1 {
  int key;
  double x, expected;  // expected NaN: the missing value written
};

TEST_F(BuiltinTest, ElementaryFunctionsAndTheirDomains) {
  // Several pairs straddle a limit: key 103 takes 1e-16 for zero but not 1e-14, and key 106 passes
  // -1e49 but turns 2e50 into missing. Key 102 measures from the floor, so -1.25 gives -1.25 -
  // (-2) = 0.75.
  const Row1 rows[] = {
      {43, 0.0, NA},     {43, -1.0, NA},   {43, std::numbers::e, 1.0}, {46, -1.0, NA},
      {46, 2.25, 1.5},   {52, 1.5, NA},    {53, -1.0001, NA},          {52, 1.0, 0.0},
      {47, -3.0, -1.0},  {47, 0.0, 0.0},   {247, -2.0, 0.0},           {247, 2.0, 2.0},
      {249, -2.0, -2.0}, {249, 2.0, 0.0},  {102, -1.25, 0.75},         {106, 2e50, NA},
      {106, -1e49, -1e49}, {105, NA, 0.0}, {105, 0.0, 1.0},            {64, 2.54, 1.0},
      {103, 1e-16, 1.0}, {103, 1e-14, 0.0}, {110, 0.0, 0.3989422804014327},
      {49, 1.0, 1.0 / std::tan(1.0)},      {51, 0.5, 1.0 / std::sin(0.5)},
  };
  for (const Row1& r : rows) {
    Real(r.x);
    const double got = RealOf(r.key);
    if (std::isnan(r.expected))
      EXPECT_TRUE(IsWrittenNA(got)) << r.key << "(" << r.x << ")";
    else
      EXPECT_NEAR(got, r.expected, 1e-15) << r.key << "(" << r.x << ")";
    EvalStackPop();
  }
}

TEST_F(BuiltinTest, MissingStaysMissingLeavesTheSlotAsItIs) {
  // An infinity counts as missing; the functions that pass missing values through keep it.
  for (int key : {38, 40, 42, 49, 54, 55, 44, 45, 47, 247, 102, 103, 106, 110, 117, 119}) {
    Real(HUGE_VAL);
    // Exact equality also fails on NaN, so this proves that the infinity was kept and not replaced
    // by the written missing value.
    EXPECT_EQ(RealOf(key), HUGE_VAL) << key;
    EvalStackPop();
  }
}

TEST_F(BuiltinTest, TwoOperandRealFunctions) {
  struct Row {
    int key;
    double a, b, expected;
  };
  // Key 48 gives the size of a the sign of b, and zero when b is zero. Keys 99 and 100 pick the
  // larger and the smaller operand, but a missing operand is not skipped: it makes the result
  // missing.
  const Row rows[] = {
      {48, -3.0, 2.0, 3.0}, {48, 3.0, -0.5, -3.0}, {48, 3.0, 0.0, 0.0}, {48, NA, 1.0, NA},
      {99, 1.0, 2.0, 2.0},  {100, 1.0, 2.0, 1.0},  {99, NA, 2.0, NA},   {100, 1.0, NA, NA},
      {109, 4.0, 0.5, 2.0}, {109, std::numbers::e, 0.0, 1.0},           {109, NA, 1.0, NA},
      {118, NA, 1.0, NA},
  };
  for (const Row& r : rows) {
    Real(r.a);
    Real(r.b);
    const double got = RealOf(r.key);
    if (std::isnan(r.expected))
      EXPECT_TRUE(IsWrittenNA(got)) << r.key;
    else
      EXPECT_DOUBLE_EQ(got, r.expected) << r.key << "(" << r.a << ", " << r.b << ")";
    EvalStackPop();
  }
}

TEST_F(BuiltinTest, RoundGoesHalfAwayFromZero) {
  struct Row {
    double x;
    std::int64_t n;
    double expected;
  };
  // 1.005 is stored slightly below its decimal value, so plain scaling and rounding would give
  // 1.00 instead of 1.01. The exact tie 0.125 tells rounding away from zero (0.13) from rounding
  // to even (0.12). A negative n rounds left of the point, here to hundreds.
  const Row rows[] = {{2.5, 0, 3.0}, {-2.5, 0, -3.0}, {1.005, 2, 1.01}, {1234.5678, -2, 1200.0},
                      {0.125, 2, 0.13}, {-0.0049, 2, 0.0}};
  for (const Row& r : rows) {
    Real(r.x);
    Int(r.n);
    EXPECT_DOUBLE_EQ(RealOf(101), r.expected) << r.x << ", " << r.n;
    EvalStackPop();
  }
  Real(HUGE_VAL);
  Int(2);
  EXPECT_EQ(RealOf(101), HUGE_VAL);
}

TEST_F(BuiltinTest, IntegerAndCycleFunctions) {
  struct Row {
    int key;
    std::int64_t a, b, expected;
  };
  // The remainder (60) takes the sign of the dividend, and INT64_MIN with -1 needs its own guard
  // because the plain C++ operation overflows. Key 58 maps an entry into 1..length, so 0 gives 12
  // and 13 gives 1. Key 277 is the place of (i, j) in a packed lower triangle, in either index
  // order: (3, 2) gives 3·2/2 + 2 = 5.
  const Row rows[] = {
      {60, -7, 3, -1},   {60, 7, -3, 1},    {60, 7, 0, 0},     {60, INT64_MIN, -1, 0},
      {61, 7, 2, 3},     {61, -7, 2, -3},   {96, -2, 5, 5},    {97, -2, 5, -2},
      {58, 0, 12, 12},   {58, 13, 12, 1},   {58, 12, 12, 12},  {58, -1, 12, 11},
      {58, 5, 0, 0},     {59, 13, 12, 2},   {59, 12, 12, 1},   {59, 0, 12, 0},
      {59, -12, 12, 1},  {59, 5, 0, 0},     {277, 2, 3, 5},    {277, 3, 2, 5},
      {277, 1, 1, 1},
  };
  for (const Row& r : rows) {
    Int(r.a);
    Int(r.b);
    EXPECT_EQ(IntOf(r.key), r.expected) << r.key << "(" << r.a << ", " << r.b << ")";
    EvalStackPop();
  }
  // The reverse of key 277: each row holds a packed position, then its row from key 275 and its
  // column from key 276. Position 7 is the first after the six of a 3 x 3 triangle, hence (4, 1).
  const std::int64_t packed[][3] = {{5, 3, 2}, {1, 1, 1}, {6, 3, 3}, {7, 4, 1}};
  for (const auto& p : packed) {
    Int(p[0]);
    EXPECT_EQ(IntOf(275), p[1]) << p[0];
    EvalStackPop();
    Int(p[0]);
    EXPECT_EQ(IntOf(276), p[2]) << p[0];
    EvalStackPop();
  }
  Int(-9);
  EXPECT_EQ(IntOf(98), 9);
  EvalStackPop();
  // An integer division by zero still leaves a result of 0 on the stack and reports the problem
  // through LastErrorNumber.
  Int(7);
  Int(0);
  EXPECT_EQ(IntOf(61), 0);
  EXPECT_EQ(runtime::LastErrorNumber, 1511);
}

TEST_F(BuiltinTest, FunctionsWithoutOperandsPushTheirResult) {
  EXPECT_DOUBLE_EQ(RealOf(63), 11.1);
  EvalStackPop();
  // The clock is read before the call so that it is a lower bound; five seconds of slack allow for
  // a slow run.
  const auto before = static_cast<std::int64_t>(std::time(nullptr));
  const std::int64_t now = IntOf(62);
  EXPECT_GE(now, before);
  EXPECT_LE(now, before + 5);
  EvalStackPop();
  InterpreterSizeQueries queries;
  queries.default_series_length = [] { return std::int64_t{500}; };
  queries.frequency_size = [] { return std::int64_t{8}; };
  const InterpreterSizeQueries previous = SetInterpreterSizeQueries(queries);
  EXPECT_EQ(IntOf(94), 500);
  EvalStackPop();
  EXPECT_EQ(IntOf(190), 8);
  EvalStackPop();
  // %ZLAG(j, x) at N = 8: t = (j-1) 2 pi / 8 x; the point (cos t, -sin t).
  Int(3);
  Real(1.0);
  // With j = 3 and x = 1 the angle is 2 · 2π/8 = π/2, which gives the point (0, -1).
  EvalSlot* s = Apply(188);
  EXPECT_EQ(s->type, language::kTypeComplex);
  EXPECT_NEAR(s->complex.re, 0.0, 1e-15);
  EXPECT_NEAR(s->complex.im, -1.0, 1e-15);
  EvalStackPop();
  Int(3);
  // A missing x acts like a zero angle and gives 1. The comparison with -0.0 accepts either sign
  // of zero.
  Real(NA);
  s = Apply(188);
  EXPECT_EQ(s->complex.re, 1.0);
  EXPECT_EQ(s->complex.im, -0.0);
  EvalStackPop();
  SetInterpreterSizeQueries(previous);
}

TEST_F(BuiltinTest, FrequencyTransformSize) {
  InterpreterSizeQueries queries;
  queries.periods_per_year = [] { return std::int64_t{12}; };
  const InterpreterSizeQueries previous = SetInterpreterSizeQueries(queries);
  Int(100);
  EXPECT_EQ(IntOf(189), 192);  // 3 * 2^6 for a monthly calendar
  EvalStackPop();
  SetInterpreterSizeQueries(previous);
  // With the previous queries back, the result is the next power of two above 100. That size would
  // not suit the monthly case, as 128 is not a multiple of 12, and 96 would be too small.
  Int(100);
  EXPECT_EQ(IntOf(189), 128);
}

// Reference values of the distribution and special-function built-ins.
TEST_F(BuiltinTest, DistributionsMatchReferenceValues) {
  std::ifstream in(QUOB_SOURCE_DIR "/interpreter/testing/fixtures/scalar_distributions.csv");
  ASSERT_TRUE(in) << "fixture missing";
  std::string line;
  // The first line is a header and is dropped.
  std::getline(in, line);
  int checked = 0;
  while (std::getline(in, line)) {
    std::stringstream fields(line);
    std::string key_text, kinds, cell;
    std::getline(fields, key_text, ',');
    std::getline(fields, kinds, ',');
    // Four operand cells are read whatever the key needs, and std::stod throws on text without a
    // number, so unused cells must hold a number too. The length of kinds decides how many are
    // pushed and must not exceed four.
    double ops[4], expected, tolerance;
    for (double& op : ops) {
      std::getline(fields, cell, ',');
      op = std::stod(cell);
    }
    std::getline(fields, cell, ',');
    expected = std::stod(cell);
    std::getline(fields, cell, ',');
    tolerance = std::stod(cell);
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      if (kinds[k] == 'I')
        Int(static_cast<std::int64_t>(ops[k]));
      else
        Real(ops[k]);
    }
    const int key = std::stoi(key_text);
    const double got = RealOf(key);
    // The tolerance is absolute for expected values up to 1 in size and relative above: with 1e-10
    // and an expected 200, a difference of 2e-8 passes.
    EXPECT_NEAR(got, expected, tolerance * std::max(1.0, std::fabs(expected))) << "key " << key;
    EvalStackPop();
    ++checked;
  }
  // Without this check a table holding nothing but its header would pass.
  EXPECT_GT(checked, 0);
}

TEST_F(BuiltinTest, ComplexFunctions) {
  struct Row {
    int key;
    double re, im, out_re, out_im;
  };
  const double pi = std::numbers::pi;
  const Row rows[] = {
      {181, -1.0, 0.0, 0.0, pi},                    // log of a negative real: (log|a|, pi)
      {181, -std::numbers::e, 0.0, 1.0, pi},
      {183, -4.0, 0.0, 0.0, 2.0},
      {180, 0.0, pi, -1.0, 0.0},
      {184, 1.0, 2.0, 1.0, -2.0},
  };
  for (const Row& r : rows) {
    Cx(r.re, r.im);
    EvalSlot* s = Apply(r.key);
    EXPECT_EQ(s->type, language::kTypeComplex);
    EXPECT_NEAR(s->complex.re, r.out_re, 1e-15) << r.key;
    EXPECT_NEAR(s->complex.im, r.out_im, 1e-15) << r.key;
    EvalStackPop();
  }
  // These keys return a real number, so the row type is reused with the result in out_re, and
  // out_im is not looked at.
  const Row reals[] = {{182, 3.0, -4.0, 5.0, 0}, {182, -2.0, 0.0, 2.0, 0}, {185, 0.0, 1.0, pi / 2, 0},
                       {178, 1.5, -2.5, 1.5, 0}, {179, 1.5, -2.5, -2.5, 0}};
  for (const Row& r : reals) {
    Cx(r.re, r.im);
    EXPECT_NEAR(RealOf(r.key), r.out_re, 1e-15) << r.key;
    EvalStackPop();
  }
  Real(1.0);
  Real(-2.0);
  EvalSlot* s = Apply(177);
  EXPECT_EQ(s->type, language::kTypeComplex);
  EXPECT_EQ(s->complex.re, 1.0);
  EXPECT_EQ(s->complex.im, -2.0);
  EvalStackPop();
  // Converting a missing real gives 0 + 0i; the missing value is not carried into the complex
  // number.
  Real(NA);
  s = Apply(186);
  EXPECT_EQ(s->complex.re, 0.0);
  EXPECT_EQ(s->complex.im, 0.0);
  EvalStackPop();
  // The angle is (2 - 1) · 2π/4 = π/2, so the result is i. A zero second operand, tested next,
  // gives 1 instead of dividing by zero.
  Int(2);
  Int(4);
  s = Apply(187);
  EXPECT_NEAR(s->complex.re, 0.0, 1e-15);
  EXPECT_NEAR(s->complex.im, 1.0, 1e-15);
  EvalStackPop();
  Int(2);
  Int(0);
  s = Apply(187);
  EXPECT_EQ(s->complex.re, 1.0);
  EXPECT_EQ(s->complex.im, 0.0);
}

TEST_F(BuiltinTest, SubstringsAndCase) {
  struct Row {
    int key;
    const char* s;
    std::int64_t n, m;
    const char* expected;
  };
  // Counts beyond the text are cut to its length. A negative count returns the whole text for key
  // 320 but skips that many leading characters for 321. Key 322 counts positions from 1, takes a
  // length of 0 as "to the end" and a start of 0 as the last character. A null string acts as an
  // empty one.
  const Row rows[] = {
      {320, "ABCDEF", 2, 0, "AB"},    {320, "ABCDEF", -1, 0, "ABCDEF"}, {320, "ABC", 10, 0, "ABC"},
      {320, "ABC", 0, 0, ""},         {321, "ABCDEF", 2, 0, "EF"},      {321, "ABCDEF", -2, 0, "CDEF"},
      {321, "AB", 5, 0, "AB"},        {322, "ABCDEF", 2, 3, "BCD"},     {322, "ABCDEF", 3, 0, "CDEF"},
      {322, "ABCDEF", 0, 1, "F"},     {322, "ABC", 9, 2, ""},           {324, "ab", 3, 0, "ababab"},
      {324, "ab", 0, 0, ""},          {324, "ab", -2, 0, ""},           {320, nullptr, 3, 0, ""},
  };
  for (const Row& r : rows) {
    Str(r.s);
    Int(r.n);
    // Only key 322 takes a third operand; pushing one for the others would put the wrong value on
    // top of the stack.
    if (r.key == 322) Int(r.m);
    EXPECT_STREQ(TextOf(r.key), r.expected) << r.key << " " << (r.s ? r.s : "null") << " " << r.n;
    EvalStackPop();
  }
  Str("aBc1");
  EXPECT_STREQ(TextOf(325), "ABC1");
  EvalStackPop();
  Str("aBc1");
  EXPECT_STREQ(TextOf(326), "abc1");
  EvalStackPop();
  Str(nullptr);
  EXPECT_EQ(IntOf(323), 0);
  EvalStackPop();
  Str("abc ");
  EXPECT_EQ(IntOf(323), 4);
  EvalStackPop();
  // A repetition longer than 255 characters is cut to 255.
  Str("0123456789");
  Int(40);
  EXPECT_EQ(std::strlen(TextOf(324)), 255u);
}

TEST_F(BuiltinTest, CompareMatchFindTrimEscape) {
  struct Row {
    int key;
    const char* a;
    const char* b;
    std::int64_t expected;
  };
  // Key 327 respects case and 328 ignores it, and a null string sorts before "a". In the masks of
  // key 329, # matches a digit, ? one character and * a run of them. Key 332 ignores case and
  // returns a position counted from 1, or 0 when nothing is found.
  const Row rows[] = {
      {327, "abc", "abd", -1}, {327, "b", "a", 1},       {327, "A", "a", -1}, {328, "A", "a", 0},
      {328, "abd", "ABC", 1},  {327, nullptr, "a", -1},  {329, "X12", "X##", 1}, {329, "X1A", "X##", 0},
      {329, "GDP_US", "GDP*", 1}, {329, "ab", "a?", 1}, {332, "abcdef", "CD", 3}, {332, "abc", "x", 0},
  };
  for (const Row& r : rows) {
    Str(r.a);
    Str(r.b);
    EXPECT_EQ(IntOf(r.key), r.expected) << r.key << " " << (r.a ? r.a : "null") << " " << r.b;
    EvalStackPop();
  }
  Str("  \"quoted text\"  ");
  EXPECT_STREQ(TextOf(330), "quoted text");
  EvalStackPop();
  // The operands are the text, the set of characters to escape and the prefix put before each of
  // them.
  Str("a_b%c");
  Str("_%");
  Str("\\");
  EXPECT_STREQ(TextOf(331), "a\\_b\\%c");
  EvalStackPop();
  Str("a_b");
  Str("_");
  Str("");
  EXPECT_STREQ(TextOf(331), "a_b");
}

TEST_F(BuiltinTest, LabelsFromLabelsAndNumbers) {
  Label("AB");
  Label("CD");
  EvalSlot* s = Apply(318);
  EXPECT_EQ(s->type, language::kTypeLabel);
  // The length is given explicitly because a label that fills all 16 characters has no terminator.
  // The blanks that pad the first label are dropped before joining, or CD would not follow AB
  // directly.
  EXPECT_EQ(std::string(s->label, 16), "ABCD            ");
  EvalStackPop();
  Label("ABCDEFGHIJKL");
  Label("MNOPQRST");
  // The two labels have 12 + 8 = 20 characters; the last four, QRST, are cut.
  s = Apply(318);
  EXPECT_EQ(std::string(s->label, 16), "ABCDEFGHIJKLMNOP");
  EvalStackPop();
  Int(-42);
  s = Apply(319);
  EXPECT_EQ(s->type, language::kTypeLabel);
  // A label made from a number is filled up with zero bytes, not with blanks as in the joined
  // label above.
  EXPECT_EQ(std::string(s->label, 16), std::string("-42") + std::string(13, '\0'));
}

TEST_F(BuiltinTest, ValueReadsTheLeadingDecimalNumber) {
  struct Row {
    const char* text;
    double expected;
  };
  // The number ends at the first character that cannot extend it, so "1e" gives 1 because no
  // digits follow the exponent mark. The words inf and nan and the hexadecimal 0x10 are forms that
  // strtod would accept; here they give 0.
  const Row rows[] = {{"  12.5abc", 12.5}, {"-3e2", -300.0}, {"1e", 1.0},    {".5", 0.5},
                      {"abc", 0.0},       {"", 0.0},        {nullptr, 0.0}, {"inf", 0.0},
                      {"nan", 0.0},       {"0x10", 0.0},    {"+7.", 7.0},   {"-", 0.0}};
  for (const Row& r : rows) {
    Str(r.text);
    EXPECT_EQ(RealOf(333), r.expected) << (r.text ? r.text : "null");
    EvalStackPop();
  }
}

TEST_F(BuiltinTest, StrvalFormatsByPicture) {
  struct Row {
    double x;
    const char* picture;
    const char* expected;
  };
  // The # signs fix the width, so "##.##" is five wide and 3.14 gets a leading blank. A * before
  // the point takes just the width needed, and a * alone prints six decimals.
  const Row rows[] = {{3.14159, "##.##", " 3.14"}, {3.14159, "*.###", "3.142"},
                      {42.0, "####", "  42"},       {2.5, "*", "2.500000"}};
  for (const Row& r : rows) {
    Real(r.x);
    Str(r.picture);
    EXPECT_STREQ(TextOf(336), r.expected) << r.picture;
    EvalStackPop();
  }
  Real(1.0);
  Str("*#");
  EXPECT_EQ(testing::ErrorOf([] { CallBuiltinBody(336); }), 1204);
}

}  // namespace
}  // namespace quob::interp

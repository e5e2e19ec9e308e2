// Polynomial built-ins: closed-form sums, products, series division and values,
// and roots against numpy (fixture).
#include <algorithm>

#include "interpreter/testing/expression_body_fixture.h"
#include "numerics/complex_kernels.h"

namespace quob::interp::testing_support {
namespace {

// Checks polynomial built-ins 373 to 380 on coefficient vectors that start with the constant term,
// so {1, 2, 3} stands for 1 + 2z + 3z². Operands are pushed in order before a key is applied, and
// results are compared with hand-worked coefficients or with a table of roots. Key 378 returns the
// complex roots, 379 just the real ones, and 380 a single real number taken from them.
class PolynomialBodyTest : public ExpressionBodyTest {};

TEST_F(PolynomialBodyTest, Arithmetic) {
  // A difference keeps its full length even when the leading terms cancel, hence three zeros. The
  // last product is (2 + z²)(-1 + 3z) = -2 + 6z - z² + 3z³.
  struct Case {
    int key;
    std::vector<double> p, q;
    std::vector<double> expected;
  } cases[] = {
      {373, {1, 2}, {1, 2, 3}, {2, 4, 3}},
      {374, {1, 2, 3}, {1, 2, 3}, {0, 0, 0}},
      {374, {1}, {0, 1, 1}, {1, -1, -1}},
      {375, {1, -0.5}, {1, 0.5}, {1, 0, -0.25}},
      {375, {2, 0, 1}, {-1, 3}, {-2, 6, -1, 3}},
  };
  for (const Case& c : cases) {
    Vec(c.p), Vec(c.q);
    const Result r = ArrayOf(c.key);
    EXPECT_EQ(r.values, c.expected) << c.key;
  }
}

TEST_F(PolynomialBodyTest, SeriesDivision) {
  Vec({1}), Vec({1, -0.5}), Int(3);
  EXPECT_EQ(ArrayOf(376).values, (std::vector<double>{1, 0.5, 0.25, 0.125}));
  ResetEvalStack();
  // (1 + z)/(1 - z) = 1 + 2z + 2z² + ...; the default degree is dq - dp = 0.
  Vec({1, 1}), Vec({1, -1}), Int(4);
  EXPECT_EQ(ArrayOf(376).values, (std::vector<double>{1, 2, 2, 2, 2}));
  ResetEvalStack();
  Vec({1}), Vec({1, -1, 0.5}), Int(0);
  EXPECT_EQ(ArrayOf(376).values, (std::vector<double>{1, 1, 0.5}));  // degree dq - dp = 2
  ResetEvalStack();
  // Here dq - dp = 0 - 2 is negative, so the default degree leaves no coefficients and the result
  // is empty.
  Vec({1, 2, 3}), Vec({1}), Int(0);
  EXPECT_EQ(ArrayOf(376).rows, 0);
}

TEST_F(PolynomialBodyTest, Value) {
  Vec({1, 2, 3}), Real(2);
  EXPECT_DOUBLE_EQ(RealOf(377), 17);
  Vec({0.5, -1, 0, 2}), Real(-1.5);
  EXPECT_DOUBLE_EQ(RealOf(377), 0.5 + 1.5 - 6.75);
}

TEST_F(PolynomialBodyTest, RootsAgainstNumpy) {
  for (const auto& row : ReadFixture("polynomial_roots.csv")) {
    const std::vector<double> c = Numbers(row[0]);
    std::vector<double> expected = Numbers(row[1]);
    Vec(c);
    std::vector<double> got = ArrayOf(379).values;
    ResetEvalStack();
    ASSERT_EQ(got.size(), expected.size()) << row[0];
    // Both lists are sorted because the order in which the roots are found is not part of the
    // check.
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-9) << row[0];
    Vec(c);
    EXPECT_NEAR(RealOf(380), std::stod(row[2]), 1e-9) << row[0];
    ResetEvalStack();
    Vec(c);
    EvalSlot* s = Apply(378);
    EXPECT_EQ(s->type, ArrayTypeId(language::kShapeVector, language::kTypeComplex));
    // A polynomial with c.size() coefficients has degree c.size() - 1 and that many complex roots,
    // repeated ones included.
    EXPECT_EQ(static_cast<language::MATRIX*>(s->address)->Rows(), static_cast<std::int64_t>(c.size() - 1));
    ResetEvalStack();
  }
}

TEST_F(PolynomialBodyTest, RootsEdgeCases) {
  Vec({1, 0, 1});  // roots ±i
  EXPECT_EQ(ArrayOf(379).rows, 0);
  ResetEvalStack();
  Vec({1, 0, 1});
  EvalSlot* s = Apply(378);
  const auto* z = static_cast<const numerics::Complex*>(static_cast<language::MATRIX*>(s->address)->RawData());
  // Either conjugate may come first, so the size of one imaginary part and the sum of both are
  // tested.
  EXPECT_NEAR(std::fabs(z[0].im), 1, 1e-12);
  EXPECT_NEAR(z[0].im + z[1].im, 0, 1e-12);
  ResetEvalStack();
  Vec({1, -1.5, 0.5});  // roots 1 and 2
  EXPECT_NEAR(RealOf(380), 1, 1e-12);
  Vec({4});  // no roots
  EXPECT_TRUE(IsWrittenNA(RealOf(380)));
  Vec({4});
  EXPECT_EQ(ArrayOf(378).rows, 0);
}

}  // namespace
}  // namespace quob::interp::testing_support

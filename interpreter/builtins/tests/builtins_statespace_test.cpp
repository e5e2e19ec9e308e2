// State-space initialisation: presample variances against scipy's discrete
// Lyapunov solution (fixture) and closed forms, diffuse parts of unit roots,
// and the stable-direction rows.
#include "interpreter/testing/expression_body_fixture.h"

namespace quob::interp::testing_support {
namespace {

class StateSpaceBodyTest : public ExpressionBodyTest {
 protected:
  // The three parts of a %DLMINIT result, each as logical elements row by row.
  std::vector<Result> DlmParts() {
    EvalSlot* s = Apply(204);
    EXPECT_EQ(s->type, language::kTypeVectorRectReal);
    auto* v = static_cast<language::MATRIX*>(s->address);
    std::vector<Result> parts;
    for (int k = 0; k < 3; ++k) {
      auto* m = reinterpret_cast<language::MATRIX*>(static_cast<unsigned char*>(v->RawData()) + k * v->ElementSize());
      OperandView view;
      MatrixOperandView(&view, m);
      Result r;
      r.rows = view.rows, r.cols = view.cols;
      for (std::int64_t i = 0; i < view.rows; ++i)
        for (std::int64_t j = 0; j < view.cols; ++j) r.values.push_back(OperandReal(view, i, j));
      parts.push_back(r);
    }
    ResetEvalStack();
    return parts;
  }
};

TEST_F(StateSpaceBodyTest, PresampleVarianceAgainstScipy) {
  for (const auto& row : ReadFixture("presample_variance.csv")) {
    const std::vector<double> a = Numbers(row[0]), sw = Numbers(row[1]), v = Numbers(row[2]);
    const auto n = static_cast<std::int64_t>(std::lround(std::sqrt(a.size())));
    Rect(n, n, a), Sym(n, sw);
    const Result r = ArrayOf(203);
    ResetEvalStack();
    ASSERT_EQ(r.rows, n);
    for (std::size_t k = 0; k < v.size(); ++k) EXPECT_NEAR(r.values[k], v[k], 1e-10) << k;
    // The same through %DLMINIT with an identity F given and a constant.
    std::vector<double> eye(static_cast<std::size_t>(n * n), 0.0), z(static_cast<std::size_t>(n), 1.0);
    for (std::int64_t i = 0; i < n; ++i) eye[i * n + i] = 1;
    Rect(n, n, a), Sym(n, sw), Rect(n, n, eye), Vec(z);
    const auto parts = DlmParts();
    for (std::size_t k = 0; k < v.size(); ++k) EXPECT_NEAR(parts[0].values[k], v[k], 1e-10);
    for (double d : parts[2].values) EXPECT_NEAR(d, 0, 1e-12);
    EXPECT_EQ(parts[1].rows, n);
  }
}

TEST_F(StateSpaceBodyTest, ScalarModels) {
  Rect(1, 1, {0.6}), Sym(1, {2});
  EXPECT_NEAR(ArrayOf(203).values[0], 2 / (1 - 0.36), 1e-12);
  ResetEvalStack();
  // Stable mean: (1 - a)⁻¹ z.
  Rect(1, 1, {0.6}), Sym(1, {2}), Rect(0, 0, {}), Vec({0.8});
  auto parts = DlmParts();
  EXPECT_NEAR(parts[1].values[0], 2.0, 1e-12);
  // A random walk: finite variance 0, diffuse variance 1.
  Rect(1, 1, {1}), Sym(1, {1}), Rect(0, 0, {}), Vec({});
  parts = DlmParts();
  EXPECT_NEAR(parts[0].values[0], 0, 1e-12);
  EXPECT_NEAR(parts[2].values[0], 1, 1e-12);
  // A local linear trend with a stable cycle: two unit roots, one stable root.
  Rect(3, 3, {1, 1, 0, 0, 1, 0, 0, 0, 0.5}), Sym(1, {1}), Rect(3, 1, {0, 0, 1}), Vec({});
  parts = DlmParts();
  EXPECT_NEAR(parts[0].At(2, 2), 1 / 0.75, 1e-10);
  EXPECT_NEAR(parts[2].At(0, 0) + parts[2].At(1, 1) + parts[2].At(2, 2), 2, 1e-10);  // a projector of rank 2
}

TEST_F(StateSpaceBodyTest, StableDirections) {
  Rect(2, 2, {0.5, 0.1, 0, 0.3});
  Result g = ArrayOf(462);
  EXPECT_EQ(g.rows, 2);
  EXPECT_EQ(g.values, (std::vector<double>{1, 0, 0, 1}));
  ResetEvalStack();
  Rect(2, 2, {1, 0, 0, 1});
  EXPECT_EQ(ArrayOf(462).rows, 0);
  ResetEvalStack();
  Rect(2, 2, {1, 0, 0, 0.5});
  g = ArrayOf(462);
  ASSERT_EQ(g.rows, 1);
  EXPECT_NEAR(std::fabs(g.values[1]), 1, 1e-12);  // the stable direction is the second axis
  EXPECT_NEAR(g.values[0], 0, 1e-12);
  ResetEvalStack();
  // 0.9999995 counts as a unit root.
  Rect(2, 2, {0.9999995, 0, 0, 0.5});
  EXPECT_EQ(ArrayOf(462).rows, 1);
}

TEST_F(StateSpaceBodyTest, Errors) {
  Rect(2, 3, {1, 0, 0, 0, 1, 0}), Sym(2, {1, 0, 0, 1});
  EXPECT_EQ(ErrorOfKey(203), 603);
  Rect(2, 2, {0.5, 0, 0, 0.5}), Sym(3, std::vector<double>(9, 0.0));
  EXPECT_EQ(ErrorOfKey(203), 602);
  Rect(2, 2, {0.5, 0, 0, 0.5}), Sym(2, {1, 0, 0, 1}), Rect(2, 1, {1, 1}), Vec({});
  EXPECT_EQ(ErrorOfKey(204), 602);  // SW must be 1 x 1 for one shock
  Rect(2, 2, {0.5, 0, 0, 0.5}), Sym(1, {1}), Rect(2, 1, {1, 1}), Vec({1, 2, 3});
  EXPECT_EQ(ErrorOfKey(204), 602);
  Rect(1, 2, {1, 0});
  EXPECT_EQ(ErrorOfKey(462), 603);
}

}  // namespace
}  // namespace quob::interp::testing_support

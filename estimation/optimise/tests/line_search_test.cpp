// Step control, Brent's line minimisation, the direction check and the damped BFGS update.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "estimation/optimise/optimizer.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

class LineSearchTest : public ::testing::Test {
 protected:
  void SetUp() override { AlphaCycle() = 0; }
  void TearDown() override { ResetOptimizerSettings(); }
  static Optimizer Make(std::int64_t n) {
    Optimizer o;
    Optimizer::Init(o, n, false);
    Optimizer::AllocateHillClimbing(o, n, false);
    return o;
  }
};

// One trial judged from a fresh state at f0 = 10 with the first step 1.
struct StepCase {
  const char* name;
  bool exact;
  double trial_value;
  double ratio;
  int result;
  double next_step;
};

TEST_F(LineSearchTest, StepControlJudgesOneTrial) {
  const double na = runtime::MissingValue();
  const StepCase cases[] = {
      {"ratio 0.95 doubles the step", false, 9.0, 0.95, 1, 2.0},
      {"ratio 0.5 accepts", false, 9.0, 0.5, 0, 1.0},
      {"ratio 1.2 accepts", false, 9.0, 1.2, 0, 1.0},
      {"ratio below delta halves toward the lower step", false, 9.99, 0.05, -1, 0.5},
      {"NA trial halves toward the lower step", false, na, 0.0, -1, 0.5},
      {"exact: an improvement without an upper bracket extends", true, 9.0, 0.0, 2, 2.0},
      {"exact: a value above the lower one completes the bracket", true, 11.0, 0.0, 0, 1.0},
      {"exact: NA shrinks", true, na, 0.0, -1, 0.5},
  };
  for (const StepCase& c : cases) {
    Optimizer o = Make(1);
    Optimizer::ResetStepControl(o, 10.0, 1.0);
    o.step.trial_value = c.trial_value;
    EXPECT_EQ(Optimizer::StepControl(c.ratio, c.exact, o), c.result) << c.name;
    EXPECT_DOUBLE_EQ(o.step.trial_step, c.next_step) << c.name;
    if (runtime::IsValidValue(c.trial_value) && c.trial_value < 10.0) {
      EXPECT_EQ(o.step.best_step, 1.0) << c.name;
    } else {
      EXPECT_EQ(o.step.best_step, 0.0) << c.name;
    }
  }
}

TEST_F(LineSearchTest, GrowingStepIsBisectedOnceAnUpperBracketExists) {
  Optimizer o = Make(1);
  Optimizer::ResetStepControl(o, 10.0, 1.0);
  o.step.trial_value = 9.0;
  ASSERT_EQ(Optimizer::StepControl(0.0, false, o), -1);  // upper bracket at 1
  o.step.trial_value = 9.5;
  ASSERT_EQ(Optimizer::StepControl(0.95, false, o), 1);  // at 0.5: between 0.5 and 1
  EXPECT_DOUBLE_EQ(o.step.trial_step, 0.75);
}

double Quadratic(double s, void*) { return (s - 0.3) * (s - 0.3) + 1; }
double Quartic(double s, void*) { return s * s * s * s - 2 * s * s + 0.5 * s; }
double Cosine(double s, void*) { return std::cos(3 * s) + 0.1 * s; }
double Rising(double s, void*) { return s; }

// Minima from scipy's bounded search (fixtures/make_line_minimize.py).
TEST_F(LineSearchTest, LineMinimizeMatchesScipyInEitherOrder) {
  struct Case {
    StepFunction f;
    double a, b, step, value;
  };
  const Case cases[] = {
      {&Quadratic, 0.0, 1.0, 0.299999991034, 1.0},
      {&Quartic, -2.0, 0.0, -1.057453763733, -1.514753641276},
      {&Cosine, 0.0, 2.0, 1.036084381621, -0.895835851893},
  };
  for (const Case& c : cases) {
    for (bool swapped : {false, true}) {
      double step = 0;
      const double value = LineMinimize(&step, swapped ? c.b : c.a, swapped ? c.a : c.b, c.f, 1e-8, nullptr);
      EXPECT_NEAR(step, c.step, 1e-6);
      EXPECT_NEAR(value, c.value, 1e-10);
    }
  }
}

TEST_F(LineSearchTest, ToleranceShrinksWhileTheMinimumStaysAtZero) {
  double step = 1;
  const double value = LineMinimize(&step, 0.0, 1.0, &Rising, 1e-4, nullptr);
  EXPECT_LT(step, 1e-8);
  EXPECT_EQ(value, step);
}

// f(x) = x'x / 2 along x = x0 - step d.
double HalfSquares(const double* x, void*) { return 0.5 * (x[0] * x[0] + x[1] * x[1]); }
double UndefinedBeyondOne(const double* x, void*) {
  return std::fabs(x[0]) > 1 ? runtime::MissingValue() : 0.5 * x[0] * x[0];
}

TEST_F(LineSearchTest, HillClimbStepOnAQuadraticAndWhenNothingImproves) {
  Optimizer o = Make(2);
  o.x()[0] = 2;
  o.x()[1] = -1;
  o.g()[0] = 2;
  o.g()[1] = -1;
  double* h = o.inverse_hessian();
  h[0] = 1;
  h[2] = 1;
  double value = HalfSquares(o.x(), nullptr);
  Optimizer::HillClimbStep(value, &HalfSquares, o, nullptr);
  EXPECT_DOUBLE_EQ(o.x()[0], 0.0);
  EXPECT_DOUBLE_EQ(o.x()[1], 0.0);
  EXPECT_EQ(value, 0.0);
  // With gradient and direction 0 no trial is made and x stays.
  Optimizer z = Make(1);
  z.x()[0] = 0.5;
  z.inverse_hessian()[0] = 1;
  double same = 0.125;
  Optimizer::HillClimbStep(same, &HalfSquares, z, nullptr);
  EXPECT_EQ(z.x()[0], 0.5);
  EXPECT_EQ(z.function_calls, 0);
  // A first trial that cannot be evaluated halves the step.
  Optimizer na = Make(1);
  na.x()[0] = 0.9;
  na.g()[0] = 0.9;
  na.inverse_hessian()[0] = 4;  // the full step lands at -2.7
  double v = UndefinedBeyondOne(na.x(), nullptr);
  Optimizer::HillClimbStep(v, &UndefinedBeyondOne, na, nullptr);
  EXPECT_LT(std::fabs(na.x()[0]), 0.9);
  EXPECT_LT(v, 0.5 * 0.81);
}

TEST_F(LineSearchTest, DirectionCheckRepairsSignsAndTurnsDirections) {
  // A negative diagonal element is made positive and the direction corrected.
  Optimizer o = Make(2);
  double* h = o.inverse_hessian();
  h[0] = -2;
  h[2] = 1;
  const double g[2] = {1, 1};
  o.d()[0] = -2;
  o.d()[1] = 1;
  const double slope = Optimizer::DirectionCheck(g, o);
  EXPECT_EQ(h[0], 2);
  EXPECT_DOUBLE_EQ(o.d()[0], 2);
  EXPECT_DOUBLE_EQ(slope, 3);
  EXPECT_NE(o.trace_flags & kTraceSignsSwitched, 0);
  // A direction at right angles passes when alpha is 0, with slope 0.
  Optimizer r = Make(2);
  r.inverse_hessian()[0] = r.inverse_hessian()[2] = 1;
  const double g2[2] = {1, 0};
  r.d()[0] = 0;
  r.d()[1] = 1;
  EXPECT_EQ(Optimizer::DirectionCheck(g2, r), 0);
  EXPECT_EQ(r.trace_flags & kTraceDirectionAdjusted, 0);
  // With the diagnostic high, alpha is the setting and the direction is turned until its
  // cosine with the gradient is alpha.
  r.diagnostic = 2;
  AlphaCycle() = 1;
  r.settings.alpha = 0.1;
  r.d()[0] = 0;
  r.d()[1] = 1;
  const double turned = Optimizer::DirectionCheck(g2, r);
  const double norm = std::hypot(r.d()[0], r.d()[1]);
  EXPECT_NEAR(r.d()[0] / norm, 0.1, 1e-12);
  EXPECT_NEAR(turned, r.d()[0], 1e-12);
  EXPECT_NE(r.trace_flags & kTraceDirectionAdjusted, 0);
  // Both zero: slope 0.
  Optimizer z = Make(1);
  const double zero[1] = {0};
  EXPECT_EQ(Optimizer::DirectionCheck(zero, z), 0);
}

TEST_F(LineSearchTest, BfgsUpdateMeetsTheSecantConditionOrIsDamped) {
  auto setup = [](Optimizer& o, double s0, double s1, double y0, double y1) {
    double* h = o.inverse_hessian();
    h[0] = 1;
    h[1] = 0;
    h[2] = 1;
    o.old_coefficients()[0] = o.old_coefficients()[1] = 0;
    o.new_coefficients()[0] = s0;
    o.new_coefficients()[1] = s1;
    o.old_gradient()[0] = o.old_gradient()[1] = 0;
    o.g()[0] = y0;
    o.g()[1] = y1;
  };
  Optimizer o = Make(2);
  setup(o, 1, 0, 2, 1);  // s'y = 2 > theta y'Hy
  Optimizer::BFGSUpdate(o);
  const double* h = o.inverse_hessian();
  EXPECT_NEAR(h[0] * 2 + h[1] * 1, 1, 1e-12);  // H y = s
  EXPECT_NEAR(h[1] * 2 + h[2] * 1, 0, 1e-12);
  EXPECT_EQ(o.trace_flags & kTraceUpdateAdjusted, 0);
  Optimizer d = Make(2);
  setup(d, 1, 0, -1, 3);  // s'y = -1 < theta y'Hy: damped
  Optimizer::BFGSUpdate(d);
  EXPECT_NE(d.trace_flags & kTraceUpdateAdjusted, 0);
  EXPECT_GT(d.inverse_hessian()[0], 0);  // still positive definite
  EXPECT_GT(d.inverse_hessian()[0] * d.inverse_hessian()[2] - d.inverse_hessian()[1] * d.inverse_hessian()[1], 0);
  Optimizer z = Make(2);
  setup(z, 1, 0, 0, 0);  // y'Hy = 0: H is left alone
  Optimizer::BFGSUpdate(z);
  EXPECT_EQ(z.inverse_hessian()[0], 1);
  EXPECT_EQ(z.inverse_hessian()[1], 0);
  EXPECT_EQ(z.inverse_hessian()[2], 1);
}

}  // namespace
}  // namespace quob::estimation

// The Gauss-Newton iteration on a one-parameter least-squares problem y = b x (y = 2x, so
// the minimum is b = 2): a failed residual trial, no parameters, and Marquardt damping.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "estimation/optimise/optimizer.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

struct Problem {
  std::vector<double> x{1, 2, 3, 4};
  double fail_above = 1e300;  // the residuals cannot be evaluated for b above this
  bool never_better = false;  // the value callback never falls
  std::int64_t n = 1;
};

bool Residuals(const double* b, double* e, const ESample& s, void* context) {
  auto& p = *static_cast<Problem*>(context);
  const double slope = p.n > 0 ? b[0] : 0.0;
  if (slope > p.fail_above) return false;
  for (std::int64_t t = s.start; t <= s.end; ++t) e[t] = 2 * p.x[t - 1] - slope * p.x[t - 1];
  return true;
}

bool Derivative(const double*, double* d, std::int64_t, const double*, const ESample& s, void* context) {
  auto& p = *static_cast<Problem*>(context);
  for (std::int64_t t = s.start; t <= s.end; ++t) d[t] = -p.x[t - 1];
  return true;
}

double Value(const double* e, const ESample& s, void* extra) {
  if (static_cast<Problem*>(extra)->never_better) return 1e300;
  return SumOfSquaresValue(e, s, nullptr);
}

class GaussNewtonTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetOptimizerSettings(); }
  void Make(std::int64_t n) {
    p.n = n;
    Optimizer::Init(o, n, false);
    Optimizer::AllocateHillClimbing(o, n, false);
    ESample s;
    s.start = 1;
    s.end = 4;
    Optimizer::SetSampleRange(o, n, s, true);
    o.gn.residual = &Residuals;
    o.gn.derivative = &Derivative;
    o.gn.value = &Value;
    o.gn.cross_products = &LeastSquaresCrossProducts;
    o.gn.extra = &p;
  }
  Optimizer o;
  Problem p;
};

TEST_F(GaussNewtonTest, Cases) {
  struct Case {
    const char* name;
    double fail_above;
    double best_step;
    double b;
  };
  // The full step lands on 2; a residual failure there halves it towards the base point 0.
  const Case cases[] = {{"full step", 1e300, 1.0, 2.0}, {"failed trial halves the step", 1.5, 0.5, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p.fail_above = c.fail_above;
    Make(1);
    o.x()[0] = 0;
    double value = 0;
    EXPECT_EQ(Optimizer::EvaluateWithDerivatives(value, o, &p), 1);
    EXPECT_DOUBLE_EQ(value, 4 * 30.0);  // (2 x)^2 summed
    EXPECT_DOUBLE_EQ(o.g()[0], -60.0);  // J'e = -sum x 2x
    bool ok = false;
    o.iteration = 1;
    Optimizer::GaussNewtonStep(ok, value, o, &p);
    EXPECT_DOUBLE_EQ(o.step.best_step, c.best_step);
    EXPECT_DOUBLE_EQ(o.x()[0], c.b);
  }
}

TEST_F(GaussNewtonTest, DriverConvergesToTheMinimum) {
  Make(1);
  o.x()[0] = 0;
  int result = -1;
  Optimizer::RunGaussNewton(result, o, &p);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(o.status, 1);
  EXPECT_NEAR(o.x()[0], 2.0, 1e-12);
}

TEST_F(GaussNewtonTest, NoParametersConvergeAtOnce) {
  Make(0);
  o.final_criterion = 5;
  int result = -1;
  Optimizer::RunGaussNewton(result, o, &p);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.final_criterion, 0);
  EXPECT_EQ(o.function_calls, 1);
}

TEST_F(GaussNewtonTest, MarquardtDampingGrowsWhileNothingImproves) {
  GlobalOptimizerSettings().marquardt = 1;
  GlobalOptimizerSettings().subiterations = 3;
  Make(1);
  o.x()[0] = 0;
  double value = 0;
  Optimizer::EvaluateWithDerivatives(value, o, &p);
  p.never_better = true;
  bool ok = false;
  Optimizer::GaussNewtonStep(ok, value, o, &p);
  // Trials at damping 0.001, 0.01 and 0.1 fail; the damping ends at 1 and x stays at the
  // last, most damped trial: b = 60 / (30 (1 + 0.1)).
  EXPECT_DOUBLE_EQ(o.distance_scale, 1.0);
  EXPECT_NEAR(o.x()[0], 2.0 / 1.1, 1e-14);
  EXPECT_EQ(o.subiteration_count, 4);
}

}  // namespace
}  // namespace quob::estimation

// The optimizer record: settings copy, method names, derivative steps, convergence test.
#include "estimation/optimise/optimizer.h"

#include <gtest/gtest.h>

namespace quob::estimation {
namespace {

class OptimizerTest : public ::testing::Test {
 protected:
  // Criterion changes made through GlobalOptimizerSettings outlive a test, so they are reset here;
  // otherwise the defaults that other tests expect, such as 100 iterations, would depend on test
  // order.
  void TearDown() override { ResetOptimizerSettings(); }
  // A record of n parameters at x with step dx, after iteration `iteration`.
  Optimizer Make(std::vector<double> x, std::vector<double> dx, std::int64_t iteration) {
    Optimizer r;
    // Init takes the parameter count from x alone, so dx must not be longer than x. It also clears
    // state, which is why the iteration is set after it.
    Optimizer::Init(r, static_cast<std::int64_t>(x.size()), false);
    std::copy(x.begin(), x.end(), r.x());
    std::copy(dx.begin(), dx.end(), r.dx());
    r.iteration = iteration;
    return r;
  }
};

TEST_F(OptimizerTest, InitCopiesProgramSettingsAndClearsState) {
  GlobalOptimizerSettings().criterion = 1e-8;
  Optimizer r;
  // Non-zero values go in first, so the zeros expected below can only come from Init.
  r.status = 2;
  r.near_convergence = 3;
  Optimizer::Init(r, 3, false);
  EXPECT_EQ(r.settings.criterion, 1e-8);
  EXPECT_EQ(r.settings.iterations, 100);
  EXPECT_EQ(r.settings.subiterations, 30);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.near_convergence, 0);
  EXPECT_EQ(r.step.previous_step, 1.0);
  EXPECT_EQ(r.distance_scale, 0.01);
  EXPECT_EQ(r.block.size(), 12u);
  r.settings.criterion = 1e-3;  // an instruction's own option leaves the program setting alone
  EXPECT_EQ(GlobalOptimizerSettings().criterion, 1e-8);
}

TEST_F(OptimizerTest, MethodNames) {
  // Codes 14 and 0 carry no method name and must give empty text.
  const std::pair<int, const char*> cases[] = {{1, "BFGS"}, {2, "BFGS with inequalities"}, {6, "Gauss-Newton"},
                                               {8, "Conjugate Gradient"}, {13, "Initial Guess"}, {14, ""}, {0, ""}};
  for (auto [code, name] : cases) EXPECT_EQ(OptimizerMethodName(code), name) << code;
}

TEST_F(OptimizerTest, DerivativeStepsUseHessianDiagonalAndScale) {
  Optimizer r;
  Optimizer::Init(r, 3, false);
  Optimizer::AllocateHillClimbing(r, 3, false);
  // Packed lower storage puts (r,c) at r(r+1)/2 + c, so the diagonal of a 3 x 3 matrix sits at 0,
  // 2 and 5.
  double* h = r.inverse_hessian();  // packed lower: (0,0)=0, (1,1)=4, (2,2)=-1
  h[0] = 0;
  h[2] = 4;
  h[5] = -1;
  r.step_scale()[2] = 2;
  const double x[] = {0.5, 1.0, 3e3};
  Optimizer::DerivativeSteps(r, x, false);
  EXPECT_DOUBLE_EQ(r.derivative_steps()[0], 1e-6);          // no positive diagonal
  EXPECT_DOUBLE_EQ(r.derivative_steps()[1], 2e-5);          // 10 b sqrt(4) beats b |x|
  EXPECT_DOUBLE_EQ(r.derivative_steps()[2], 2 * 3e-3);      // b |x| times the scale 2
  // With the flag true the Hessian term drops out, so entry 1 falls from 2e-5 back to b |x| =
  // 1e-6.
  Optimizer::DerivativeSteps(r, x, true);
  EXPECT_DOUBLE_EQ(r.derivative_steps()[1], 1e-6);
  // EXPECT_EQ compares exactly: this literal and 1e-5 are different doubles, so a rewrite that
  // rounds differently fails here.
  EXPECT_EQ(DerivativeBaseStep(2), 9.999999999999999e-6);
  EXPECT_EQ(DerivativeBaseStep(3), 9.999999999999999e-5);
}

TEST_F(OptimizerTest, ConvergenceMeasuresRelativeOrAbsoluteChange) {
  Optimizer r = Make({0.5, 200.0}, {1e-6, 0.1}, 1);
  EXPECT_EQ(Optimizer::ConvergenceTest(r), 0);
  EXPECT_DOUBLE_EQ(r.final_criterion, 5e-4);  // 0.1 / 200 beats the absolute 1e-6
  EXPECT_EQ(r.status, 0);
  // Now 1e-4 / 200 = 5e-7 is below the first parameter's absolute 1e-6, so the maximum moves to
  // the first parameter and meets the default criterion.
  r = Make({0.5, 200.0}, {1e-6, 1e-4}, 1);
  EXPECT_EQ(Optimizer::ConvergenceTest(r), 0);
  EXPECT_DOUBLE_EQ(r.final_criterion, 1e-6);
  EXPECT_EQ(r.status, 1);
}

TEST_F(OptimizerTest, NeverConvergesAtIterationZero) {
  // The same 1e-6 change converges at iteration 1 in the test above, so only the iteration number
  // holds the status at 0.
  Optimizer r = Make({1e-6}, {1e-6}, 0);
  EXPECT_EQ(Optimizer::ConvergenceTest(r), 0);
  EXPECT_EQ(r.status, 0);
}

TEST_F(OptimizerTest, GradientSafeguardsRefuseThenFail) {
  // A zero step meets the criterion at once, which leaves the gradient norm of 2 as the reason for
  // refusal.
  Optimizer r = Make({1.0}, {0.0}, 5);
  r.gradient_norm = 2;
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(Optimizer::ConvergenceTest(r), 1);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.near_convergence, k);
  }
  // near_convergence already stands at 3, so the fourth refusal in a row gives status 2 instead of
  // another count.
  EXPECT_EQ(Optimizer::ConvergenceTest(r), 1);
  EXPECT_EQ(r.status, 2);
}

TEST_F(OptimizerTest, ThirdRefusalExcusedByTinyGradient) {
  Optimizer r = Make({1.0}, {0.0}, 5);
  r.diagnostic = 5;  // refused by the diagnostic measure
  r.gradient_norm = 1e-7;
  // Starts from the count at which the previous test fails; here the tiny gradient turns that
  // outcome into convergence.
  r.near_convergence = 3;
  EXPECT_EQ(Optimizer::ConvergenceTest(r), 0);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.near_convergence, 0);
  r.near_convergence = 2;  // not yet excused
  EXPECT_EQ(Optimizer::ConvergenceTest(r), 1);
}

TEST_F(OptimizerTest, CriterionMissResetsNearConvergence) {
  // The relative change is 1 / 1 = 1, a clear miss, which breaks the run of refusals.
  Optimizer r = Make({1.0}, {1.0}, 5);
  r.near_convergence = 2;
  EXPECT_EQ(Optimizer::ConvergenceTest(r), 0);
  EXPECT_EQ(r.near_convergence, 0);
}

}  // namespace
}  // namespace quob::estimation

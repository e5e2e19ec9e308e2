// The generic hill-climbing driver and its stock Hessian callbacks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "estimation/optimise/optimizer.h"
#include "estimation/least_squares/regression_results.h"
#include "runtime/memory/memory_manager.h"

namespace quob::estimation {
namespace {

// Checks the hill-climbing driver from start to finish through user callbacks, then two of the
// stock Hessian callbacks on their own. In the first test the driver gets the function, gradient,
// starting matrix and update as function pointers, and its answer is read from a
// RegressionResults. AlphaCycle is shared between tests, so it is set to 0 before each one.
class HillClimbingDriverTest : public ::testing::Test {
 protected:
  void SetUp() override { AlphaCycle() = 0; }
  void TearDown() override { ResetOptimizerSettings(); }
};

// f = (x0 - 1)^2 + 2 (x1 + 2)^2 with its exact gradient.
double Bowl(const double* x, void*) { return (x[0] - 1) * (x[0] - 1) + 2 * (x[1] + 2) * (x[1] + 2); }
void BowlGradient(Optimizer& o, void*) {
  o.g()[0] = 2 * (o.x()[0] - 1);
  o.g()[1] = 4 * (o.x()[1] + 2);
}
void StartIdentity(Optimizer& o, void*) {
  double* h = o.inverse_hessian();
  // The symmetric matrix is stored as a packed lower triangle: elements 0 and 2 are the diagonal
  // and element 1 is the off-diagonal.
  h[0] = h[2] = 1;
  h[1] = 0;
}
void Update(Optimizer& o, void*) { Optimizer::BFGSUpdate(o); }

TEST_F(HillClimbingDriverTest, BfgsThroughCallbacksFindsTheMinimumAndItsInverseHessian) {
  Optimizer o;
  Optimizer::Init(o, 2, false);
  Optimizer::AllocateHillClimbing(o, 2, false);
  o.settings.criterion = 1e-10;
  o.method = static_cast<std::int32_t>(OptimizerMethod::kBfgs);
  o.line_function = &Bowl;
  o.gradient = &BowlGradient;
  o.initial_hessian = &StartIdentity;
  o.hessian_update = &Update;
  o.x()[0] = 4;
  o.x()[1] = 3;
  // The checks on r come before FreeTempTo returns to this level.
  const int level = runtime::PushTemp(0);
  RegressionResults r;
  RegressionResults::Init(r);
  r.regressor_count = 2;
  RegressionResults::Allocate(r, 0);
  Optimizer::RunHillClimbing(o, nullptr, &r);
  EXPECT_EQ(o.status, 1);
  EXPECT_NEAR(r.coefficients[0], 1, 1e-8);
  EXPECT_NEAR(r.coefficients[1], -2, 1e-8);
  // Near the inverse of the Hessian diag(2, 4) after the BFGS updates (the line search is
  // not exact, so the updates only approach it).
  EXPECT_NEAR(r.covariance[0], 0.5, 1e-4);
  EXPECT_NEAR(r.covariance[2], 0.25, 1e-4);
  EXPECT_EQ(r.covariance_mode, 2);
  runtime::FreeTempTo(level);
}

TEST_F(HillClimbingDriverTest, DiagonalOuterProductsOverTheSampleRows) {
  // Entry 0 lies outside the sample. The sums of squares over entries 1 to 3 are 1 + 4 + 9 = 14
  // and 4 + 0 + 4 = 8, and the results are their reciprocals.
  const std::vector<double> a = {0, 1, 2, 3}, b = {0, 2, 0, 2};  // entries 1..3 used
  ESample sample;
  sample.start = 1;
  sample.end = 3;
  ColumnRows rows;
  ColumnRows::BuildFromColumns(rows, {ColumnReader::OfArray(a.data(), 0, 3, 0), ColumnReader::OfArray(b.data(), 0, 3, 0)},
                               &sample);
  Optimizer o;
  Optimizer::Init(o, 2, false);
  Optimizer::AllocateHillClimbing(o, 2, false);
  o.derivative_rows = rows.source;
  o.sample = &sample;
  // A nonzero start value shows that the off-diagonal is really cleared; the columns' cross
  // product is 8, so a full outer product would not give 0 there.
  o.inverse_hessian()[1] = 7;
  Optimizer::DiagonalOuterProducts(o, nullptr);
  EXPECT_DOUBLE_EQ(o.inverse_hessian()[0], 1.0 / 14);
  EXPECT_DOUBLE_EQ(o.inverse_hessian()[1], 0);
  EXPECT_DOUBLE_EQ(o.inverse_hessian()[2], 1.0 / 8);
  Optimizer::KeepInverseHessian(o, nullptr);
  EXPECT_DOUBLE_EQ(o.inverse_hessian()[2], 1.0 / 8);
}

}  // namespace
}  // namespace quob::estimation

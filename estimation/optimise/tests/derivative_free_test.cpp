// The derivative-free optimisers: start points, the simplex criteria, temperatures and
// the genetic population.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "estimation/optimise/derivative_free.h"
#include "numerics/random_generator.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

// Runs the derivative-free methods on small two-parameter functions and checks their starting
// values, stopping and temperatures. Each test begins from the same random seed and ends by
// resetting the optimiser settings, so neither draws nor settings carry over to the next. Most
// tests build an Optimizer with Make, change its settings and start point, and read the result
// back from x.
class DerivativeFreeTest : public ::testing::Test {
 protected:
  void SetUp() override { numerics::ResetRandomGenerator(271828); }
  void TearDown() override { ResetOptimizerSettings(); }
  static Optimizer Make(std::int64_t n) {
    Optimizer o;
    Optimizer::Init(o, n, false);
    return o;
  }
};

double Sphere(const double* x, void*) { return (x[0] - 1) * (x[0] - 1) + (x[1] + 0.5) * (x[1] + 0.5); }
double Zero(const double*, void*) { return 0.0; }
// NA exactly at the start point (0, 0), the sphere elsewhere.
double UndefinedAtStart(const double* x, void*) {
  // The comparison is exact, so a move of any size away from the origin gives a defined value.
  return x[0] == 0 && x[1] == 0 ? runtime::MissingValue() : Sphere(x, nullptr);
}

TEST_F(DerivativeFreeTest, ZeroStartCoefficientsGetTheFixedOffsets) {
  // One zero and one nonzero coefficient take both branches: the zero is offset by 0.01, while 4
  // gives a simplex vertex at 3.6 and an annealing step of 0.4.
  const double x[2] = {0, 4};
  SimplexState s;
  SimplexInit(s, 2, x);
  EXPECT_EQ(s.Vertex(1)[0], 0.01);
  EXPECT_EQ(s.Vertex(2)[1], 0.9 * 4);
  AnnealingState a;
  AnnealingInit(a, 2, x, 0);
  EXPECT_EQ(a.steps[0], 0.01);
  EXPECT_DOUBLE_EQ(a.steps[1], 0.4);
}

TEST_F(DerivativeFreeTest, SimplexConvergesOnTheSphereAndAtOnceOnAZeroValue) {
  Optimizer o = Make(2);
  o.settings.criterion = 1e-8;
  o.x()[0] = o.x()[1] = 3;
  RunDerivativeFree(4, o, &Sphere, nullptr, 0);
  EXPECT_EQ(o.status, 1);
  EXPECT_NEAR(o.x()[0], 1, 1e-6);
  EXPECT_NEAR(o.x()[1], -0.5, 1e-6);
  Optimizer z = Make(2);
  // Zero returns the same value everywhere, so there is nothing to improve and the criterion is 0
  // the first time it is tested.
  z.settings.criterion_kind = 1;
  z.x()[0] = z.x()[1] = 3;
  RunDerivativeFree(4, z, &Zero, nullptr, 0);
  EXPECT_EQ(z.status, 1);
  EXPECT_EQ(z.iteration, 2);  // the criterion is first tested on the second move
  EXPECT_EQ(z.final_criterion, 0);
}

TEST_F(DerivativeFreeTest, DefaultTemperatures) {
  EXPECT_EQ(DefaultTemperature(2, 4, 0), 5);
  // The square root of 36 is 6, while four parameters give 5 rather than 2.
  EXPECT_EQ(DefaultTemperature(2, 36, 0), 6);
  EXPECT_DOUBLE_EQ(DefaultTemperature(1, 4, 10), 2);
  EXPECT_DOUBLE_EQ(DefaultTemperature(3, 4, 10), 0.05);
}

TEST_F(DerivativeFreeTest, GeneticAndAnnealingStartWhereTheObjectiveIsUndefined) {
  for (std::int32_t method : {5, 10, 9}) {
    // Seeding again inside the loop makes each method's draws independent of the methods run
    // before it.
    numerics::ResetRandomGenerator(271828);
    Optimizer o = Make(2);
    o.settings.iterations = 200;
    o.settings.criterion = 1e-7;
    o.x()[0] = o.x()[1] = 0;
    RunDerivativeFree(method, o, &UndefinedAtStart, nullptr, 0);
    EXPECT_NEAR(o.x()[0], 1, 1e-3) << method;
    EXPECT_NEAR(o.x()[1], -0.5, 1e-3) << method;
  }
}

TEST_F(DerivativeFreeTest, GeneticAnnealingOverridesTheSettings) {
  Optimizer o = Make(2);
  o.settings.scale_factor = 0.9;
  o.settings.crossover = 0.1;
  o.settings.mutation_strategy = 4;
  o.settings.iterations = 1;
  GeneticState s;
  GeneticInit(s, 2, o, 0);
  EXPECT_EQ(s.population, 20);
  EXPECT_EQ(s.strategy, 4);
  const double x[2] = {2, 2};
  GeneticAnnealingRun(s, o, x, &Sphere, 2, nullptr);
  EXPECT_EQ(s.strategy, 2);
  // One iteration cools once: the default starting temperature 5 for two parameters, times 0.85.
  EXPECT_EQ(s.temperature, 5 * 0.85);
}

}  // namespace
}  // namespace quob::estimation

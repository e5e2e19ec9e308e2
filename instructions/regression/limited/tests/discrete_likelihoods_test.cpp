// The first and negated second derivatives of the two-outcome and count observation
// functions against central differences of their values, for both outcomes of each
// distribution, the probit far in its lower tail included.
#include <gtest/gtest.h>

#include <cmath>

#include "instructions/regression/limited/discrete_likelihoods.h"

namespace quob::regression {
namespace {

struct Case {
  const char* name;
  int distribution;  // 1 probit, 2 logit, 3 extreme value, 0 Poisson
  double y, z;
};

TEST(DiscreteLikelihoods, IndexDerivativesMatchDifferences) {
  const Case cases[] = {
      {"probit 1", 1, 1, 0.4},      {"probit 0", 1, 0, 0.4},     {"probit tail", 1, 1, -7.5},
      {"logit 1", 2, 1, -0.8},      {"logit 0", 2, 0, 1.3},      {"extreme 1", 3, 1, 0.3},
      {"extreme 0", 3, 0, -0.6},    {"Poisson", 0, 3, 0.7},
  };
  LimitedDepModel m;
  m.k = m.P = 1;
  m.row = {1.0};
  m.weight = 2.0;
  estimation::Optimizer::Init(m.optimizer, 1, false);
  estimation::Optimizer::AllocateHillClimbing(m.optimizer, 1, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m.distribution = c.distribution;
    auto value = c.distribution == 0 ? &PoissonValue : &BinaryValue;
    auto derivs = c.distribution == 0 ? &PoissonDerivs : &BinaryDerivs;
    auto d1_at = [&](double z) {
      m.optimizer.g()[0] = m.optimizer.inverse_hessian()[0] = 0.0;
      return derivs(z, c.y, m);
    };
    const double e = 1e-5;
    const double d1 = d1_at(c.z), d2 = m.optimizer.inverse_hessian()[0];
    const double scale = std::max(1.0, std::fabs(d1));
    EXPECT_NEAR(d1, (value(c.z + e, c.y, m) - value(c.z - e, c.y, m)) / (2 * e), 1e-6 * scale);
    EXPECT_NEAR(-m.optimizer.g()[0], d1, 1e-15);
    EXPECT_NEAR(d2, -(d1_at(c.z + e) - d1_at(c.z - e)) / (2 * e), 1e-5 * scale);
  }
}

}  // namespace
}  // namespace quob::regression

// The analytic derivatives of the observation log likelihoods in z and h against central
// differences of the value functions, over a table of observations: censored at each
// limit and uncensored, truncated on either or both sides (also far in the tail), and
// interval data with one or two limits.
#include <gtest/gtest.h>

#include <cmath>

#include "instructions/regression/limited/discrete_likelihoods.h"
#include "instructions/regression/limited/limit_likelihoods.h"
#include "runtime/missing_value.h"

namespace quob::regression {
namespace {

struct Case {
  const char* name;
  int truncate, censor;
  bool interval;
  double y, upper, lower, z, h;
};

constexpr double kNone = -1e300;  // stands for a missing limit in the table

class ScaleModel {
 public:
  explicit ScaleModel(const Case& c) {
    m.k = 1;
    m.P = 2;
    m.row = {1.0};
    m.truncate = c.truncate;
    m.censor = c.censor;
    estimation::Optimizer::Init(m.optimizer, 2, false);
    estimation::Optimizer::AllocateHillClimbing(m.optimizer, 2, false);
    m.upper_limits = {c.upper == kNone ? runtime::MissingValue() : c.upper};
    m.lower_limits = {c.lower == kNone ? runtime::MissingValue() : c.lower};
    value_ = c.interval ? &IntervalLogLik : c.truncate != 1 ? &TruncatedLogLik : &CensoredLogLik;
    derivs_ = c.interval ? &IntervalDerivs : c.truncate != 1 ? &TruncatedDerivs : &CensoredDerivs;
  }
  double Value(double z, double h, double y) {
    const double b[2] = {z, h};
    SetObservationLimits(0, b, m);
    m.weight = 1.0;
    return value_(z, y, m);
  }
  // Gradient (of minus l) and packed Hessian of minus l at (z, h).
  void Derivs(double z, double h, double y, double* g, double* H) {
    const double b[2] = {z, h};
    SetObservationLimits(0, b, m);
    m.weight = 1.0;
    std::fill_n(m.optimizer.g(), 2, 0.0);
    std::fill_n(m.optimizer.inverse_hessian(), 3, 0.0);
    derivs_(z, y, m);
    std::copy_n(m.optimizer.g(), 2, g);
    std::copy_n(m.optimizer.inverse_hessian(), 3, H);
  }
  LimitedDepModel m;

 private:
  double (*value_)(double, double, LimitedDepModel&);
  double (*derivs_)(double, double, LimitedDepModel&);
};

TEST(LimitLikelihoods, AnalyticDerivativesMatchDifferences) {
  const Case cases[] = {
      {"uncensored", 1, 1, false, 0.7, kNone, kNone, 0.3, 1.4},
      {"censored below", 1, 2, false, 0.0, kNone, 0.0, 0.4, 0.8},
      {"censored above", 1, 3, false, 2.0, 2.0, kNone, 1.1, 1.2},
      {"above the lower limit", 1, 2, false, 0.0001, kNone, 0.0, 0.4, 0.8},
      {"truncated below", 2, 1, false, 0.9, kNone, 0.0, 0.2, 1.3},
      {"truncated above", 3, 1, false, -0.5, 1.0, kNone, 0.6, 0.9},
      {"truncated both", 4, 1, false, 0.4, 1.5, -0.5, 0.3, 1.1},
      {"truncated far below", 2, 1, false, 9.0, kNone, 8.0, -1.0, 1.0},
      {"interval", 1, 1, true, 0.0, 1.0, -0.5, 0.2, 1.2},
      {"interval above only", 1, 1, true, 0.0, 0.8, kNone, 0.1, 1.1},
      {"interval below only", 1, 1, true, 0.0, kNone, 0.3, 0.5, 0.7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScaleModel model(c);
    const double e = 1e-5;
    auto l = [&](double z, double h) { return model.Value(z, h, c.y); };
    double g[2], H[3];
    model.Derivs(c.z, c.h, c.y, g, H);
    EXPECT_NEAR(-g[0], (l(c.z + e, c.h) - l(c.z - e, c.h)) / (2 * e), 1e-6);
    EXPECT_NEAR(-g[1], (l(c.z, c.h + e) - l(c.z, c.h - e)) / (2 * e), 1e-6);
    if (c.interval) {
      // The outer product of the score: H = g g'.
      EXPECT_NEAR(H[0], g[0] * g[0], 1e-12);
      EXPECT_NEAR(H[1], g[0] * g[1], 1e-12);
      EXPECT_NEAR(H[2], g[1] * g[1], 1e-12);
      continue;
    }
    double ga[2], gb[2], Hs[3];
    model.Derivs(c.z + e, c.h, c.y, ga, Hs);
    model.Derivs(c.z - e, c.h, c.y, gb, Hs);
    EXPECT_NEAR(H[0], (ga[0] - gb[0]) / (2 * e), 1e-5);
    EXPECT_NEAR(H[1], (ga[1] - gb[1]) / (2 * e), 1e-5);
    model.Derivs(c.z, c.h + e, c.y, ga, Hs);
    model.Derivs(c.z, c.h - e, c.y, gb, Hs);
    EXPECT_NEAR(H[2], (ga[1] - gb[1]) / (2 * e), 1e-5);
  }
}

TEST(LimitLikelihoods, TailsStayFinite) {
  // A truncated observation so far below its truncation point that the probability
  // difference vanishes is held by the floor; an interval observation far outside its
  // interval takes the tail approximation of the nearer limit.
  Case truncated{"", 2, 1, false, 45.0, kNone, 40.0, 0.0, 1.0};
  ScaleModel t(truncated);
  EXPECT_NEAR(t.Value(0.0, 1.0, 45.0), std::log(0.3989422804014327) - 45.0 * 45.0 / 2 - std::log(1e-10), 1e-9);
  Case interval{"", 1, 1, true, 0.0, 41.0, 40.0, 0.0, 1.0};
  ScaleModel i(interval);
  EXPECT_NEAR(i.Value(0.0, 1.0, 0.0), -0.9189385332046728 - 40.0 * 40.0 / 2 - std::log(40.0), 1e-9);
}

}  // namespace
}  // namespace quob::regression

// The ARIMA residual and likelihood engine on small models: the AR and MA products, the
// state dimension, the stationarity and invertibility failures, the conditional residuals
// from zero presample values, the exact likelihood of an AR(1) in closed form, and the
// outlier patterns.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "instructions/timeseries/arima/arima_model.h"
#include "instructions/timeseries/arima/boxjenk_run.h"

namespace quob::timeseries {
namespace {

// A model over entries 1..n of y with the given lags; no differencing, no inputs.
ArimaModel Model(const std::vector<double>& y, std::vector<std::int64_t> ar, std::vector<std::int64_t> ma,
                 std::vector<std::int64_t> sar = {}, std::int64_t span = 12, bool ml = true) {
  ArimaModel m;
  m.span = span;
  m.ar.lags = std::move(ar);
  m.sar.lags = std::move(sar);
  m.ma.lags = std::move(ma);
  std::int64_t n = 0;
  for (ArimaLagList* l : {&m.ar, &m.sar, &m.ma, &m.sma}) {
    l->offset = n;
    n += static_cast<std::int64_t>(l->lags.size());
  }
  m.arma_count = n;
  m.coefficients.assign(static_cast<std::size_t>(n), 0.0);
  m.differencing = {{0, 1.0}};
  m.ml = ml;
  m.presample = ml ? 0 : m.ar.Largest() + m.sar.Largest();
  m.start = 1 + m.presample;
  m.end = static_cast<std::int64_t>(y.size());
  m.w.Allocate(1, m.end);
  for (std::int64_t t = 1; t <= m.end; ++t) m.w[t] = y[static_cast<std::size_t>(t - 1)];
  m.u.Allocate(1 - m.presample, m.end);
  m.e.Allocate(m.start - 20, m.end);
  if (ml) KalmanSetup(m);
  return m;
}

TEST(ArimaEngine, ArLagTwelveWithSeasonalArKeepsTwoTermsAndAddsThemInTheTransition) {
  std::vector<double> y(40, 0.0);
  for (std::size_t t = 0; t < y.size(); ++t) y[t] = std::sin(0.3 * static_cast<double>(t));
  ArimaModel m = Model(y, {12}, {}, {12});
  const double x[] = {0.2, 0.3};
  SetTrialCoefficients(m, x);
  // (1 - 0.2 L^12)(1 - 0.3 L^12): terms -0.3 at 12, -0.2 at 12, 0.06 at 24.
  ASSERT_EQ(m.ar_product.size(), 3u);
  EXPECT_EQ(m.ar_product[0].lag, 12);
  EXPECT_EQ(m.ar_product[1].lag, 12);
  EXPECT_DOUBLE_EQ(m.ar_product[0].coefficient + m.ar_product[1].coefficient, -0.5);
  EXPECT_DOUBLE_EQ(m.ar_product[2].coefficient, 0.06);
  ASSERT_TRUE(ArmaStateSpace(m));
  EXPECT_EQ(m.r, 24);
  // The last row of the transition holds a_l at column r - l: a_12 = 0.5, a_24 = -0.06.
  EXPECT_DOUBLE_EQ(m.transition[static_cast<std::size_t>(23 + 12 * 24)], 0.5);
  EXPECT_DOUBLE_EQ(m.transition[static_cast<std::size_t>(23 + 0 * 24)], -0.06);
}

TEST(ArimaEngine, StationarityAndInvertibilityDecideWhetherMlCanEvaluate) {
  std::vector<double> y(30);
  for (std::size_t t = 0; t < y.size(); ++t) y[t] = std::cos(0.7 * static_cast<double>(t));
  struct Case {
    std::vector<std::int64_t> ar, ma;
    double coefficient;
    bool ok;
  } cases[] = {
      {{1}, {}, 1.2, false},    // |phi| > 1: negative stationary variance
      {{1}, {}, 0.9, true},
      {{}, {1}, 1.02, false},   // root modulus about 0.98
      {{}, {1}, 1.005, true},   // root modulus about 0.995
  };
  for (const Case& c : cases) {
    ArimaModel m = Model(y, c.ar, c.ma);
    EXPECT_EQ(InnovationResiduals(m, &c.coefficient), c.ok) << c.coefficient;
  }
  // Least squares computes the explosive AR(1) all the same.
  ArimaModel ls = Model(y, {1}, {}, {}, 12, false);
  const double phi = 1.2;
  EXPECT_TRUE(ConditionalResiduals(ls, &phi));
}

TEST(ArimaEngine, WhiteNoiseHasNoStatesAndItsLikelihoodIsTheNormalOne) {
  const std::vector<double> y = {0.5, -1.0, 2.0, 0.25, -0.75};
  ArimaModel m = Model(y, {}, {});
  EXPECT_EQ(m.r, 0);
  m.final_mode = true;
  ASSERT_TRUE(InnovationResiduals(m, nullptr));
  double ss = 0;
  for (double v : y) ss += v * v;
  const double n = 5, s2 = ss / n;
  EXPECT_NEAR(m.log_likelihood, -0.5 * n * (std::log(2 * M_PI) + std::log(s2) + 1), 1e-12);
}

TEST(ArimaEngine, Ar1ExactLikelihoodIsTheClosedForm) {
  const std::vector<double> y = {0.3, 1.1, -0.4, 0.8, 0.2, -1.3, 0.6};
  ArimaModel m = Model(y, {1}, {});
  m.final_mode = true;
  const double phi = 0.6;
  ASSERT_TRUE(InnovationResiduals(m, &phi));
  // Concentrated: f_1 = 1/(1 - phi^2), then 1; v_1 = y_1, v_t = y_t - phi y_{t-1}.
  double ss = y[0] * y[0] * (1 - phi * phi), logdet = -std::log(1 - phi * phi);
  for (std::size_t t = 1; t < y.size(); ++t) ss += (y[t] - phi * y[t - 1]) * (y[t] - phi * y[t - 1]);
  const double n = static_cast<double>(y.size());
  EXPECT_NEAR(m.log_likelihood, -0.5 * (n * std::log(2 * M_PI) + n * std::log(ss / n) + logdet + n), 1e-12);
}

TEST(ArimaEngine, CompanionFilterMatchesTheGeneralKalmanPass) {
  // An ARMA(2,1) and a seasonal MA model: the written-out filter of a fully observed range
  // and the engine's pass give the same innovations and likelihood.
  std::vector<double> y(150);
  for (std::size_t t = 0; t < y.size(); ++t)
    y[t] = std::sin(0.37 * static_cast<double>(t)) + 0.5 * std::cos(1.3 * static_cast<double>(t * t % 17));
  struct Case {
    std::vector<std::int64_t> ar, ma, sma;
    std::vector<double> x;
  } cases[] = {{{1, 2}, {1}, {}, {0.5, -0.3, 0.4}}, {{}, {1}, {12}, {-0.4, -0.6}}};
  for (const Case& c : cases) {
    double logl[2], last[2];
    for (int engine = 0; engine < 2; ++engine) {
      ArimaModel m = Model(y, c.ar, c.ma);
      m.sma.lags = c.sma;
      m.sma.offset = static_cast<std::int64_t>(c.ar.size() + c.ma.size());
      m.coefficients.assign(c.x.size(), 0.0);
      KalmanSetup(m);
      m.engine_filter = engine == 1;
      m.final_mode = true;
      ASSERT_TRUE(InnovationResiduals(m, c.x.data()));
      logl[engine] = m.log_likelihood;
      last[engine] = m.e[m.end];
    }
    EXPECT_NEAR(logl[0], logl[1], 1e-9);
    EXPECT_NEAR(last[0], last[1], 1e-10);
  }
}

TEST(ArimaEngine, PureMaFirstConditionalResidualIsTheNoise) {
  const std::vector<double> y = {1.5, -0.5, 0.25, 2.0};
  ArimaModel m = Model(y, {}, {1}, {}, 12, false);
  const double theta = 0.5;
  ASSERT_TRUE(ConditionalResiduals(m, &theta));
  EXPECT_DOUBLE_EQ(m.e[1], 1.5);
  EXPECT_DOUBLE_EQ(m.e[2], -0.5 - 0.5 * 1.5);
}

TEST(ArimaEngine, OutlierPatternsOverTheOutlierRange) {
  BoxJenkRun run;
  run.model.start = 3;
  run.model.end = 10;
  run.outlier_first = 2;
  run.periods_per_year = 4;
  ArimaArray p;
  OutlierPattern(run, p, kItemTemporary, 4);
  EXPECT_DOUBLE_EQ(p[3], 0.0);
  EXPECT_DOUBLE_EQ(p[4], 1.0);
  EXPECT_NEAR(p[5], 0.343, 1e-15);  // 0.7^3 per quarter
  OutlierPattern(run, p, kItemLevelShift, 5);
  EXPECT_DOUBLE_EQ(p[2], -1.0);
  EXPECT_DOUBLE_EQ(p[4], -1.0);
  EXPECT_DOUBLE_EQ(p[5], 0.0);
  OutlierPattern(run, p, kItemAdditive, 10);
  EXPECT_DOUBLE_EQ(p[10], 1.0);
  EXPECT_DOUBLE_EQ(p[9], 0.0);
}

}  // namespace
}  // namespace quob::timeseries

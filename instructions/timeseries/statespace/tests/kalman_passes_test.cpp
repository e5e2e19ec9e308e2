// Presample modes, simulation and control of the Kalman engine against scipy,
// numpy (fixtures/make_kalman_fixtures.py) and sampling properties.
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "instructions/timeseries/statespace/kalman_model.h"
#include "numerics/grand_normal.h"
#include "numerics/random_generator.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

std::vector<double> ReadNumbers(const std::string& name) {
  std::ifstream in(std::string(QUOB_SOURCE_DIR) + "/instructions/timeseries/tests/fixtures/" + name);
  std::vector<double> v;
  double x;
  while (in >> x) v.push_back(x);
  return v;
}

TEST(KalmanPresample, ErgodicVarianceAndUnitRoot) {
  const std::vector<double> want = ReadNumbers("kalman_ergodic.txt");
  std::vector<double> a = {0.5, -0.1, 0.2, 0.7}, sw = {1.0, 0.3, 2.0};
  KalmanModel km;
  km.Init(2, 0, 0, 2);
  km.A = {FixedArray, a.data()};
  km.SW = {FixedArray, sw.data()};
  km.presample = kPresampleErgodic;
  km.InitPresample(1);
  EXPECT_EQ(km.diffuse_rank, 0);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(km.S[i], want[i], 1e-10) << i;

  // A random walk: one non-stationary direction, treated exactly diffuse.
  double one = 1.0;
  KalmanModel rw;
  rw.Init(1, 0, 1, 1);
  rw.A = {FixedArray, &one};
  rw.SW = {FixedArray, &one};
  rw.presample = kPresampleErgodic;
  rw.InitPresample(1);
  EXPECT_EQ(rw.diffuse_rank, 1);
}

TEST(KalmanPresample, DiffuseRandomWalkWithoutNoise) {
  // The first observation resolves the diffuse rank: its term is -1/2 log F-infinity
  // and it counts no component; the second is a regular N(0, 1) term.
  double one = 1.0;
  std::vector<double> y = {0.0, 3.0, 4.0};
  KalmanModel km;
  km.Init(1, 0, 1, 1);
  km.A = {FixedArray, &one};
  km.C = {FixedArray, &one};
  km.SW = {FixedArray, &one};
  km.Y = {EntryElementAddress, y.data()};
  km.presample = kPresampleDiffuse;
  km.first_counted = 1;
  KalmanFilterPass(km, {1, 2, nullptr});
  EXPECT_EQ(km.counted_components, 1);
  EXPECT_EQ(km.nobs, 2);
  EXPECT_NEAR(km.function_value, -0.9189385332046728 - 0.5 * 1.0 * 1.0, 1e-14);
}

TEST(KalmanSimulation, SeededDrawsRepeatAndHaveTheModelsMoments) {
  // x(t) = 0.5 x(t-1) + w, var w = 1, X0 presample with zero variance; y = x + v, var v = 4.
  double a = 0.5, one = 1.0, four = 4.0;
  const std::int64_t entries = 20000;
  std::vector<double> xs(entries), ys(entries);
  EntryBlock xb{1, 1, xs.data()}, yb{1, 1, ys.data()};
  KalmanModel km;
  km.Init(1, 0, 1, 1);
  km.A = {FixedArray, &a};
  km.SW = {FixedArray, &one};
  km.C = {FixedArray, &one};
  km.SV = {FixedArray, &four};
  km.states = {EntryBlockDestination, &xb};
  km.YHAT = {EntryBlockDestination, &yb};
  km.pass_kind = kPassSimulate;
  numerics::ResetRandomGenerator(37);
  km.Simulate({1, entries, nullptr});
  const std::vector<double> first = xs, firsty = ys;
  numerics::ResetRandomGenerator(37);
  km.Simulate({1, entries, nullptr});
  EXPECT_EQ(xs, first);
  EXPECT_EQ(ys, firsty);
  double sx = 0, sxx = 0, sv = 0, svv = 0;
  for (std::int64_t t = 0; t < entries; ++t) {
    sx += xs[t];
    sxx += xs[t] * xs[t];
    const double v = ys[t] - xs[t];
    sv += v;
    svv += v * v;
  }
  const double nd = static_cast<double>(entries);
  EXPECT_NEAR(sx / nd, 0.0, 0.05);
  EXPECT_NEAR(sxx / nd, 1.0 / 0.75, 0.06);  // stationary variance
  EXPECT_NEAR(sv / nd, 0.0, 0.06);
  EXPECT_NEAR(svv / nd, 4.0, 0.15);
}

TEST(KalmanSimulation, GrandNormalMoments) {
  numerics::ResetRandomGenerator(11);
  const int draws = 200000;
  double s1 = 0, s2 = 0, s4 = 0, tail = 0;
  for (int i = 0; i < draws; ++i) {
    const double z = numerics::GrandNormal();
    s1 += z;
    s2 += z * z;
    s4 += z * z * z * z;
    if (std::fabs(z) > 1.959963985) tail += 1;
  }
  EXPECT_NEAR(s1 / draws, 0.0, 0.01);
  EXPECT_NEAR(s2 / draws, 1.0, 0.015);
  EXPECT_NEAR(s4 / draws, 3.0, 0.06);
  EXPECT_NEAR(tail / draws, 0.05, 0.0025);
}

TEST(KalmanControl, RiccatiWithIdentityCosts) {
  const std::vector<double> want = ReadNumbers("kalman_control.txt");
  std::vector<double> b = {1.0, 0.2, 0.0, 0.5, 1.0, 0.3}, ident = {1.0, 0.0, 1.0, 0.0, 0.0, 1.0},
                      rid = {1.0, 0.0, 1.0}, x0 = {1.0, -2.0, 0.5};
  std::vector<double> gains(4 * 6), xs(4 * 3);
  EntryBlock gb{1, 6, gains.data()}, xb{1, 3, xs.data()};
  KalmanModel km;
  km.Init(3, 2, 0, 3);
  km.B = {FixedArray, b.data()};
  km.Q = {FixedArray, ident.data()};
  km.R = {FixedArray, rid.data()};
  km.X0 = {FixedArray, x0.data()};
  km.control_gain = {EntryBlockDestination, &gb};
  km.states = {EntryBlockDestination, &xb};
  km.SolveControl({1, 4, nullptr});
  EXPECT_NEAR(km.control_criterion, want[0], 1e-12);
  EXPECT_NEAR(km.function_value, -want[0], 1e-12);
  for (std::size_t i = 0; i < gains.size(); ++i) EXPECT_NEAR(gains[i], want[1 + i], 1e-12) << i;
  // The forward pass applies u(1) = G(1)'x0.
  const double u0 = gains[0] * 1.0 + gains[1] * -2.0 + gains[2] * 0.5;
  const double u1 = gains[3] * 1.0 + gains[4] * -2.0 + gains[5] * 0.5;
  EXPECT_NEAR(xs[0], 1.0 + 1.0 * u0 + 0.5 * u1, 1e-12);
}

}  // namespace
}  // namespace quob::timeseries

namespace quob::timeseries {
namespace {

TEST(KalmanSimulation, ConditionalDrawsCentreOnTheSmoother) {
  // AR(1) state observed with noise, one observation missing; the draws given the
  // data have the smoothed mean and variance within sampling error.
  double a = 0.8, one = 1.0, half = 0.5, zero = 0.0;
  const double nan = runtime::MissingValue();
  std::vector<double> y = {0.0, 1.0, 2.5, nan, 1.5, -0.5, 0.3};  // entries 1..6
  const std::int64_t entries = 6;
  std::vector<double> xs(entries), vs(entries), smx, smv;
  EntryBlock xb{1, 1, xs.data()}, vb{1, 1, vs.data()};
  KalmanModel km;
  km.Init(1, 0, 1, 1);
  km.A = {FixedArray, &a};
  km.SW = {FixedArray, &one};
  km.C = {FixedArray, &one};
  km.SV = {FixedArray, &half};
  km.X0 = {FixedArray, &zero};
  km.SX0 = {FixedArray, &one};
  km.Y = {EntryElementAddress, y.data()};
  km.states = {EntryBlockDestination, &xb};
  km.state_variances = {EntryBlockDestination, &vb};
  KalmanSmootherPass(km, {1, entries, nullptr});
  smx = xs;
  smv = vs;
  km.state_variances = {};
  numerics::ResetRandomGenerator(5);
  const int draws = 4000;
  std::vector<double> s1(entries), s2(entries);
  for (int r = 0; r < draws; ++r) {
    KalmanConditionalSimulate(km, {1, entries, nullptr});
    for (std::int64_t t = 0; t < entries; ++t) {
      s1[t] += xs[t];
      s2[t] += xs[t] * xs[t];
    }
  }
  for (std::int64_t t = 0; t < entries; ++t) {
    const double mean = s1[t] / draws, var = s2[t] / draws - mean * mean;
    EXPECT_NEAR(mean, smx[t], 4.0 * std::sqrt(smv[t] / draws)) << t;
    EXPECT_NEAR(var, smv[t], 4.0 * smv[t] * std::sqrt(2.0 / draws)) << t;
  }
  EXPECT_EQ(km.Y.data, y.data());  // the caller's sources are back
}

}  // namespace
}  // namespace quob::timeseries

namespace quob::timeseries {
namespace {

// Local level observed in noise, five entries, variances 1 and 1, X0 presample 0 with
// variance 1; the settings change one thing each against a direct recursion.
struct LevelCase {
  const char* what;
  std::int64_t limit;
  double discount;       // 0: none
  std::int64_t first_counted;
  bool x1;
};

// The scalar filter by hand, with the same settings.
double HandLevel(const LevelCase& c, const std::vector<double>& y, double* last_state) {
  double x = 0.0, s = 1.0, loglik = 0.0, f = 0.0, gain = 0.0, kept_s = 0.0;
  for (std::int64_t t = 1; t <= 5; ++t) {
    const bool propagate = c.limit == 0 || t <= c.limit;
    double sp = s;
    if (!(t == 1 && c.x1)) {
      if (propagate) {
        sp = s;
        if (c.discount > 0) sp /= c.discount;
        sp += 1.0;
      } else {
        sp = kept_s;
      }
    }
    if (propagate) {
      f = sp + 1.0;
      gain = sp / f;
      kept_s = sp;
    }
    const double e = y[static_cast<std::size_t>(t)] - x;
    x += gain * e;
    if (propagate) s = sp - sp * sp / f;
    if (t >= c.first_counted) loglik += -0.9189385332046728 - 0.5 * std::log(f) - 0.5 * e * e / f;
  }
  *last_state = x;
  return loglik;
}

TEST(KalmanFilterSettings, LimitDiscountFirstCountedAndX1) {
  const std::vector<double> y = {0.0, 1.0, -0.5, 2.0, 0.7, 1.2};
  const LevelCase cases[] = {
      {"plain", 0, 0.0, 1, false},          {"covariance limit 1", 1, 0.0, 1, false},
      {"covariance limit 3", 3, 0.0, 1, false}, {"discount 0.8", 0, 0.8, 1, false},
      {"first counted 3", 0, 0.0, 3, false}, {"X1 presample", 0, 0.0, 1, true},
  };
  for (const LevelCase& c : cases) {
    double one = 1.0, zero = 0.0, disc = c.discount;
    KalmanModel km;
    km.Init(1, 0, 1, 1);
    km.A = {FixedArray, &one};
    km.C = {FixedArray, &one};
    km.SW = {FixedArray, &one};
    km.SV = {FixedArray, &one};
    km.X0 = {FixedArray, &zero};
    km.SX0 = {FixedArray, &one};
    km.Y = {EntryElementAddress, const_cast<double*>(y.data())};
    if (disc > 0) km.DISCOUNT = {FixedArray, &disc};
    km.covariance_limit = c.limit;
    km.first_counted = c.first_counted;
    km.presample = c.x1 ? kPresampleX1 : kPresampleX0;
    KalmanFilterPass(km, {1, 5, nullptr});
    double want_x = 0.0;
    const double want = HandLevel(c, y, &want_x);
    EXPECT_NEAR(km.function_value, want, 1e-13) << c.what;
    EXPECT_NEAR(km.x[0], want_x, 1e-13) << c.what;
    EXPECT_EQ(km.nobs, 5 - (c.first_counted - 1)) << c.what;
  }
}

TEST(KalmanFilterSettings, UnobservedEntriesAndMask) {
  // Entry 2 has every component missing, entry 3 lies outside the mask: no update,
  // YHAT predicted at entry 2 only, VHAT missing at both.
  const double nan = runtime::MissingValue();
  std::vector<double> y = {0.0, 1.0, nan, 2.0, 0.5};
  std::vector<std::uint16_t> mask = {1, 1, 1, 0, 1};
  double one = 1.0, zero = 0.0;
  std::vector<double> yhat(4), vhat(4), xs(4);
  EntryBlock yb{1, 1, yhat.data()}, vb{1, 1, vhat.data()}, xb{1, 1, xs.data()};
  KalmanModel km;
  km.Init(1, 0, 1, 1);
  km.A = {FixedArray, &one};
  km.C = {FixedArray, &one};
  km.SW = {FixedArray, &one};
  km.SV = {FixedArray, &one};
  km.X0 = {FixedArray, &zero};
  km.Y = {EntryElementAddress, y.data()};
  km.YHAT = {EntryBlockDestination, &yb};
  km.VHAT = {EntryBlockDestination, &vb};
  km.states = {EntryBlockDestination, &xb};
  km.presample = kPresampleX0;
  KalmanFilterPass(km, {1, 4, mask.data()});
  EXPECT_EQ(km.nobs, 2);
  EXPECT_DOUBLE_EQ(yhat[1], xs[0]);
  EXPECT_FALSE(runtime::IsValidValue(yhat[2]));
  EXPECT_FALSE(runtime::IsValidValue(vhat[1]));
  EXPECT_FALSE(runtime::IsValidValue(vhat[2]));
  EXPECT_DOUBLE_EQ(xs[2], xs[0]);
  // Entry 1: predicted variance 1 (no SX0), F = 2, x = 1/2.
  EXPECT_NEAR(xs[0], 0.5, 1e-15);
}

}  // namespace
}  // namespace quob::timeseries

namespace quob::timeseries {
namespace {

TEST(KalmanPresample, StationaryCombinationsFromG) {
  // G = I (r = n): no diffuse part, the ergodic solution of the system itself.
  const std::vector<double> want = ReadNumbers("kalman_ergodic.txt");
  std::vector<double> a = {0.5, -0.1, 0.2, 0.7}, sw = {1.0, 0.3, 2.0}, g = {1.0, 0.0, 0.0, 1.0};
  KalmanModel km;
  km.Init(2, 0, 0, 2);
  km.A = {FixedArray, a.data()};
  km.SW = {FixedArray, sw.data()};
  km.G = {FixedArray, g.data()};
  km.g_rows = 2;
  km.presample = kPresampleG;
  km.InitPresample(1);
  EXPECT_EQ(km.diffuse_rank, 0);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(km.S[i], want[i], 1e-10) << i;

  // A random walk beside a stationary AR(1) (0.5, unit shock), G picks the AR state:
  // diffuse along the walk, variance 1/(1 - 0.25) on the AR state.
  std::vector<double> a2 = {1.0, 0.0, 0.0, 0.5}, sw2 = {1.0, 0.0, 1.0}, g2 = {0.0, 1.0};
  KalmanModel mix;
  mix.Init(2, 0, 0, 2);
  mix.A = {FixedArray, a2.data()};
  mix.SW = {FixedArray, sw2.data()};
  mix.G = {FixedArray, g2.data()};
  mix.g_rows = 1;
  mix.presample = kPresampleG;
  mix.InitPresample(1);
  EXPECT_EQ(mix.diffuse_rank, 1);
  EXPECT_NEAR(mix.Sinf[0], 1.0, 1e-14);
  EXPECT_NEAR(mix.Sinf[3], 0.0, 1e-14);
  EXPECT_NEAR(mix.S[3], 1.0 / 0.75, 1e-12);
  EXPECT_NEAR(mix.S[0], 0.0, 1e-14);
}

}  // namespace
}  // namespace quob::timeseries

namespace quob::timeseries {
namespace {

TEST(KalmanControl, NoisyForwardPassFiltersTheClosedLoop) {
  // One state, one control: x(t) = x(t-1) + u(t) + w, Q = R = 1. Under the gains the
  // filter runs with transition 1 + G(t); without observations the state is the
  // closed-loop path and the variance its propagation.
  double one = 1.0, x0 = 2.0;
  std::vector<double> gains(3), xs(3), vs(3);
  EntryBlock gb{1, 1, gains.data()}, xb{1, 1, xs.data()}, vb{1, 1, vs.data()};
  KalmanModel km;
  km.Init(1, 1, 0, 1);
  km.B = {FixedArray, &one};
  km.Q = {FixedArray, &one};
  km.R = {FixedArray, &one};
  km.X0 = {FixedArray, &x0};
  km.SW = {FixedArray, &one};
  km.control_gain = {EntryBlockDestination, &gb};
  km.states = {EntryBlockDestination, &xb};
  km.state_variances = {EntryBlockDestination, &vb};
  km.presample = kPresampleX0;
  km.SolveControl({1, 3, nullptr});
  double x = 2.0, v = 0.0;
  for (std::size_t t = 0; t < 3; ++t) {
    const double a = 1.0 + gains[t];
    x *= a;
    v = a * v * a + 1.0;
    EXPECT_NEAR(xs[t], x, 1e-14) << t;
    EXPECT_NEAR(vs[t], v, 1e-14) << t;
  }
  EXPECT_EQ(km.pass_kind, kPassControl);
}

}  // namespace
}  // namespace quob::timeseries

namespace quob::timeseries {
namespace {

TEST(KalmanFilterSettings, ChiSquaredPriorSumsStudentDensities) {
  const std::vector<double> want = ReadNumbers("kalman_chisquared.txt");
  std::vector<double> y = {0.0, 0.4, -1.3, 2.2, 0.1};
  double one = 1.0, zero = 0.0;
  KalmanModel km;
  km.Init(1, 0, 1, 1);
  km.C = {FixedArray, &one};
  km.SV = {FixedArray, &one};
  km.X0 = {FixedArray, &zero};
  km.Y = {EntryElementAddress, y.data()};
  km.presample = kPresampleX0;
  km.variance_mode = kVarianceChiSquared;
  km.prior_df = 2.0;
  km.prior_scale = 1.5;
  KalmanFilterPass(km, {1, 4, nullptr});
  EXPECT_NEAR(km.function_value, want[0], 1e-12);
  EXPECT_NEAR(km.variance_estimate, want[1], 1e-14);
}

}  // namespace
}  // namespace quob::timeseries

namespace quob::timeseries {
namespace {

TEST(KalmanPresample, RankOneDiffusePartResolvedByOneObservation) {
  // Two random walks, the first diffuse (SH0 of rank 1), the second with variance 1;
  // one observation of the first state resolves the diffuse rank.
  std::vector<double> a = {1.0, 0.0, 0.0, 1.0}, c = {1.0, 0.0}, sh0 = {1.0, 0.0, 0.0}, sx0 = {0.0, 0.0, 1.0},
                      sw = {1.0, 0.0, 1.0}, y = {0.0, 3.0, 3.5};
  double sv = 0.5;
  std::vector<double> wh(4);
  EntryBlock wb{1, 2, wh.data()};
  KalmanModel km;
  km.Init(2, 0, 1, 2);
  km.A = {FixedArray, a.data()};
  km.C = {FixedArray, c.data()};
  km.SH0 = {FixedArray, sh0.data()};
  km.SX0 = {FixedArray, sx0.data()};
  km.SW = {FixedArray, sw.data()};
  km.SV = {FixedArray, &sv};
  km.Y = {EntryElementAddress, y.data()};
  km.WHAT = {EntryBlockDestination, &wb};
  km.presample = kPresampleX0;
  km.InitPresample(1);
  EXPECT_EQ(km.diffuse_rank, 1);
  KalmanFilterPass(km, {1, 2, nullptr});
  EXPECT_EQ(km.diffuse_rank, 0);
  EXPECT_EQ(km.last_diffuse, 1);
  EXPECT_EQ(km.counted_components, 1);
  // Entry 2 is regular: Sigma(1|1) = sv on the first state, so F = (sv + 1) + sv.
  const double f = (sv + 1.0) + sv, e = 3.5 - 3.0;
  EXPECT_NEAR(km.function_value, -0.9189385332046728 - 0.5 * std::log(f) - 0.5 * e * e / f, 1e-13);
  // Filtered shock at entry 2: SW C F^-1 e (no F loading).
  EXPECT_NEAR(wh[2], e / f, 1e-14);
  EXPECT_NEAR(wh[3], 0.0, 1e-14);
}

}  // namespace
}  // namespace quob::timeseries

// The Kalman engine against statsmodels' exact diffuse filter and smoother
// (fixtures/make_kalman_fixtures.py), and small closed forms.
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "instructions/timeseries/statespace/kalman_model.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

// Runs the filter and smoother passes on small models with fixed matrices and compares the results
// entry by entry with reference rows, or with a closed form. Load turns a text file into a
// Fixture, whose row count sets the sample length. A Harness owns the observations and the output
// vectors and points the model's sources and destinations at them. Each test must set the
// observations, matrices and presample before it calls a pass, then reads the vectors and the
// totals left in km.
struct Fixture {
  double llf = 0.0;
  // One row per entry, with columns that depend on the file. Nile: observation, filtered state and
  // variance, smoothed state and variance, measurement and state disturbance, gain. Bivariate: two
  // observations, three filtered states, three smoothed states, three smoothed variances.
  std::vector<std::vector<double>> rows;
};

Fixture Load(const std::string& name) {
  std::ifstream in(std::string(QUOB_SOURCE_DIR) + "/instructions/timeseries/tests/fixtures/" + name);
  Fixture f;
  std::string line;
  std::getline(in, line);
  // The first line holds the log likelihood alone. If the file cannot be opened the line is empty
  // and stod throws here.
  f.llf = std::stod(line);
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::vector<double> row;
    std::string tok;
    while (s >> tok) row.push_back(tok == "nan" ? runtime::MissingValue() : std::stod(tok));
    f.rows.push_back(row);
  }
  return f;
}

// A model whose matrices are fixed, with per-entry destinations for states,
// variances, disturbances and gains.
struct Harness {
  KalmanModel km;
  KalmanRange range;
  std::vector<double> ydata, xs, vs, vh, wh, gain;
  // km keeps the addresses of these members, so a copied or moved Harness would still point into
  // the old one.
  EntryBlock yb, xb, vb, vhb, whb, gb;

  Harness(std::int64_t n, std::int64_t p, std::int64_t entries) {
    km.Init(n, 0, p, n);
    range.first = 1;
    range.last = entries;
    auto block = [&](EntryBlock& b, std::vector<double>& v, std::int64_t per) {
      v.assign(static_cast<std::size_t>(per * entries), 0.0);
      // Entry t, counted from 1, starts at (t - 1) * per: with per = 3, entry 2 begins at v[3].
      // Resizing the vector later would leave this pointer dangling.
      b = {1, per, v.data()};
    };
    block(yb, ydata, p);
    block(xb, xs, n);
    // Variances are stored as packed triangles: n = 3 takes 6 values per entry, not 9.
    block(vb, vs, n * (n + 1) / 2);
    block(vhb, vh, p);
    block(whb, wh, n);
    block(gb, gain, n * p);
    km.Y = {EntryBlockAddress, &yb};
    km.states = {EntryBlockDestination, &xb};
    km.state_variances = {EntryBlockDestination, &vb};
    km.VHAT = {EntryBlockDestination, &vhb};
    km.WHAT = {EntryBlockDestination, &whb};
    km.GAIN = {EntryBlockDestination, &gb};
    km.first_counted = 1;
    km.variance_mode = kVarianceKnown;
  }
};

constexpr double kTol = 1e-9;

void ExpectRel(double got, double want, const char* what, std::size_t t) {
  // The tolerance is relative above 1 in size and absolute below: a reference of -600 allows 6e-7,
  // one of 0.01 allows 1e-9.
  EXPECT_NEAR(got, want, kTol * std::max(1.0, std::fabs(want))) << what << " at entry " << t + 1;
}

class NileTest : public ::testing::Test {
 protected:
  // Must stay declared ahead of h, whose initialiser takes its entry count from these rows.
  Fixture fx = Load("kalman_nile.txt");
  // Members rather than locals of SetUp, because the FixedArray sources keep their addresses until
  // the pass runs.
  double one = 1.0, sv = 15099.0, sw = 1469.1;
  Harness h{1, 1, static_cast<std::int64_t>(fx.rows.size())};
  void SetUp() override {
    for (std::size_t t = 0; t < fx.rows.size(); ++t) h.ydata[t] = fx.rows[t][0];
    h.km.A = {FixedArray, &one};
    h.km.C = {FixedArray, &one};
    h.km.SV = {FixedArray, &sv};
    h.km.SW = {FixedArray, &sw};
    h.km.presample = kPresampleDiffuse;
  }
};

TEST_F(NileTest, FilterMatchesExactDiffuseReference) {
  KalmanFilterPass(h.km, h.range);
  ExpectRel(h.km.function_value, fx.llf, "log likelihood", 0);
  EXPECT_EQ(h.km.nobs, 100);
  EXPECT_EQ(h.km.counted_components, 99);  // the diffuse observation counts no component
  EXPECT_EQ(h.km.diffuse_rank, 0);
  EXPECT_EQ(h.km.last_diffuse, 1);
  for (std::size_t t = 0; t < fx.rows.size(); ++t) {
    ExpectRel(h.xs[t], fx.rows[t][1], "filtered state", t);
    ExpectRel(h.vs[t], fx.rows[t][2], "filtered variance", t);
    ExpectRel(h.gain[t], fx.rows[t][7], "A times gain", t);
  }
}

TEST_F(NileTest, SmootherMatchesReference) {
  KalmanSmootherPass(h.km, h.range);
  ExpectRel(h.km.function_value, fx.llf, "log likelihood", 0);
  for (std::size_t t = 0; t < fx.rows.size(); ++t) {
    ExpectRel(h.xs[t], fx.rows[t][3], "smoothed state", t);
    ExpectRel(h.vs[t], fx.rows[t][4], "smoothed variance", t);
    ExpectRel(h.vh[t], fx.rows[t][5], "measurement disturbance", t);
    // The reference files a state disturbance under the entry it leaves, the engine under the
    // entry it leads to: row 0 is compared with wh[1]. The last row has no following entry and is
    // skipped.
    if (t + 1 < fx.rows.size()) ExpectRel(h.wh[t + 1], fx.rows[t][6], "state disturbance", t);
  }
}

TEST_F(NileTest, ConcentratedModeAndSingularEntry) {
  h.km.variance_mode = kVarianceConcentrated;
  KalmanFilterPass(h.km, h.range);
  // sigma^2 = S / N and the log likelihood at its maximum over the scale.
  const double n = 99.0, s = h.km.ssr;
  EXPECT_NEAR(h.km.variance_estimate, s / n, 1e-12);
  // At the estimate s / n the scaled sum of squares equals n, which is why the last term is plain
  // n.
  EXPECT_NEAR(h.km.function_value, h.km.constant - 0.5 * (n * std::log(s / n) + h.km.logdet_sum + n), 1e-9);

  // A zero prediction-error variance at one entry: missing value, failure 1, states filtered.
  double zero = 0.0;
  h.km.variance_mode = kVarianceKnown;
  h.km.SV = {FixedArray, &zero};
  // With both variances zero, the first observation fixes the diffuse state exactly and nothing
  // adds uncertainty afterwards, so the state at entry 100 is still the first observation.
  h.km.SW = {FixedArray, &zero};
  KalmanFilterPass(h.km, h.range);
  EXPECT_FALSE(runtime::IsValidValue(h.km.function_value));
  EXPECT_EQ(h.km.failure, 1);
  EXPECT_DOUBLE_EQ(h.xs[99], fx.rows[0][0]);
}

TEST(KalmanBivariate, DiffuseMultivariateMatchesReference) {
  const Fixture fx = Load("kalman_bivariate.txt");
  std::vector<double> a = {1.0, 0.0, 0.0, 0.0, 0.6, -0.3, 0.0, 0.2, 0.5};  // column-major
  std::vector<double> c = {1.0, 0.4, 0.0, 0.5, 1.0, 0.7};                  // n x p
  // Element (i, j) with j <= i lies at i * (i + 1) / 2 + j, so the diagonal here is 0.5, 1.0, 0.8.
  std::vector<double> sw = {0.5, 0.0, 1.0, 0.0, 0.0, 0.8};                 // packed
  std::vector<double> sv = {0.3, 0.1, 0.4};
  const auto entries = static_cast<std::int64_t>(fx.rows.size());
  Harness h(3, 2, entries);
  for (std::size_t t = 0; t < fx.rows.size(); ++t) {
    h.ydata[2 * t] = fx.rows[t][0];
    h.ydata[2 * t + 1] = fx.rows[t][1];
  }
  h.km.A = {FixedArray, a.data()};
  h.km.C = {FixedArray, c.data()};
  h.km.SW = {FixedArray, sw.data()};
  h.km.SV = {FixedArray, sv.data()};
  // The reference makes the first entry's state itself diffuse: X1 with SH0 = I.
  std::vector<double> ident = {1.0, 0.0, 1.0, 0.0, 0.0, 1.0};
  h.km.SH0 = {FixedArray, ident.data()};
  h.km.presample = kPresampleX1;
  KalmanFilterPass(h.km, h.range);
  ExpectRel(h.km.function_value, fx.llf, "log likelihood", 0);
  // Comes to 19; the 3 stands for the three diffuse states, each of which uses up a component as
  // the single state does in the Nile test.
  EXPECT_EQ(h.km.counted_components, 2 * 12 - 2 - 3);
  for (std::size_t t = 0; t < fx.rows.size(); ++t)
    for (std::size_t i = 0; i < 3; ++i) ExpectRel(h.xs[3 * t + i], fx.rows[t][2 + i], "filtered state", t);
  // The missing component: VHAT carries the missing value there.
  EXPECT_FALSE(runtime::IsValidValue(h.vh[2 * 2 + 1]));
  // Writes over the same xs and vs, so the checks of the filtered states have to come before this
  // call.
  KalmanSmootherPass(h.km, h.range);
  for (std::size_t t = 0; t < fx.rows.size(); ++t)
    for (std::size_t i = 0; i < 3; ++i) {
      ExpectRel(h.xs[3 * t + i], fx.rows[t][5 + i], "smoothed state", t);
      // Position of the diagonal in the packed triangle: 0, 2 and 5 for i = 0, 1, 2. The
      // covariances between states are not compared.
      const std::size_t d = i * (i + 1) / 2 + i;
      ExpectRel(h.vs[6 * t + d], fx.rows[t][8 + i], "smoothed variance", t);
    }
}

}  // namespace
}  // namespace quob::timeseries

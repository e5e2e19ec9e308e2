// Filter passes run side by side (KalmanFilterLanes) against the same models' passes one
// after another, bit for bit: the function value, the sums, the final state and variance,
// the counts and the failure, for models whose system matrices a lane's parameters set (as
// DLM's stored parameters set its formulas), including a lane that fails.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "instructions/timeseries/statespace/kalman_filter_lanes.h"
#include "instructions/timeseries/statespace/kalman_model.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

constexpr std::int64_t kEntries = 60;

// The system matrices of the stored parameters, read by the models' sources.
struct Arrays {
  std::vector<double> a, c, sw, sv, y;
};

struct Case {
  std::string what;
  std::int64_t n = 1, p = 1;
  int presample = kPresampleDiffuse;
  int variance_mode = kVarianceKnown;
  std::int64_t limit = 0;
  bool masked = false;
  std::function<void(const double* theta, Arrays& arrays)> build;
  std::vector<double> theta;  // the base point; each lane steps one coordinate
};

bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool Same(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

struct Lanes {
  Arrays* arrays = nullptr;
  const Case* c = nullptr;
  const std::vector<double>* points = nullptr;
  std::int64_t stored = -1, stores = 0;
};

void Store(std::int64_t lane, void* data) {
  auto& s = *static_cast<Lanes*>(data);
  if (s.stored == lane) return;
  s.c->build(s.points->data() + lane * static_cast<std::int64_t>(s.c->theta.size()), *s.arrays);
  s.stored = lane;
  ++s.stores;
}

void MakeModel(const Case& c, Arrays& arrays, KalmanModel& km) {
  km.Init(c.n, 0, c.p, c.n);
  km.A = {FixedArray, arrays.a.data()};
  km.C = {FixedArray, arrays.c.data()};
  km.SW = {FixedArray, arrays.sw.data()};
  km.SV = {FixedArray, arrays.sv.data()};
  km.Y = {EntryBlockAddress, nullptr};
  km.presample = c.presample;
  km.variance_mode = c.variance_mode;
  km.covariance_limit = c.limit;
  if (c.variance_mode == kVarianceChiSquared) km.prior_df = 2, km.prior_scale = 1.5;
  km.first_counted = 2;
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  // Local level: SV and SW are the parameters.
  const auto level = [](const double* t, Arrays& s) {
    s.a = {1.0};
    s.c = {1.0};
    s.sv = {t[0]};
    s.sw = {t[1]};
  };
  cases.push_back({"local level, diffuse", 1, 1, kPresampleDiffuse, kVarianceKnown, 0, false, level, {2.0, 0.5}});
  cases.push_back({"local level, chi-squared variance and a covariance limit", 1, 1, kPresampleDiffuse,
                   kVarianceChiSquared, 7, true, level, {2.0, 0.5}});
  // Two states, two observables, ergodic: A, SV and SW set by three parameters.
  const auto two = [](const double* t, Arrays& s) {
    s.a = {t[0], 0.0, 0.1, 0.5};
    s.c = {1.0, 0.3, 0.2, 1.0};
    s.sv = {t[1], 0.1, 0.8};
    s.sw = {1.0, 0.0, t[2]};
  };
  cases.push_back({"two states, two observables, ergodic", 2, 2, kPresampleErgodic, kVarianceKnown, 0, true, two,
                   {0.6, 1.2, 0.4}});
  // Ten states and ten observables: the products above 8 in every dimension.
  const auto ten = [](const double* t, Arrays& s) {
    const std::int64_t n = 10;
    s.a.assign(static_cast<std::size_t>(n * n), 0.0);
    s.c.assign(static_cast<std::size_t>(n * n), 0.0);
    s.sw.assign(static_cast<std::size_t>(n * (n + 1) / 2), 0.0);
    s.sv = s.sw;
    for (std::int64_t i = 0; i < n; ++i) {
      s.a[static_cast<std::size_t>(i + i * n)] = t[0];
      if (i + 1 < n) s.a[static_cast<std::size_t>(i + (i + 1) * n)] = 0.05;
      for (std::int64_t j = 0; j < n; ++j) s.c[static_cast<std::size_t>(i + j * n)] = 0.1 * static_cast<double>((i * 7 + j * 3) % 5) - 0.2;
      s.sw[static_cast<std::size_t>(i * (i + 1) / 2 + i)] = t[1];
      s.sv[static_cast<std::size_t>(i * (i + 1) / 2 + i)] = 0.5;
    }
  };
  cases.push_back({"ten states, ten observables", 10, 10, kPresampleErgodic, kVarianceKnown, 0, false, ten, {0.9, 1.0}});
  // A measurement variance so negative that F is not positive at the first entries: the
  // lanes of the base point and of the stepped SW fail, the lane of the stepped SV does not.
  cases.push_back({"lanes that fail", 1, 1, kPresampleX0, kVarianceKnown, 0, false, level, {-1.0, 0.5}});
  return cases;
}

TEST(KalmanFilterLanes, MatchSeparatePassesBitForBit) {
  std::mt19937_64 rng(61);
  std::normal_distribution<double> z(0, 1);
  for (const Case& c : Cases()) {
    // Observations with a few missing components; the mask leaves out entry 9.
    std::vector<double> y(static_cast<std::size_t>((kEntries + 1) * c.p));
    for (double& v : y) v = z(rng);
    y[static_cast<std::size_t>(5 * c.p)] = runtime::MissingValue();
    y[static_cast<std::size_t>(20 * c.p + c.p - 1)] = runtime::MissingValue();
    std::vector<std::uint16_t> mask(static_cast<std::size_t>(kEntries + 1), 1);
    if (c.masked) mask[9] = 0;
    const KalmanRange range{1, kEntries, mask.data()};
    EntryBlock block{0, c.p, y.data()};
    // The points of a forward-difference gradient: the base, then each coordinate stepped
    // (by 3 where the first coordinate is below zero, which takes it above).
    const auto k = static_cast<std::int64_t>(c.theta.size());
    const std::int64_t lanes = k + 1;
    std::vector<double> points;
    for (std::int64_t l = 0; l < lanes; ++l) {
      points.insert(points.end(), c.theta.begin(), c.theta.end());
      if (l > 0) points[static_cast<std::size_t>(l * k + l - 1)] += l == 1 && c.theta[0] < 0 ? 3.0 : 1e-3;
    }
    // The arrays keep their sizes from this first build on, so the sources' pointers hold.
    Arrays arrays;
    c.build(c.theta.data(), arrays);
    // Separate passes, one after another.
    std::vector<KalmanModel> alone(static_cast<std::size_t>(lanes));
    for (std::int64_t l = 0; l < lanes; ++l) {
      c.build(points.data() + l * k, arrays);
      KalmanModel& km = alone[static_cast<std::size_t>(l)];
      MakeModel(c, arrays, km);
      km.Y = {EntryBlockAddress, &block};
      KalmanFilterPass(km, range);
    }
    // The same points side by side; the arrays are set again before each lane's step.
    c.build(c.theta.data(), arrays);
    std::vector<KalmanModel> side(static_cast<std::size_t>(lanes));
    std::vector<KalmanModel*> models;
    for (KalmanModel& km : side) {
      MakeModel(c, arrays, km);
      km.Y = {EntryBlockAddress, &block};
      models.push_back(&km);
    }
    Lanes state{&arrays, &c, &points};
    KalmanFilterLanes(models.data(), lanes, range, &Store, &state);
    EXPECT_EQ(state.stores, lanes * (kEntries + 2)) << c.what;
    int failed = 0;
    for (std::int64_t l = 0; l < lanes; ++l) {
      const KalmanModel& a = alone[static_cast<std::size_t>(l)];
      const KalmanModel& b = side[static_cast<std::size_t>(l)];
      const std::string at = c.what + ", lane " + std::to_string(l);
      EXPECT_TRUE(Same(a.function_value, b.function_value)) << at << ": " << a.function_value << " " << b.function_value;
      EXPECT_TRUE(Same(a.loglik_sum, b.loglik_sum)) << at;
      EXPECT_TRUE(Same(a.logdet_sum, b.logdet_sum)) << at;
      EXPECT_TRUE(Same(a.ssr, b.ssr)) << at;
      EXPECT_TRUE(Same(a.variance_estimate, b.variance_estimate)) << at;
      EXPECT_TRUE(Same(a.x, b.x)) << at;
      EXPECT_TRUE(Same(a.S, b.S)) << at;
      EXPECT_EQ(a.counted_components, b.counted_components) << at;
      EXPECT_EQ(a.singular_entries, b.singular_entries) << at;
      EXPECT_EQ(a.diffuse_rank, b.diffuse_rank) << at;
      EXPECT_EQ(a.failure, b.failure) << at;
      failed += a.failure != 0 ? 1 : 0;
    }
    EXPECT_EQ(failed, c.what == "lanes that fail" ? 2 : 0) << c.what;
  }
}

}  // namespace
}  // namespace quob::timeseries

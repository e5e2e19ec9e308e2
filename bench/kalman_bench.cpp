// One filter pass and one filter-plus-smoother pass of a 50-state, 10-observable model
// over 1,000 entries, and the Nile local-level filter pass (kalman_statsmodels.py times
// the same problems in statsmodels).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "instructions/timeseries/statespace/kalman_model.h"

namespace {

using Vec = std::vector<double>;
using namespace quob::timeseries;

// Owns the buffers of the model. km keeps raw pointers to the vectors' storage and to yb and xb,
// so an instance must stay where it was constructed and its vectors must not be resized
// afterwards.
struct LargeModel {
  static constexpr std::int64_t n = 50, p = 10, entries = 1000;
  Vec a, c, sw, sv, y, xs;
  EntryBlock yb, xb;
  KalmanModel km;
  LargeModel() {
    std::mt19937_64 gen(37);
    std::normal_distribution<double> normal;
    a.assign(n * n, 0.0);
    // The matrix is triangular, so its eigenvalues are the diagonal 0.9. Being below 1 they give
    // the stationary variance that the ergodic presample needs.
    for (std::int64_t i = 0; i < n; ++i) {
      a[static_cast<std::size_t>(i + i * n)] = 0.9;
      if (i + 1 < n) a[static_cast<std::size_t>(i + (i + 1) * n)] = 0.05;
    }
    c.resize(n * p);
    for (double& v : c) v = 0.3 * normal(gen);
    sw.assign(n * (n + 1) / 2, 0.0);
    // Packed symmetric storage: row i starts at i(i+1)/2 and its diagonal lies i further on, so
    // for i = 2 it is element 3 + 2 = 5.
    for (std::int64_t i = 0; i < n; ++i) sw[static_cast<std::size_t>(i * (i + 1) / 2 + i)] = 1.0;
    sv.assign(p * (p + 1) / 2, 0.0);
    for (std::int64_t i = 0; i < p; ++i) sv[static_cast<std::size_t>(i * (i + 1) / 2 + i)] = 0.5;
    y.resize(p * entries);
    for (double& v : y) v = normal(gen);
    xs.resize(n * entries);
    yb = {1, p, y.data()};
    xb = {1, n, xs.data()};
    km.Init(n, 0, p, n);
    km.A = {FixedArray, a.data()};
    km.C = {FixedArray, c.data()};
    km.SW = {FixedArray, sw.data()};
    km.SV = {FixedArray, sv.data()};
    km.Y = {EntryBlockAddress, &yb};
    km.states = {EntryBlockDestination, &xb};
    km.presample = kPresampleErgodic;
  }
};

void BM_FilterLarge(benchmark::State& state) {
  LargeModel model;
  // The model is built once, outside the loop, so drawing its data is not timed.
  for (auto _ : state) {
    KalmanFilterPass(model.km, {1, LargeModel::entries, nullptr});
    benchmark::DoNotOptimize(model.km.function_value);
  }
}
BENCHMARK(BM_FilterLarge)->Unit(benchmark::kMillisecond);

void BM_SmootherLarge(benchmark::State& state) {
  LargeModel model;
  for (auto _ : state) {
    KalmanSmootherPass(model.km, {1, LargeModel::entries, nullptr});
    benchmark::DoNotOptimize(model.xs.data());
  }
}
BENCHMARK(BM_SmootherLarge)->Unit(benchmark::kMillisecond);

void BM_NileFilter(benchmark::State& state) {
  // 100 entries of a local level with the exact diffuse presample.
  std::mt19937_64 gen(1);
  std::normal_distribution<double> normal(900.0, 150.0);
  // Entries count from 1, so 101 values are needed to reach y[100]; y[0] is just a filler.
  Vec y(101);
  for (double& v : y) v = normal(gen);
  // Both A and C point at the same 1.0, and km refers to these locals without owning them.
  double one = 1.0, sv = 15099.0, sw = 1469.1;
  KalmanModel km;
  km.Init(1, 0, 1, 1);
  km.A = {FixedArray, &one};
  km.C = {FixedArray, &one};
  km.SV = {FixedArray, &sv};
  km.SW = {FixedArray, &sw};
  km.Y = {EntryElementAddress, y.data()};
  // With a transition of 1 the state has no stationary variance (the divisor 1 - 1 x 1 is 0), so
  // the ergodic presample of the large model cannot serve here.
  km.presample = kPresampleDiffuse;
  for (auto _ : state) {
    KalmanFilterPass(km, {1, 100, nullptr});
    benchmark::DoNotOptimize(km.function_value);
  }
}
BENCHMARK(BM_NileFilter)->Unit(benchmark::kMicrosecond);

}  // namespace

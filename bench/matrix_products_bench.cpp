// Matrix products of the estimators: X'X of a tall data matrix into packed
// storage, and a square matrix product.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "numerics/dense_kernels.h"
#include "numerics/packed_kernels.h"

namespace {

// Each call restarts the generator from the same seed, so equal lengths give equal contents: a and
// b of SquareProduct hold the same values in separate buffers.
std::vector<double> Normal(std::size_t n) {
  std::mt19937_64 gen(12345);
  std::normal_distribution<double> normal;
  std::vector<double> x(n);
  for (double& v : x) v = normal(gen);
  return x;
}

void CrossProductTall(benchmark::State& state) {
  // The data take 10,000,000 doubles, or 80 MB, so memory speed counts as well as arithmetic.
  const std::int64_t rows = 1000000, cols = 10;
  const auto x = Normal(static_cast<std::size_t>(rows * cols));
  // X'X is symmetric, so one triangle is enough: 10 x 11 / 2 = 55 elements.
  std::vector<double> c(cols * (cols + 1) / 2);
  for (auto _ : state) {
    quob::numerics::CrossProductPacked(x.data(), x.data(), c.data(), rows, cols);
    benchmark::DoNotOptimize(c.data());
  }
}
BENCHMARK(CrossProductTall)->Unit(benchmark::kMillisecond);

void SquareProduct(benchmark::State& state) {
  const std::int64_t n = 500;
  const auto a = Normal(static_cast<std::size_t>(n * n)), b = Normal(static_cast<std::size_t>(n * n));
  // Allocated once outside the loop, so only the product is timed.
  std::vector<double> c(n * n);
  for (auto _ : state) {
    quob::numerics::MultiplyMatrices(a.data(), b.data(), c.data(), n, n, n);
    benchmark::DoNotOptimize(c.data());
  }
}
BENCHMARK(SquareProduct)->Unit(benchmark::kMillisecond);

}  // namespace

// The rational-expectations solve of a 200-state saddle-path system, QZ of a 300 x 300
// pair with reordering, and the symmetric eigenproblem of order 1,000 (dsge_qz_numpy.py
// times the same problems in numpy and scipy). With QUOB_BENCH_PROBLEMS set to the folder
// that `dsge_qz_numpy.py --write` filled, the matrices are read from there, so that both
// sides solve the same ones.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "numerics/dense_kernels.h"
#include "numerics/eigen_symmetric.h"
#include "numerics/linear_rational_solver.h"
#include "numerics/qr.h"
#include "numerics/qz_pencil.h"
#include "runtime/memory/memory_manager.h"

namespace {

using Vec = std::vector<double>;

// Values are drawn in index order from the caller's generator, so a matrix depends on the seed and
// on the draws made before it. Moving or adding a draw in a benchmark changes the problem that it
// solves.
Vec Random(std::int64_t count, std::mt19937_64& gen) {
  std::normal_distribution<double> normal;
  Vec v(static_cast<std::size_t>(count));
  for (double& x : v) x = normal(gen);
  return v;
}

// The problem written as `name`.bin in the folder of QUOB_BENCH_PROBLEMS (count doubles,
// column by column) into v; false, v unchanged, when there is none.
bool ReadProblem(const char* name, std::int64_t count, Vec* v) {
  // With the variable unset the benchmarks keep their generated matrices, so they also run without
  // the numpy script.
  const char* folder = std::getenv("QUOB_BENCH_PROBLEMS");
  if (folder == nullptr) return false;
  const std::string path = std::string(folder) + "/" + name + ".bin";
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  // The file is read into a buffer of its own, so a short one leaves v as it was. For n = 200,
  // dsge_g1 must hold at least 40,000 doubles, or 320,000 bytes; what follows them in a longer
  // file is not read.
  Vec values(static_cast<std::size_t>(count));
  const bool whole = std::fread(values.data(), sizeof(double), values.size(), file) == values.size();
  std::fclose(file);
  if (whole) *v = std::move(values);
  return whole;
}

// An orthogonal n x n matrix from the QR factors of a random one.
Vec Orthogonal(std::int64_t n, std::mt19937_64& gen) {
  // R and tau are computed only because the QR call delivers them; the callers need Q alone.
  const Vec a = Random(n * n, gen);
  Vec q(a.size()), r(a.size()), tau(static_cast<std::size_t>(n)), work(static_cast<std::size_t>(n));
  quob::numerics::QRDecompose(a.data(), n, n, q.data(), r.data(), tau.data(), work.data());
  return q;
}

void BM_SolveLinearModelQZ(benchmark::State& state) {
  // n is the number of states, k the columns of psi and m the columns of pi. m is also the number
  // of unstable roots placed in G1, so there are as many expectation errors as roots to suppress,
  // the usual count for a unique stable solution.
  const std::int64_t n = 200, k = 10, m = 20;
  std::mt19937_64 gen(39);
  std::uniform_real_distribution<double> stable(0.1, 0.9), unstable(1.3, 2.5);
  // G0 = I, G1 = Q U Q' with U upper triangular: its diagonal gives the roots.
  Vec u = Random(n * n, gen);
  // Element (i, j) lies at i + j * n, column by column. The first 180 diagonal entries are drawn
  // from 0.1 to 0.9 and the last 20 from 1.3 to 2.5, so no root lies near 1, the bound between
  // stable and unstable.
  for (std::int64_t j = 0; j < n; ++j)
    for (std::int64_t i = 0; i < n; ++i) {
      double& x = u[static_cast<std::size_t>(i + j * n)];
      if (i > j) x = 0.0;
      else if (i == j) x = i < n - m ? stable(gen) : unstable(gen);
      else x *= 0.1;
    }
  const Vec q = Orthogonal(n, gen);
  Vec qu(static_cast<std::size_t>(n * n)), g1(static_cast<std::size_t>(n * n)), g0(static_cast<std::size_t>(n * n), 0.0);
  // Q is orthogonal, so Q U Q' keeps the roots of U but fills the whole matrix, and the solver
  // can't read the roots off a triangle.
  quob::numerics::MultiplyMatrices(q.data(), u.data(), qu.data(), n, n, n);
  quob::numerics::MultiplyABt(qu.data(), q.data(), g1.data(), n, n, n);
  for (std::int64_t i = 0; i < n; ++i) g0[static_cast<std::size_t>(i + i * n)] = 1.0;
  Vec psi = Random(n * k, gen), pi = Random(n * m, gen), c = Random(n, gen);
  // The other three are looked for only once dsge_g1 has been read. G0 is the identity in either
  // case.
  if (ReadProblem("dsge_g1", n * n, &g1)) {
    ReadProblem("dsge_psi", n * k, &psi);
    ReadProblem("dsge_pi", n * m, &pi);
    ReadProblem("dsge_c", n, &c);
  }
  Vec a(static_cast<std::size_t>(n * n)), f(static_cast<std::size_t>(n * k)), z(static_cast<std::size_t>(n));
  for (auto _ : state) {
    // Each iteration opens and closes its own temporary level, and that cost is part of the
    // measured time.
    quob::runtime::PushTemp();
    quob::numerics::SolverStatus status;
    const auto result = quob::numerics::SolveLinearModelQZ(g0.data(), g1.data(), c.data(), n, psi.data(), k, pi.data(), m,
                                                           1.0, a.data(), f.data(), z.data(), nullptr, nullptr, &status);
    quob::runtime::MemPopTemp();
    // A solve that fails marks the benchmark as failed, so its time is not reported as a result.
    if (result != quob::numerics::kSolveSolved) state.SkipWithError("not solved");
    benchmark::DoNotOptimize(a.data());
  }
}
BENCHMARK(BM_SolveLinearModelQZ)->Unit(benchmark::kMillisecond);

void BM_QZ300(benchmark::State& state) {
  const std::int64_t n = 300;
  std::mt19937_64 gen(108);
  Vec a = Random(n * n, gen), b = Random(n * n, gen);
  if (ReadProblem("qz_a", n * n, &a)) ReadProblem("qz_b", n * n, &b);
  for (auto _ : state) {
    quob::runtime::PushTemp();
    // The pencil is factored in place, so each iteration starts again from a and b: b = Q T, then
    // S = Q'A, which gives the general and triangular pair that the Schur form starts from. The
    // allocations are timed too.
    Vec q(a.size()), t(a.size()), s(a.size()), z(a.size()), tau(n), work(n), ar(n), ai(n), beta(n);
    quob::numerics::QRDecompose(b.data(), n, n, q.data(), t.data(), tau.data(), work.data());
    quob::numerics::MultiplyAtB(q.data(), a.data(), s.data(), n, n, n);
    quob::numerics::PencilSchur pencil{s.data(), t.data(), q.data(), z.data(), ar.data(), ai.data(), beta.data(), n};
    const char* routine = "";
    quob::numerics::PencilSchurForm(&pencil, &routine);
    std::vector<std::int32_t> select(static_cast<std::size_t>(n));
    // A root is (ar + i ai) / beta, and it is selected when it lies inside the unit circle.
    // Comparing squares avoids the division, so beta = 0 is simply not selected. With ar = ai =
    // 0.6 and beta = 1, 0.72 < 1 selects the root, and its conjugate has the same modulus.
    for (std::int64_t j = 0; j < n; ++j) select[static_cast<std::size_t>(j)] = ar[j] * ar[j] + ai[j] * ai[j] < beta[j] * beta[j];
    std::int64_t selected = 0;
    quob::numerics::PencilReorder(&pencil, select.data(), &selected);
    quob::runtime::MemPopTemp();
    benchmark::DoNotOptimize(selected);
  }
}
BENCHMARK(BM_QZ300)->Unit(benchmark::kMillisecond);

void BM_SymmetricEigen1000(benchmark::State& state) {
  const std::int64_t n = 1000;
  std::mt19937_64 gen(1000);
  const Vec x = Random(n * n, gen);
  Vec sym(static_cast<std::size_t>(n * n));
  // X + X' is symmetric to the last bit, because (i, j) and (j, i) add the same two numbers.
  for (std::int64_t j = 0; j < n; ++j)
    for (std::int64_t i = 0; i < n; ++i)
      sym[static_cast<std::size_t>(i + j * n)] = x[static_cast<std::size_t>(i + j * n)] + x[static_cast<std::size_t>(j + i * n)];
  ReadProblem("eigen_s", n * n, &sym);
  Vec packed(static_cast<std::size_t>(n * (n + 1) / 2));
  // Only the lower triangle is packed, row after row. Row i starts at i(i + 1) / 2, so element (2,
  // 1) goes to 3 + 1 = 4, and order 1,000 takes 500,500 doubles.
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j <= i; ++j) packed[static_cast<std::size_t>(i * (i + 1) / 2 + j)] = sym[static_cast<std::size_t>(i + j * n)];
  Vec z(static_cast<std::size_t>(n * n)), d(static_cast<std::size_t>(n)), e(static_cast<std::size_t>(n));
  for (auto _ : state) {
    // The QL step works on the z, d and e that the reduction has just filled, so the two calls
    // keep this order and are timed as one.
    quob::numerics::SymmetricTridiagonalize(packed.data(), n, z.data(), d.data(), e.data());
    benchmark::DoNotOptimize(quob::numerics::TridiagonalQL(n, z.data(), d.data(), e.data()));
  }
}
BENCHMARK(BM_SymmetricEigen1000)->Unit(benchmark::kMillisecond);

}  // namespace

// The exchange and the next gains in one run of the team: each member exchanges the
// columns of its own range in every row, then the rows' gain sums are handed from range to
// range, so that every sum still adds its terms in the order of the observations.
#include "estimation/nonparametric/tableau_exchange.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "estimation/nonparametric/exchange_gains.h"
#include "estimation/nonparametric/tableau_rows.h"
#include "numerics/kernel_team.h"

namespace quob::estimation {
namespace {

// row[from, to) less q times f, the pivot column left out.
void Eliminate(double* row, const double* q, double f, std::int64_t column, std::int64_t from, std::int64_t to) {
  if (column < from || column >= to) {
    EliminateRowRange(row, q, f, from, to);
    return;
  }
  EliminateRowRange(row, q, f, from, column);
  EliminateRowRange(row, q, f, column + 1, to);
}

// Rows whose sums go from range to range together: two fill the lanes of a vector, and a
// short step keeps the ranges after the first waiting little; alone, a member sums more
// rows side by side.
constexpr std::int64_t kSharedStep = 2;
constexpr std::int64_t kAloneStep = 16;

// The steps of rows that a range has summed, on a cache line of its own.
struct alignas(64) Progress {
  std::atomic<std::int64_t> steps{0};
};

// Waits until `progress` has reached `steps`: briefly watching, then giving the processor
// away between looks (the range before may be on a thread that the machine keeps waiting).
void AwaitSteps(const std::atomic<std::int64_t>& progress, std::int64_t steps) {
  for (int looks = 0; progress.load(std::memory_order_acquire) < steps; ++looks) {
    if (looks < 256) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
      __builtin_ia32_pause();
#endif
    } else {
      std::this_thread::yield();
    }
  }
}

}  // namespace

void ExchangeWithGains(std::int16_t* status, double* t, std::int64_t n, std::int64_t k, std::int64_t row,
                       std::int64_t column, double tau, double* gains, numerics::KernelTeam* team) {
  const std::int64_t width = n + k;
  double* pivot_row = t + row * width;
  double* residual = t + k * width;
  const double p = pivot_row[column];
  *status = p == 0.0 ? 0 : 1;
  const bool shared = team != nullptr && team->Members() > 1 && n >= 2;
  const std::int64_t ranges = shared ? std::min<std::int64_t>({team->Members(), numerics::KernelTeam::kMaxPieces, n}) : 1;
  const std::int64_t step = ranges > 1 ? kSharedStep : kAloneStep;
  // Each row's element in the pivot column, read before any range changes it.
  std::vector<double> factor(static_cast<std::size_t>(k + 1), 0.0);
  if (p != 0.0)
    for (std::int64_t r = 0; r <= k; ++r)
      if (r != row) factor[static_cast<std::size_t>(r)] = t[r * width + column];
  std::vector<GainSums> carried(static_cast<std::size_t>(k));
  Progress progress[numerics::KernelTeam::kMaxPieces];
  const auto range = [&](std::int64_t piece) {
    std::int64_t from = 0, to = 0;
    numerics::EvenRange(n, piece, ranges, &from, &to);
    // The last range also takes the columns after the observations.
    const std::int64_t end = piece == ranges - 1 ? width : to;
    if (p != 0.0) {
      // The pivot row divided, then every other row less it, in this range.
      const bool here = column >= from && column < end;
      if (here) {
        DivideRowRange(pivot_row, p, from, column);
        DivideRowRange(pivot_row, p, column + 1, end);
      } else {
        DivideRowRange(pivot_row, p, from, end);
      }
      for (std::int64_t r = 0; r <= k; ++r) {
        if (r == row) continue;
        double* tr = t + r * width;
        Eliminate(tr, pivot_row, factor[static_cast<std::size_t>(r)], column, from, end);
        if (here) tr[column] = 0.0;
      }
      if (here) pivot_row[column] = 1.0;
    }
    // The gains: the sums of a step of rows come from the range before, take this range's
    // terms and go on to the next.
    for (std::int64_t first = 0, done = 0; first < k; first += step, ++done) {
      const std::int64_t count = std::min(step, k - first);
      const double* rows[kAloneStep];
      GainSums sums[kAloneStep];
      for (std::int64_t i = 0; i < count; ++i) rows[i] = t + (first + i) * width;
      if (piece > 0) {
        AwaitSteps(progress[piece - 1].steps, done + 1);
        for (std::int64_t i = 0; i < count; ++i) sums[i] = carried[static_cast<std::size_t>(first + i)];
      }
      AccumulateGains(rows, count, residual, from, to, tau, sums);
      if (piece < ranges - 1) {
        for (std::int64_t i = 0; i < count; ++i) carried[static_cast<std::size_t>(first + i)] = sums[i];
        progress[piece].steps.store(done + 1, std::memory_order_release);
      } else {
        for (std::int64_t i = 0; i < count; ++i) gains[first + i] = GainOf(sums[i]);
      }
    }
  };
  if (ranges > 1) team->Run(ranges, range);
  else range(0);
}

}  // namespace quob::estimation

// The exchange and the next gains in one pass: a block of a row is exchanged, then its
// terms are added to the row's gain sums while the block is still in the cache.
#include "estimation/nonparametric/tableau_exchange.h"

#include <algorithm>

#include "estimation/nonparametric/exchange_gains.h"
#include "estimation/nonparametric/tableau_rows.h"
#include "numerics/kernel_team.h"

namespace quob::estimation {
namespace {

// Columns of one block: a few rows of it and the residuals stay in the first-level cache.
constexpr std::int64_t kBlock = 1024;
// Rows whose pointers, factors and sums one pass keeps at once.
constexpr std::int64_t kBatch = 16;

// row[from, to) less q times f, the pivot column left out.
void Eliminate(double* row, const double* q, double f, std::int64_t column, std::int64_t from, std::int64_t to) {
  if (column < from || column >= to) {
    EliminateRowRange(row, q, f, from, to);
    return;
  }
  EliminateRowRange(row, q, f, from, column);
  EliminateRowRange(row, q, f, column + 1, to);
}

}  // namespace

void ExchangeWithGains(std::int16_t* status, double* t, std::int64_t n, std::int64_t k, std::int64_t row,
                       std::int64_t column, double tau, double* gains, numerics::KernelTeam* team) {
  const std::int64_t width = n + k;
  double* pivot_row = t + row * width;
  double* residual = t + k * width;
  const double p = pivot_row[column];
  const bool shared = team != nullptr && team->Members() > 1;
  const std::int64_t groups = shared ? std::min<std::int64_t>(k, team->Members()) : 1;
  *status = p == 0.0 ? 0 : 1;
  if (p != 0.0) {
    // The pivot row and the residuals, in ranges of columns: every element of a range
    // of the pivot row is divided before the residuals of that range take it off.
    const double f = residual[column];
    const std::int64_t ranges = shared ? std::min<std::int64_t>(team->Members(), numerics::KernelTeam::kMaxPieces) : 1;
    const auto first = [&](std::int64_t piece) {
      std::int64_t from = 0, to = 0;
      numerics::EvenRange(width, piece, ranges, &from, &to);
      if (column >= from && column < to) {
        DivideRowRange(pivot_row, p, from, column);
        DivideRowRange(pivot_row, p, column + 1, to);
        pivot_row[column] = 1.0;
      } else {
        DivideRowRange(pivot_row, p, from, to);
      }
      Eliminate(residual, pivot_row, f, column, from, to);
      if (column >= from && column < to) residual[column] = 0.0;
    };
    if (ranges > 1) team->Run(ranges, first);
    else first(0);
  }
  // The basis rows, a group to a member: each row other than the pivot row is exchanged
  // block by block (its element in the pivot column is 0 from the start, as the exchange
  // leaves it), and the block's terms are added to its sums in the order of the
  // observations.
  const auto rest = [&](std::int64_t group) {
    std::int64_t group_from = 0, group_to = 0;
    numerics::EvenRange(k, group, groups, &group_from, &group_to);
    for (std::int64_t from = group_from; from < group_to; from += kBatch) {
      const std::int64_t count = std::min(kBatch, group_to - from);
      const double* rows[kBatch];
      double factor[kBatch];
      GainSums sums[kBatch];
      for (std::int64_t i = 0; i < count; ++i) {
        double* tr = t + (from + i) * width;
        rows[i] = tr;
        factor[i] = 0.0;
        if (p != 0.0 && from + i != row) {
          factor[i] = tr[column];
          tr[column] = 0.0;
        }
      }
      const auto exchange = [&](std::int64_t a, std::int64_t b) {
        if (p == 0.0) return;
        for (std::int64_t i = 0; i < count; ++i)
          if (from + i != row) Eliminate(t + (from + i) * width, pivot_row, factor[i], column, a, b);
      };
      for (std::int64_t a = 0; a < n; a += kBlock) {
        const std::int64_t b = std::min(n, a + kBlock);
        exchange(a, b);
        AccumulateGains(rows, count, residual, a, b, tau, sums);
      }
      exchange(n, width);
      for (std::int64_t i = 0; i < count; ++i) gains[from + i] = GainOf(sums[i]);
    }
  };
  if (groups > 1) team->Run(groups, rest);
  else rest(0);
}

}  // namespace quob::estimation

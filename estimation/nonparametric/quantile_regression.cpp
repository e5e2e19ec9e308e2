// Quantile regression: a basis of k observations on the fit, exchanged one at a time for
// the observation that the weighted median of the residual ratios selects.
#include <algorithm>
#include <cmath>

#include "estimation/optimise/optimizer.h"
#include "estimation/nonparametric/entering_observation.h"
#include "estimation/nonparametric/exchange_gains.h"
#include "estimation/nonparametric/quantile_regression.h"
#include "estimation/nonparametric/tableau_exchange.h"
#include "estimation/nonparametric/tableau_rows.h"
#include "numerics/kernel_team.h"

namespace quob::estimation {
namespace {

double Rho(double r, double tau) { return r >= 0.0 ? tau * r : (tau - 1.0) * r; }

// Elements of a tableau worth a thread of their own.
constexpr double kParallelElements = 128.0 * 1024.0;

}  // namespace

void TableauPivot(std::int16_t* status, double* t, std::int64_t row_length, std::int64_t rows, std::int64_t row,
                  std::int64_t column) {
  TableauPivot(status, t, row_length, rows, row, column, nullptr);
}

void TableauPivot(std::int16_t* status, double* t, std::int64_t row_length, std::int64_t rows, std::int64_t row,
                  std::int64_t column, numerics::KernelTeam* team) {
  double* pivot_row = t + row * row_length;
  const double p = pivot_row[column];
  if (p == 0.0) {
    *status = 0;
    return;
  }
  *status = 1;
  // Row by row: every element still takes q * t[r][column] off once, with the same q.
  const auto eliminate_row = [&](std::int64_t r) {
    double* tr = t + r * row_length;
    const double f = tr[column];
    EliminateRowRange(tr, pivot_row, f, 0, column);
    EliminateRowRange(tr, pivot_row, f, column + 1, row_length);
  };
  DivideRowRange(pivot_row, p, 0, column);
  DivideRowRange(pivot_row, p, column + 1, row_length);
  if (team != nullptr && team->Members() > 1 && rows > 2) {
    // Each row is eliminated on its own, so the rows are shared out among the team.
    team->Run(std::min<std::int64_t>(rows - 1, numerics::KernelTeam::kMaxPieces), [&](std::int64_t piece) {
      const std::int64_t pieces = std::min<std::int64_t>(rows - 1, numerics::KernelTeam::kMaxPieces);
      for (std::int64_t q = piece; q < rows - 1; q += pieces) eliminate_row(q < row ? q : q + 1);
    });
  } else {
    for (std::int64_t r = 0; r < rows; ++r)
      if (r != row) eliminate_row(r);
  }
  for (std::int64_t r = 0; r < rows; ++r) t[r * row_length + column] = r == row ? 1.0 : 0.0;
}

double QuantileRegression(const double* data, std::int64_t n, std::int64_t k, std::vector<double>& tableau,
                          double tau, Optimizer& optimizer) {
  const std::int64_t width = n + k, rows = k + 1;
  tableau.assign(static_cast<std::size_t>(width * rows), 0.0);
  double* t = tableau.data();
  for (std::int64_t r = 0; r <= k; ++r) {
    for (std::int64_t i = 0; i < n; ++i) t[r * width + i] = data[i + r * n];
    if (r < k) t[r * width + n + r] = 1.0;
  }
  // A large tableau shares its exchanges, gains and selections out among a team; every
  // gain is still summed as on one thread, and every choice is the one a thread makes.
  numerics::KernelTeam team(numerics::KernelTeam::MembersFor(static_cast<double>(width) * static_cast<double>(rows),
                                                             kParallelElements));
  const std::int64_t groups = std::min<std::int64_t>(k, team.Members());
  numerics::KernelTeam* exchange_team = team.Members() > 1 ? &team : nullptr;
  std::vector<std::int64_t> basis(static_cast<std::size_t>(k), -1);
  std::int16_t ok = 0;
  for (std::int64_t j = 0, i = 0; j < k && i < n; ++j) {
    for (; i < n; ++i) {
      TableauPivot(&ok, t, width, rows, j, i, exchange_team);
      if (ok != 0 || n - i <= k - j) {
        basis[static_cast<std::size_t>(j)] = i++;
        break;
      }
    }
  }
  const double* residual = t + k * width;
  RatioWorkspace ratios;
  std::vector<double> gains(static_cast<std::size_t>(std::max<std::int64_t>(k, 1)));
  std::int64_t exchanges = 0;
  double last_gain = -1e100;
  bool gains_ready = false;
  for (;;) {
    optimizer.iteration = exchanges;
    if (exchanges >= optimizer.settings.iterations) {
      optimizer.status = 0;
      optimizer.final_criterion = last_gain;
      double criterion = 0.0;
      for (std::int64_t j = 0; j < n; ++j) criterion += Rho(residual[j], tau);
      return criterion;
    }
    if (k < 1) break;
    // The basis row whose exchange gains most (the gains come with the exchange before,
    // but for the first).
    if (!gains_ready && groups > 1) {
      // Each row's gain is summed on its own: groups of rows on the members of the team.
      team.Run(groups, [&](std::int64_t g) {
        const std::int64_t from = k * g / groups, to = k * (g + 1) / groups;
        ExchangeGains(t + from * width, width, to - from, residual, n, tau, gains.data() + from);
      });
    } else if (!gains_ready) {
      ExchangeGains(t, width, k, residual, n, tau, gains.data());
    }
    double best = -std::numeric_limits<double>::infinity();
    std::int64_t chosen = -1;
    for (std::int64_t b = 0; b < k; ++b)
      if (gains[static_cast<std::size_t>(b)] > best) {
        best = gains[static_cast<std::size_t>(b)];
        chosen = b;
      }
    last_gain = best;
    if (!(best > 0.0)) break;
    // The weighted median of the ratios along the chosen row.
    const std::int64_t entering = EnteringObservation(t + chosen * width, residual, n, tau, ratios, exchange_team);
    // The last exchange the limit allows needs no gains after it.
    gains_ready = exchanges + 1 < optimizer.settings.iterations;
    if (gains_ready) ExchangeWithGains(&ok, t, n, k, chosen, entering, tau, gains.data(), exchange_team);
    else TableauPivot(&ok, t, width, rows, chosen, entering, exchange_team);
    basis[static_cast<std::size_t>(chosen)] = entering;
    ++exchanges;
  }
  optimizer.iteration = exchanges;
  optimizer.status = 1;
  optimizer.final_criterion = k < 1 ? -1e100 : last_gain;
  double criterion = 0.0;
  for (std::int64_t j = 0; j < n; ++j) criterion += Rho(residual[j], tau);
  return criterion;
}

}  // namespace quob::estimation

// Quantile regression: a basis of k observations on the fit, exchanged one at a time for
// the observation that the weighted median of the residual ratios selects.
#include <algorithm>
#include <cmath>

#include "estimation/optimise/optimizer.h"
#include "estimation/nonparametric/entering_observation.h"
#include "estimation/nonparametric/exchange_gains.h"
#include "estimation/nonparametric/quantile_regression.h"

namespace quob::estimation {
namespace {

double Rho(double r, double tau) { return r >= 0.0 ? tau * r : (tau - 1.0) * r; }

}  // namespace

void TableauPivot(std::int16_t* status, double* t, std::int64_t row_length, std::int64_t rows, std::int64_t row,
                  std::int64_t column) {
  double* pivot_row = t + row * row_length;
  const double p = pivot_row[column];
  if (p == 0.0) {
    *status = 0;
    return;
  }
  *status = 1;
  // Row by row: every element still takes q * t[r][column] off once, with the same q, and
  // an element whose q is 0 keeps its value.
  for (std::int64_t i = 0; i < row_length; ++i)
    if (i != column) pivot_row[i] /= p;
  for (std::int64_t r = 0; r < rows; ++r) {
    if (r == row) continue;
    double* tr = t + r * row_length;
    const double f = tr[column];
    for (std::int64_t i = 0; i < column; ++i) tr[i] -= pivot_row[i] != 0.0 ? pivot_row[i] * f : 0.0;
    for (std::int64_t i = column + 1; i < row_length; ++i) tr[i] -= pivot_row[i] != 0.0 ? pivot_row[i] * f : 0.0;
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
  std::vector<std::int64_t> basis(static_cast<std::size_t>(k), -1);
  std::int16_t ok = 0;
  for (std::int64_t j = 0, i = 0; j < k && i < n; ++j) {
    for (; i < n; ++i) {
      TableauPivot(&ok, t, width, rows, j, i);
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
    // The basis row whose exchange gains most.
    ExchangeGains(t, width, k, residual, n, tau, gains.data());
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
    const std::int64_t entering = EnteringObservation(t + chosen * width, residual, n, tau, ratios);
    TableauPivot(&ok, t, width, rows, chosen, entering);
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

// Quantile regression: a basis of k observations on the fit, exchanged one at a time for
// the observation that the weighted median of the residual ratios selects.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "estimation/optimise/optimizer.h"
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
  for (std::int64_t i = 0; i < row_length; ++i) {
    if (i == column) continue;
    const double q = pivot_row[i] / p;
    pivot_row[i] = q;
    if (q == 0.0) continue;
    for (std::int64_t r = 0; r < rows; ++r)
      if (r != row) t[r * row_length + i] -= q * t[r * row_length + column];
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
  std::vector<double> ratio(static_cast<std::size_t>(n));
  std::vector<std::int64_t> order(static_cast<std::size_t>(n));
  std::int64_t exchanges = 0;
  double last_gain = -1e100;
  for (;;) {
    double criterion = 0.0;
    for (std::int64_t j = 0; j < n; ++j) criterion += Rho(residual[j], tau);
    optimizer.iteration = exchanges;
    if (exchanges >= optimizer.settings.iterations) {
      optimizer.status = 0;
      optimizer.final_criterion = last_gain;
      return criterion;
    }
    if (k < 1) break;
    // The basis row whose exchange gains most.
    double best = -std::numeric_limits<double>::infinity();
    std::int64_t chosen = -1;
    for (std::int64_t b = 0; b < k; ++b) {
      const double* v = t + b * width;
      double p = 0, m = 0, a = 0, bb = 0;
      for (std::int64_t j = 0; j < n; ++j) {
        const double vj = v[j], rj = residual[j], av = std::fabs(vj);
        const double tj = vj == 0.0 ? 0.0 : rj / vj;
        if (std::fabs(tj) >= 1e-9) {
          const double w = av * (rj <= 0.0 ? 1.0 - tau : tau);
          (tj > 0.0 ? p : m) += w;
        } else if (vj >= 0.0) {
          a += tau * av;
          bb += (1.0 - tau) * av;
        } else {
          a += (1.0 - tau) * av;
          bb += tau * av;
        }
      }
      const double gain = m - p > 0.0 ? (m - p - a) / (m + p + a) : (p - m - bb) / (m + p + bb);
      if (gain > best) {
        best = gain;
        chosen = b;
      }
    }
    last_gain = best;
    if (!(best > 0.0)) break;
    // The weighted median of the ratios along the chosen row.
    const double* v = t + chosen * width;
    for (std::int64_t j = 0; j < n; ++j) ratio[static_cast<std::size_t>(j)] = v[j] == 0.0 ? 0.0 : residual[j] / v[j];
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::int64_t x, std::int64_t y) {
      return ratio[static_cast<std::size_t>(x)] < ratio[static_cast<std::size_t>(y)];
    });
    std::int64_t entering = order.back();
    if (tau != 0.5) {
      double total = 0.0, so_far = 0.0;
      for (std::int64_t j = 0; j < n; ++j) total += (v[j] >= 0.0 ? tau : 1.0 - tau) * std::fabs(v[j]);
      for (std::int64_t u : order) {
        so_far += (v[u] >= 0.0 ? 1.0 - tau : tau) * std::fabs(v[u]);
        total -= (v[u] >= 0.0 ? tau : 1.0 - tau) * std::fabs(v[u]);
        if (so_far > total) {
          entering = u;
          break;
        }
      }
    } else {
      double left = -1e-5;
      for (std::int64_t j = 0; j < n; ++j) left += 0.5 * std::fabs(v[j]);
      for (std::int64_t u : order) {
        left -= std::fabs(v[u]);
        if (left < 0.0) {
          entering = u;
          break;
        }
      }
    }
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

// The covariance of GLS mode: the inverse cross product of the derivative series of the
// final residuals y~ - X~ beta, with respect to the regression coefficients (minus the
// standardized items) and to each ARMA coefficient at the estimated beta.
#include <vector>

#include "instructions/timeseries/arima/boxjenk_run.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"

namespace quob::timeseries {

void GLSDerivatives(BoxJenkRun& run, std::vector<ArimaArray>& columns, double* covariance) {
  ArimaModel& m = run.model;
  const std::int64_t k = m.RegressionCount(), n = run.record.n, total = k + n;
  const double* x = run.record.x();
  columns.assign(static_cast<std::size_t>(total), ArimaArray{});
  for (std::int64_t j = 0; j < k; ++j) {
    ArimaArray& column = columns[static_cast<std::size_t>(j)];
    column.Allocate(m.start, m.end);
    for (std::int64_t t = m.start; t <= m.end; ++t)
      column[t] = m.Included(t) ? -m.standardized[static_cast<std::size_t>(j)][t] : 0.0;
  }
  ArimaArray base;
  base.Allocate(m.start, m.end);
  for (std::int64_t t = m.start; t <= m.end; ++t) base[t] = m.Included(t) ? m.e[t] : 0.0;
  const std::vector<double> beta = m.regression;
  std::vector<double> trial(x, x + n);
  for (std::int64_t i = 0; i < n; ++i) {
    trial[static_cast<std::size_t>(i)] += 1e-6;
    const bool ok = GLSResiduals(m, trial.data());
    trial[static_cast<std::size_t>(i)] = x[i];
    ArimaArray& column = columns[static_cast<std::size_t>(k + i)];
    column.Allocate(m.start, m.end);
    for (std::int64_t t = m.start; t <= m.end; ++t) {
      if (!ok || !m.Included(t)) continue;
      double e = m.y_tilde[t];
      for (std::int64_t j = 0; j < k; ++j) e -= m.standardized[static_cast<std::size_t>(j)][t] * beta[static_cast<std::size_t>(j)];
      column[t] = (e - base[t]) * 1e6;
    }
  }
  // Back to the estimates (the residuals, likelihood and regression block of the report).
  GLSResiduals(m, x);
  std::vector<double> row(static_cast<std::size_t>(total));
  for (std::int64_t t = m.start; t <= m.end; ++t) {
    if (!m.Included(t)) continue;
    for (std::int64_t c = 0; c < total; ++c) row[static_cast<std::size_t>(c)] = columns[static_cast<std::size_t>(c)][t];
    numerics::AddScaledOuterProduct(covariance, row.data(), total, 1.0);
  }
  if (total > 0) numerics::CholeskyFactor(covariance, total, numerics::kCholeskyInverse);
}

}  // namespace quob::timeseries

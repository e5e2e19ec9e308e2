// Exact maximum-likelihood residuals: the Kalman innovations of the noise series scaled so
// that their sum of squares is the concentrated criterion, and the GLS variant with the
// regression items concentrated out.
#include <cmath>

#include "instructions/timeseries/arima/arima_model.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

// e := g e on the included entries: exp(mean log f / 2) while optimising, 1 (concentrated)
// or sqrt(SV) (known variance) in final mode.
void Scale(ArimaModel& m) {
  double g = std::exp(0.5 * m.mean_log_det);
  if (m.final_mode) g = m.fixed_variance ? std::sqrt(m.variance) : 1.0;
  if (g == 1.0) return;
  for (std::int64_t t = m.start; t <= m.end; ++t)
    if (m.Included(t) && runtime::IsValidValue(m.e[t])) m.e[t] *= g;
}

}  // namespace

bool InnovationResiduals(ArimaModel& m, const double* x) {
  SetTrialCoefficients(m, x);
  if (!FilterInputDenominators(m) || !ArmaStateSpace(m)) return false;
  NoiseSeries(m, m.start, true);
  if (!StandardizedInnovations(m, m.u, m.e)) return false;
  Scale(m);
  return true;
}

bool GLSResiduals(ArimaModel& m, const double* x) {
  SetTrialCoefficients(m, x);
  if (!ArmaStateSpace(m)) return false;
  NoiseSeries(m, m.start, true);
  const std::int64_t k = m.RegressionCount();
  m.standardized.resize(static_cast<std::size_t>(k));
  const bool final_mode = m.final_mode;
  m.final_mode = false;  // the items' passes only need the known-variance innovations
  for (std::int64_t j = 0; j < k; ++j) {
    ArimaArray& s = m.standardized[static_cast<std::size_t>(j)];
    if (s.first != m.start || s.last != m.end) s.Allocate(m.start, m.end);
    if (!StandardizedInnovations(m, m.items[static_cast<std::size_t>(j)].data, s)) {
      m.final_mode = final_mode;
      return false;
    }
  }
  m.final_mode = final_mode;
  if (m.y_tilde.first != m.start || m.y_tilde.last != m.end) m.y_tilde.Allocate(m.start, m.end);
  if (!StandardizedInnovations(m, m.u, m.y_tilde)) return false;
  // beta = (X~'X~)^-1 X~'y~ over the included entries.
  m.regression_block.assign(static_cast<std::size_t>(k * (k + 1) / 2), 0.0);
  std::vector<double> xty(static_cast<std::size_t>(k), 0.0), row(static_cast<std::size_t>(k));
  for (std::int64_t t = m.start; t <= m.end; ++t) {
    if (!m.Included(t) || !runtime::IsValidValue(m.y_tilde[t])) continue;
    for (std::int64_t j = 0; j < k; ++j) row[static_cast<std::size_t>(j)] = m.standardized[static_cast<std::size_t>(j)][t];
    numerics::AddScaledOuterProduct(m.regression_block.data(), row.data(), k, 1.0);
    for (std::int64_t j = 0; j < k; ++j) xty[static_cast<std::size_t>(j)] += row[static_cast<std::size_t>(j)] * m.y_tilde[t];
  }
  m.regression.assign(static_cast<std::size_t>(k), 0.0);
  if (k > 0) {
    numerics::CholeskyFactor(m.regression_block.data(), k, numerics::kCholeskyInverse);
    numerics::MultiplySymVector(m.regression_block.data(), xty.data(), m.regression.data(), k);
  }
  double ssr = 0.0;
  for (std::int64_t t = m.start; t <= m.end; ++t) {
    if (!m.Included(t)) {
      m.e[t] = runtime::MissingValue();
      continue;
    }
    double e = m.y_tilde[t];
    for (std::int64_t j = 0; j < k; ++j) e -= m.standardized[static_cast<std::size_t>(j)][t] * m.regression[static_cast<std::size_t>(j)];
    m.e[t] = e;
    ssr += e * e;
  }
  if (m.final_mode) {
    // The likelihood with the concentrated variance from the GLS residuals.
    KalmanModel& km = m.kalman;
    km.ssr = ssr;
    km.FinishLikelihood(m.fixed_variance ? kVarianceKnown : kVarianceConcentrated);
    m.log_likelihood = km.function_value;
    m.innovation_ssr = ssr;
    if (m.fixed_variance) Scale(m);
  } else {
    Scale(m);
  }
  return true;
}

}  // namespace quob::timeseries

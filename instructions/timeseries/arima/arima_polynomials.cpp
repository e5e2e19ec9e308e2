// The ARIMA recursions that need no state space: the AR and MA products at a trial
// vector, the transfer denominators, the noise series and the conditional residuals.
#include <cmath>

#include "instructions/timeseries/arima/arima_model.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

// Limit shared by the denominator filter and the conditional residual recursion. Both test it as a
// negated "not greater than", so a NaN fails the evaluation just as an overflow does.
constexpr double kExplosive = 1e100;

// Terms of A(L) B(L) without lag 0, in the order: B, then each A term followed by its
// products with B. Coefficients are negated on input for the AR product.
void Product(const ArimaLagList& a, const ArimaLagList& b, const double* x, double sign, std::vector<ArimaTerm>& out) {
  out.clear();
  for (std::size_t j = 0; j < b.lags.size(); ++j)
    out.push_back({b.lags[j], sign * x[b.offset + static_cast<std::int64_t>(j)]});
  for (std::size_t i = 0; i < a.lags.size(); ++i) {
    const double ci = sign * x[a.offset + static_cast<std::int64_t>(i)];
    out.push_back({a.lags[i], ci});
    // The two signs cancel in the cross term. With sign -1, coefficients 0.5 at lag 1 in a and 0.3
    // at lag 12 in b give -0.3 at 12, -0.5 at 1 and +0.15 at 13. Equal lags stay separate terms,
    // so users of the list must add them up.
    for (std::size_t j = 0; j < b.lags.size(); ++j)
      out.push_back({a.lags[i] + b.lags[j], ci * sign * x[b.offset + static_cast<std::int64_t>(j)]});
  }
}

}  // namespace

void ArimaArray::Allocate(std::int64_t from, std::int64_t to) {
  first = from;
  last = to;
  values.assign(static_cast<std::size_t>(to >= from ? to - from + 1 : 0), 0.0);
}

void SetTrialCoefficients(ArimaModel& m, const double* x) {
  // The vector's present size sets how many values are read, so it must be sized beforehand, and x
  // must not point into it.
  m.coefficients.assign(x, x + static_cast<std::ptrdiff_t>(m.coefficients.size()));
  Product(m.ar, m.sar, x, -1.0, m.ar_product);
  Product(m.ma, m.sma, x, 1.0, m.ma_product);
}

bool FilterInputDenominators(ArimaModel& m) {
  const double* x = m.coefficients.data();
  for (ArimaInput& in : m.inputs) {
    const std::int64_t s0 = in.first;
    if (in.denominator.empty()) {
      for (std::int64_t t = in.first; t <= in.last; ++t) in.filtered[t] = in.data[t];
      continue;
    }
    const double* delta = x + in.denominator_offset;
    double squares = 1.0;
    for (std::size_t j = 0; j < in.denominator.size(); ++j) squares += delta[j] * delta[j];
    // The presample cells and the first value are the smallest, in sum of squares, that satisfy
    // the recursion at s0. With one delta of 0.5 and data 10, squares is 1.25, v0 is 8 and the
    // presample cell -4, and 8 - 0.5 * -4 gives back 10.
    const double v0 = in.data[s0] / squares;
    in.filtered[s0] = v0;
    for (std::size_t j = 0; j < in.denominator.size(); ++j) in.filtered[s0 - in.denominator[j]] = -delta[j] * v0;
    for (std::int64_t t = s0 + 1; t <= in.last; ++t) {
      double v = in.data[t];
      for (std::size_t j = 0; j < in.denominator.size(); ++j) v += delta[j] * in.filtered[t - in.denominator[j]];
      if (!(std::fabs(v) <= kExplosive)) return false;
      in.filtered[t] = v;
    }
  }
  return true;
}

void NoiseSeries(ArimaModel& m, std::int64_t from, bool included_only) {
  const double* x = m.coefficients.data();
  const double mu = m.constant_index >= 0 ? x[m.constant_index] : 0.0;
  const double missing = runtime::MissingValue();
  // Without inputs or entries to skip, the general loop below reduces to this subtraction.
  if (m.inputs.empty() && (m.mask == nullptr || !included_only)) {
    // The working series less the mean alone, over contiguous cells.
    const double* __restrict w = &m.w.values[static_cast<std::size_t>(from - m.w.first)];
    double* __restrict u = &m.u.values[static_cast<std::size_t>(from - m.u.first)];
    for (std::int64_t t = 0; t <= m.end - from; ++t) u[t] = w[t] - mu;
    return;
  }
  for (std::int64_t t = from; t <= m.end; ++t) {
    if (included_only && !m.Included(t)) {
      m.u[t] = missing;
      continue;
    }
    double u = m.w[t] - mu;
    for (const ArimaInput& in : m.inputs) {
      const double* omega = x + in.numerator_offset;
      for (std::size_t k = 0; k < in.numerator.size(); ++k) u -= omega[k] * in.filtered[t - in.shift - in.numerator[k]];
    }
    m.u[t] = u;
  }
}

bool ConditionalResiduals(ArimaModel& m, const double* x) {
  SetTrialCoefficients(m, x);
  if (!FilterInputDenominators(m)) return false;
  // Excluded entries are computed too, because the recursion reads u at lagged entries whatever
  // their flag.
  NoiseSeries(m, m.start - m.presample, false);
  for (std::int64_t t = m.e.first; t < m.start; ++t) m.e[t] = 0.0;
  for (std::int64_t t = m.start; t <= m.end; ++t) {
    double e = m.u[t];
    // AR terms already carry their minus sign and are added; MA terms keep theirs and are
    // subtracted.
    for (const ArimaTerm& p : m.ar_product) e += p.coefficient * m.u[t - p.lag];
    for (const ArimaTerm& q : m.ma_product) e -= q.coefficient * m.e[t - q.lag];
    // On failure, e holds new values before t and old ones from t on.
    if (!(std::fabs(e) <= kExplosive)) return false;
    m.e[t] = e;
  }
  return true;
}

}  // namespace quob::timeseries

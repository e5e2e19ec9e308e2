// Truncated, censored and interval likelihoods with their derivatives in z and h.
#include "instructions/regression/limited/limit_likelihoods.h"

#include <cmath>

#include "numerics/normal_distribution.h"
#include "numerics/packed_kernels.h"
#include "runtime/missing_value.h"

namespace quob::regression {
namespace {

// Computes one observation's weighted log likelihood and its derivatives for a normal regression
// whose outcome is truncated, censored or known only to an interval. SetObservationLimits has to
// run first, because the other functions read h and the two limits from the model rather than from
// their arguments. The derivative functions fill a ScaleDerivs and pass it to
// AccumulateScaleDerivs, which applies the weight and adds to the optimiser's gradient and
// Hessian. They return the unweighted derivative in z as the generalised residual.
constexpr double kInvSqrt2Pi = 0.3989422804014327;
constexpr double kLogInvSqrt2Pi = -0.9189385332046728;
constexpr double kFloor = 1e-10;

bool Valid(double v) { return runtime::IsValidValue(v); }
bool Upper(int choice) { return choice == 3 || choice == 4; }
bool Lower(int choice) { return choice == 2 || choice == 4; }
double Phi(double x) { return kInvSqrt2Pi * std::exp(-x * x / 2); }

double Tail(double x) {
  double tail = 0;
  numerics::NormalCDF(x, &tail);
  return tail;
}

// Φ(a_U) - Φ(a_L) over the limits that apply, from the tail probabilities when the
// difference vanishes; 0 when that vanishes too.
double Probability(bool has_upper, double au, bool has_lower, double al) {
  // A limit that does not apply counts as probability 1 above and 0 below, so its argument is
  // ignored.
  double P = (has_upper ? numerics::NormalCDF(au) : 1.0) - (has_lower ? numerics::NormalCDF(al) : 0.0);
  // Far to the right both CDF values round to 1. With al = 9 and au = 10 their difference is 0,
  // while the upper tails, about 1.1e-19 and 7.6e-24, still differ.
  if (!(P > 0)) P = (has_lower ? Tail(al) : 1.0) - (has_upper ? Tail(au) : 0.0);
  return P > 0 ? P : 0.0;
}

// The ratio φ(a)/Φ(a), which is the derivative of log Φ(a). Below -5 both parts get very small, so
// NormalTail supplies the ratio itself.
double Lambda(double a) {
  if (!Valid(a)) return runtime::MissingValue();
  if (a >= -5) return Phi(a) / numerics::NormalCDF(a);
  double tail = 0, ratio = 0;
  numerics::NormalTail(a, &tail, &ratio);
  return ratio;
}

double Density(double z, double y, double h) {
  const double e = h * y - z;
  return std::log(h * kInvSqrt2Pi) - e * e / 2;
}

ScaleDerivs DensityDerivs(double z, double y, double h) {
  const double e = h * y - z;
  // With h = 0.5, y = 4 and z = 1, e is 1 and the result is {1, 1, -2, -4, 20}.
  return {e, 1.0, 1.0 / h - e * y, -y, 1.0 / (h * h) + y * y};
}

}  // namespace

void SetObservationLimits(std::int64_t entry, const double* b, LimitedDepModel& m) {
  // With sigma free, h is the parameter that follows the k regression coefficients.
  m.h = m.fixed_sigma ? m.h : b[m.k];
  const auto d = static_cast<std::size_t>(entry);
  m.upper = m.upper_limits.empty() ? runtime::MissingValue() : m.upper_limits[d];
  m.lower = m.lower_limits.empty() ? runtime::MissingValue() : m.lower_limits[d];
}

void AccumulateScaleDerivs(LimitedDepModel& m, const ScaleDerivs& d) {
  const double w = m.weight;
  const double* x = m.row.data();
  double* g = m.optimizer.g();
  double* H = m.optimizer.inverse_hessian();
  const std::int64_t k = m.k;
  // Minus, because the objective is minus the log likelihood. The second derivatives arrive
  // already negated and are therefore added below.
  for (std::int64_t i = 0; i < k; ++i) g[i] -= w * d.z * x[i];
  numerics::AddScaledOuterProduct(H, x, k, w * d.zz);
  double* row = m.Scores(m.entry);
  if (row != nullptr)
    for (std::int64_t i = 0; i < k; ++i) row[i] = w * d.z * x[i];
  // With sigma fixed, h is not estimated, so slot k of the gradient, Hessian and score row must
  // stay untouched.
  if (m.fixed_sigma) return;
  g[k] -= w * d.h;
  double* hrow = H + numerics::PackedIndex(k, 0);
  for (std::int64_t i = 0; i < k; ++i) hrow[i] += w * d.zh * x[i];
  hrow[k] += w * d.hh;
  if (row != nullptr) row[k] = w * d.h;
}

double CensoredLogLik(double z, double y, LimitedDepModel& m) {
  const double h = m.h, w = m.weight;
  // The test is exact equality: only an outcome recorded at the limit itself contributes a
  // probability, and others contribute the density.
  if (Upper(m.censor) && Valid(m.upper) && y == m.upper) return w * std::log(numerics::NormalCDF(z - h * m.upper));
  if (Lower(m.censor) && Valid(m.lower) && y == m.lower) return w * std::log(numerics::NormalCDF(h * m.lower - z));
  return w * Density(z, y, h);
}

double CensoredDerivs(double z, double y, LimitedDepModel& m) {
  const double h = m.h;
  ScaleDerivs d;
  if (Upper(m.censor) && Valid(m.upper) && y == m.upper) {
    // dl is the derivative of λ at a. The chain rule then brings in da/dz = 1 and da/dh = -U; for
    // a lower limit they are -1 and L.
    const double a = z - h * m.upper, l = Lambda(a), dl = -l * (a + l), U = m.upper;
    d = {l, -dl, -U * l, U * dl, -U * U * dl};
  } else if (Lower(m.censor) && Valid(m.lower) && y == m.lower) {
    const double a = h * m.lower - z, l = Lambda(a), dl = -l * (a + l), L = m.lower;
    d = {-l, -dl, L * l, L * dl, -L * L * dl};
  } else {
    d = DensityDerivs(z, y, h);
  }
  AccumulateScaleDerivs(m, d);
  return d.z;
}

double TruncatedLogLik(double z, double y, LimitedDepModel& m) {
  const double h = m.h;
  const bool up = Upper(m.truncate) && Valid(m.upper), low = Lower(m.truncate) && Valid(m.lower);
  double P = Probability(up, up ? h * m.upper - z : 0, low, low ? h * m.lower - z : 0);
  // Keeps the logarithm finite: a vanished probability adds -log(1e-10), about 23, to the log
  // density.
  if (P == 0) P = kFloor;
  return m.weight * (Density(z, y, h) - std::log(P));
}

double TruncatedDerivs(double z, double y, LimitedDepModel& m) {
  const double h = m.h;
  const bool up = Upper(m.truncate) && Valid(m.upper), low = Lower(m.truncate) && Valid(m.lower);
  const double au = up ? h * m.upper - z : 0, al = low ? h * m.lower - z : 0;
  const double U = up ? m.upper : 0, L = low ? m.lower : 0;
  const double P = Probability(up, au, low, al);
  const double fu = up ? Phi(au) : 0, fl = low ? Phi(al) : 0;
  const double du = -au * fu, dl = -al * fl;
  // B and C are the derivatives of -log P in z and of log P in h; the terms in B and C below come
  // from differentiating 1/P.
  const double A = 1.0 / P, B = (fu - fl) * A, C = (U * fu - L * fl) * A, e = h * y - z;
  ScaleDerivs d;
  d.z = e + B;
  d.h = 1.0 / h - e * y - C;
  d.zz = 1.0 + (du - dl) * A - B * B;
  d.zh = C * B - (U * du - L * dl) * A - y;
  d.hh = (U * U * du - L * L * dl) * A - C * C + 1.0 / (h * h) + y * y;
  AccumulateScaleDerivs(m, d);
  return d.z;
}

double IntervalLogLik(double z, double, LimitedDepModel& m) {
  const double h = m.h;
  const bool up = Valid(m.upper), low = Valid(m.lower);
  const double au = up ? h * m.upper - z : 0, al = low ? h * m.lower - z : 0;
  if (up && low && m.upper == m.lower) return m.weight * (kLogInvSqrt2Pi - au * au / 2);
  const double P = Probability(up, au, low, al);
  if (P > 0) return m.weight * std::log(P);
  // Far outside the interval: the tail approximation log(φ(x)/x) at the nearer limit.
  const double x = std::fabs(up && (!low || std::fabs(au) < std::fabs(al)) ? au : al);
  // With al = 40 and au = 41 even the tails underflow to 0, and this gives about -804.6 instead of
  // minus infinity.
  return m.weight * (kLogInvSqrt2Pi - x * x / 2 - std::log(x));
}

double IntervalDerivs(double z, double, LimitedDepModel& m) {
  const double h = m.h;
  const bool up = Valid(m.upper), low = Valid(m.lower);
  const double au = up ? h * m.upper - z : 0, al = low ? h * m.lower - z : 0;
  double P = Probability(up, au, low, al);
  if (P == 0) P = kFloor;
  const double fu = up ? Phi(au) : 0, fl = low ? Phi(al) : 0;
  const double sz = -(fu - fl) / P, sh = ((up ? m.upper * fu : 0) - (low ? m.lower * fl : 0)) / P;
  // The second derivatives are replaced by products of the first ones, so with nonnegative weights
  // the accumulated matrix cannot get a negative diagonal.
  AccumulateScaleDerivs(m, {sz, sz * sz, sh, sz * sh, sh * sh});
  return sz;
}

}  // namespace quob::regression

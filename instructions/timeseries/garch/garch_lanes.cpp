// The univariate likelihood of several parameter vectors in one pass over the data: the
// recursions of every vector run side by side, their values interleaved entry by entry, each
// lane doing the arithmetic of MinusLogLikelihood in the same order, so that every value is
// bit for bit the one a pass of that vector alone gives.
#include <algorithm>
#include <cmath>

#include "instructions/timeseries/garch/garch_model.h"
#include "numerics/special_functions.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

constexpr double kHalfLog2Pi = 0.9189385332046728;
constexpr double kLogPi = 1.1447298858494002;
constexpr double kMeanAbsNormal = 0.7978845608028654;  // sqrt(2/pi)

// How a lane's pass ended: it ran through, E-GARCH's log variance left the range (nothing
// stored at the entry), or the entry gave no log likelihood (variance, residual and value
// stored at the entry).
enum LaneEnd : int { kLaneRunning = 0, kLaneRangeExit = 1, kLaneValueExit = 2 };

}  // namespace

bool GarchModel::LanesUsable() const {
  if (hooks != nullptr || density != nullptr) return false;
  for (std::size_t i = 0; i < column_kind.size(); ++i) {
    // A live term may change as formulas run; a residual or variance term of the entry
    // itself (or a later one) reads the previous evaluation's stores.
    if (column_kind[i] == 3) return false;
    if (column_kind[i] == 1 && column_lag[i] < 1) return false;
    if (column_kind[i] == 2 && column_lag[i] < 0) return false;
  }
  return true;
}

std::int64_t GarchModel::NormalEntries(std::int64_t L, std::int64_t m, const double* c, double* sum,
                                       double* const* outs) {
  // Each step a loop over the lanes, so that all but the logarithms run on vectors; an entry
  // at which a lane might stop is left to the general loop, from which it goes on.
  const std::int64_t P = p, Q = q;
  const auto* coef = lane_coefficients.data();
  double* __restrict hl = lane_h.data();
  double* __restrict u2l = lane_u2.data();
  double* __restrict vl = lane_v.data();
  double* __restrict ul = lane_u.data();
  lane_work.resize(static_cast<std::size_t>(3 * L));
  double* __restrict x = lane_work.data();
  double* __restrict logs = x + L;
  double* __restrict f = logs + L;
  const double* mu = mean_count > 0 ? coef : nullptr;
  for (std::int64_t k = 0; k < m; ++k) {
    const std::int64_t hk = k + P, qk = k + Q;
    for (std::int64_t l = 0; l < L; ++l) x[l] = c[l];
    for (std::int64_t j = 1; j <= P; ++j) {
      const double* __restrict b = coef + (b_base + j - 1) * L;
      const double* __restrict past = hl + (hk - j) * L;
      for (std::int64_t l = 0; l < L; ++l) x[l] += b[l] * past[l];
    }
    for (std::int64_t j = 1; j <= Q; ++j) {
      const double* __restrict a = coef + (a_base + j - 1) * L;
      const double* __restrict past = u2l + (qk - j) * L;
      for (std::int64_t l = 0; l < L; ++l) x[l] += a[l] * past[l];
      if (asymmetric) {
        const double* __restrict d = coef + (d_base + j - 1) * L;
        const double* __restrict pv = vl + (qk - j) * L;
        for (std::int64_t l = 0; l < L; ++l) x[l] += d[l] * pv[l];
      }
    }
    for (std::int64_t r = 0; r < shift_count; ++r) {
      const double* __restrict g = coef + (v_base + r) * L;
      const double z = shifts[static_cast<std::size_t>(r * m + k)];
      for (std::int64_t l = 0; l < L; ++l) x[l] += g[l] * z;
    }
    const double yk = y[static_cast<std::size_t>(k)];
    double* __restrict ux = ul + k * L;
    for (std::int64_t l = 0; l < L; ++l) ux[l] = mu != nullptr ? yk - mu[l] : yk;
    for (std::int64_t l = 0; l < L; ++l) logs[l] = std::log(x[l]);
    bool fine = true;
    for (std::int64_t l = 0; l < L; ++l) {
      const double variance = x[l], e = ux[l];
      const double value = -kHalfLog2Pi - 0.5 * (logs[l] + e * e / variance);
      f[l] = value;
      // A variance in (0, 1e20] is a valid value; a finite value is valid.
      fine &= variance > 0 && variance <= 1e20 && value - value == 0;
    }
    if (!fine) return k;
    double* __restrict hx = hl + hk * L;
    for (std::int64_t l = 0; l < L; ++l) hx[l] = x[l];
    if (outs != nullptr)
      for (std::int64_t l = 0; l < L; ++l)
        if (outs[l] != nullptr) outs[l][k] = f[l];
    if (!conditional || k >= q)
      for (std::int64_t l = 0; l < L; ++l) sum[l] += f[l];
    double* __restrict a2 = u2l + qk * L;
    double* __restrict av = vl + qk * L;
    for (std::int64_t l = 0; l < L; ++l) {
      const double e = ux[l];
      a2[l] = e * e;
      const bool selected = sign == 0 ? e < 0 : (sign > 0 ? e >= 0 : e < 0);
      av[l] = selected ? e * e : 0.0;
    }
  }
  return m;
}

bool GarchModel::MinusLogLikelihoods(const double* thetas, std::int64_t stride, std::int64_t lanes,
                                     double* const* outs, double* values, std::int64_t* written) {
  if (lanes <= 0 || !LanesUsable()) return false;
  const std::int64_t L = lanes, m = Length(), K = count;
  const auto UL = static_cast<std::size_t>(L);
  const std::int64_t P = p, Q = q;
  // Each lane's vector as MinusLogLikelihood uses it (the integrated constraint applied),
  // then the coefficients regrouped lane by lane: coefficient j of every lane together.
  std::vector<double>& theta = lane_theta;
  theta.resize(static_cast<std::size_t>(L * K));
  for (std::int64_t l = 0; l < L; ++l) {
    std::copy_n(thetas + l * stride, K, theta.begin() + l * K);
    if (!exponential) ApplyIntegratedConstraint(theta.data() + l * K);
  }
  std::vector<double>& coef = lane_coefficients;
  coef.assign(static_cast<std::size_t>(K * L), 0.0);
  for (std::int64_t l = 0; l < L; ++l)
    for (std::int64_t j = 0; j < K; ++j) coef[static_cast<std::size_t>(j * L + l)] = theta[static_cast<std::size_t>(l * K + j)];
  const auto at = [&](std::int64_t j) { return coef.data() + j * L; };
  std::vector<double> c(UL), shape(UL), k1(UL), k2(UL), k3(UL), k4(UL);
  for (std::int64_t l = 0; l < L; ++l) {
    const auto s = static_cast<std::size_t>(l);
    c[s] = integrated == kGarchNoDrift && !exponential ? 0.0 : at(c_base)[l];
    const double nu = shape[s] = shape_estimated ? at(shape_base)[l] : fixed_shape;
    // The terms of the density that do not change with the entry, each as LogDensity
    // forms it.
    if (distribution == kGarchGed) {
      k1[s] = std::exp(0.5 * (numerics::LogGamma(nu / 2) - numerics::LogGamma(1.5 * nu) - nu * std::log(2.0)));
      k2[s] = 2 / nu;
      k3[s] = numerics::LogGamma(nu / 2 + 1);
      k4[s] = (nu / 2 + 1) * std::log(2.0);
    } else if (distribution == kGarchStudent) {
      k1[s] = numerics::LogGamma((1 + nu) / 2) - numerics::LogGamma(nu / 2) + nu / 2 * std::log(nu) - 0.5 * kLogPi;
      k2[s] = 0.5 * std::log((nu - 2) / nu);
      k3[s] = (1 + nu) / 2;
      k4[s] = nu - 2;
    }
  }
  // The lanes' stores, entry by entry: variances (P presample), squares and asymmetry terms
  // (Q presample) and residuals.
  const double h0 = exponential ? std::log(presample) : presample;
  const double u20 = exponential ? kMeanAbsNormal : presample;
  const double v0 = exponential ? 0.0 : presample / 2;
  std::vector<double>& hl = lane_h;
  std::vector<double>& u2l = lane_u2;
  std::vector<double>& vl = lane_v;
  std::vector<double>& ul = lane_u;
  hl.resize(static_cast<std::size_t>((P + m) * L));
  u2l.resize(static_cast<std::size_t>((Q + m) * L));
  vl.resize(u2l.size());
  ul.resize(static_cast<std::size_t>(m * L));
  std::fill_n(hl.begin(), P * L, h0);
  std::fill_n(u2l.begin(), Q * L, u20);
  std::fill_n(vl.begin(), Q * L, v0);
  std::vector<double> sum(UL, 0.0);
  std::vector<int> ends(UL, kLaneRunning);
  std::vector<std::int64_t> reached(UL, m);
  std::int64_t running = L;
  const double missing = runtime::MissingValue();
  const bool plain_mean = constants_only || mean_count == 0;
  std::int64_t k = 0;
  if (distribution == kGarchNormal && !exponential && plain_mean) k = NormalEntries(L, m, c.data(), sum.data(), outs);
  for (; k < m && running > 0; ++k) {
    const std::int64_t hk = k + P, qk = k + Q;
    const double yk = y[static_cast<std::size_t>(k)];
    double* hx = hl.data() + hk * L;
    double* ux = ul.data() + k * L;
    double* a2 = u2l.data() + qk * L;
    double* av = vl.data() + qk * L;
    // Each lane's entry, in the order of MinusLogLikelihood.
    for (std::int64_t l = 0; l < L; ++l) {
      const auto s = static_cast<std::size_t>(l);
      double x = c[s];
      for (std::int64_t j = 1; j <= P; ++j) x += at(b_base + j - 1)[l] * hl[static_cast<std::size_t>((hk - j) * L + l)];
      for (std::int64_t j = 1; j <= Q; ++j) {
        x += at(a_base + j - 1)[l] * u2l[static_cast<std::size_t>((qk - j) * L + l)];
        if (asymmetric) x += at(d_base + j - 1)[l] * vl[static_cast<std::size_t>((qk - j) * L + l)];
      }
      for (std::int64_t r = 0; r < shift_count; ++r) x += at(v_base + r)[l] * shifts[static_cast<std::size_t>(r * m + k)];
      double variance = x;
      if (exponential) {
        if (ends[s] == kLaneRunning && !(std::fabs(x) < 100)) {
          ends[s] = kLaneRangeExit;
          reached[s] = k;
          --running;
        }
        variance = std::exp(x);
      }
      hx[l] = x;
      // The residual: y less the mean, its terms in coefficient order.
      double e = yk;
      if (plain_mean) {
        if (mean_count > 0) e = yk - at(0)[l];
      } else {
        for (std::int64_t i = 0; i < mean_count; ++i) {
          const int kind = column_kind.empty() ? 0 : column_kind[static_cast<std::size_t>(i)];
          double z;
          if (kind == 0) {
            z = columns[static_cast<std::size_t>(i * m + k)];
          } else {
            const std::int64_t back = k - column_lag[static_cast<std::size_t>(i)];
            if (kind == 1) {
              z = back >= 0 ? ul[static_cast<std::size_t>(back * L + l)] : 0.0;
            } else {
              const double w = hl[static_cast<std::size_t>(std::max<std::int64_t>(back + P, 0) * L + l)];
              z = exponential ? std::exp(w) : w;
            }
          }
          e -= at(i)[l] * z;
        }
      }
      ux[l] = e;
      // The log density, as LogDensity forms it.
      double f;
      if (!runtime::IsValidValue(variance) || variance > 1e20 || variance <= 0) {
        f = missing;
      } else if (distribution == kGarchGed) {
        const double scale = k1[s] * std::sqrt(variance);
        f = -0.5 * std::pow(std::fabs(e / scale), k2[s]) - std::log(scale) - k3[s] - k4[s];
      } else if (distribution == kGarchStudent) {
        const double nu = shape[s], qf = e * e / variance;
        f = k1[s] - 0.5 * std::log(variance) - k2[s] - k3[s] * std::log(nu + qf * nu / k4[s]);
      } else {
        f = -kHalfLog2Pi - 0.5 * (std::log(variance) + e * e / variance);
      }
      if (ends[s] == kLaneRunning) {
        if (outs != nullptr && outs[l] != nullptr) outs[l][k] = f;
        if (!std::isfinite(f) || !runtime::IsValidValue(f)) {
          ends[s] = kLaneValueExit;
          reached[s] = k;
          --running;
        } else if (!conditional || k >= q) {
          sum[s] += f;
        }
      }
      if (exponential) {
        const double z = e / std::sqrt(variance);
        a2[l] = std::fabs(z);
        av[l] = z;
      } else {
        a2[l] = e * e;
        const bool selected = sign == 0 ? e < 0 : (sign > 0 ? e >= 0 : e < 0);
        av[l] = selected ? e * e : 0.0;
      }
    }
  }
  // The model's stores as the passes one after another leave them: each cell holds the
  // last lane's value that reached it.
  work.assign(theta.end() - K, theta.end());
  std::fill_n(h.begin(), P, h0);
  std::fill_n(u2.begin(), Q, u20);
  std::fill_n(v.begin(), Q, v0);
  std::int64_t covered = 0, covered_q = 0;
  for (std::int64_t l = L - 1; l >= 0; --l) {
    const auto s = static_cast<std::size_t>(l);
    const std::int64_t to = reached[s] + (ends[s] == kLaneValueExit ? 1 : 0), to_q = reached[s];
    for (std::int64_t t = covered; t < to; ++t) {
      h[static_cast<std::size_t>(t + P)] = hl[static_cast<std::size_t>((t + P) * L + l)];
      u[static_cast<std::size_t>(t)] = ul[static_cast<std::size_t>(t * L + l)];
    }
    for (std::int64_t t = covered_q; t < to_q; ++t) {
      u2[static_cast<std::size_t>(t + Q)] = u2l[static_cast<std::size_t>((t + Q) * L + l)];
      v[static_cast<std::size_t>(t + Q)] = vl[static_cast<std::size_t>((t + Q) * L + l)];
    }
    covered = std::max(covered, to);
    covered_q = std::max(covered_q, to_q);
  }
  for (std::int64_t l = 0; l < L; ++l) {
    const auto s = static_cast<std::size_t>(l);
    if (values != nullptr) values[l] = ends[s] == kLaneRunning ? -sum[s] : missing;
    if (written != nullptr) written[l] = reached[s] + (ends[s] == kLaneValueExit ? 1 : 0);
  }
  return true;
}

}  // namespace quob::timeseries

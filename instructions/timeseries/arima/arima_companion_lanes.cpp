// The companion filter of several coefficient vectors side by side. Each lane takes the
// operations of the single filter in the same order; the lanes only share the loop over
// the entries once their variances have settled, so their independent recursions overlap.
#include "instructions/timeseries/arima/arima_companion_lanes.h"

#include <algorithm>
#include <cmath>

#include "instructions/timeseries/arima/arima_companion_cells.h"
#include "numerics/packed_kernels.h"

namespace quob::timeseries {
namespace {

// The state's step of entry t once the gain is known: xp = T x, v, x = xp + g v, and the
// innovation's sums.
template <std::int64_t kR>
inline __attribute__((always_inline)) void StateStep(ArimaLane& lane, std::int64_t r, std::int64_t t,
                                                     std::int64_t start) {
  const auto R = static_cast<std::size_t>(kR > 0 ? kR : r);
  double* __restrict x = lane.x.data();
  double* __restrict xp = lane.xp.data();
  const double* a = lane.ar_row.data();
  double last = 0;
  for (const std::int64_t l : lane.lags) last += a[l] * x[R - static_cast<std::size_t>(l)];
  for (std::size_t i = 0; i + 1 < R; ++i) xp[i] = x[i + 1];
  xp[R - 1] = last;
  const double v = lane.z[static_cast<std::size_t>(t - start)] - xp[0];
  const double* __restrict g = lane.gain.data();
  for (std::size_t i = 0; i < R; ++i) x[i] = xp[i] + g[i] * v;
  const double u = v * lane.inv_sqrt_f;
  lane.out[t] = u;
  lane.ssr += u * u;
  lane.logdet += lane.log_f;
  ++lane.count;
}

// The variance's step of entry t (the companion filter's while it has not settled);
// false when f fails.
template <std::int64_t kR>
inline __attribute__((always_inline)) bool VarianceStep(ArimaLane& lane, std::int64_t r, std::int64_t t,
                                                        std::int64_t start) {
  const auto R = static_cast<std::size_t>(kR > 0 ? kR : r);
  const std::int64_t size = DiagonalStart(r, r);
  double* P = lane.cells.data();
  const double* noise = lane.noise.data();
  const double* a = lane.ar_row.data();
  double corner = 0.0;
  if (lane.lags.empty()) {
#pragma GCC unroll 16
    for (std::int64_t d = 1; d < r; ++d) P[static_cast<std::size_t>(DiagonalStart(r, d) + r - d)] = 0.0;
  } else {
    double* last_row = lane.last_row.data();
    for (std::int64_t j = 0; j < r; ++j) {
      double v = 0;
      for (const std::int64_t l : lane.lags) v += a[l] * P[static_cast<std::size_t>(DiagonalCell(r, r - l, j))];
      last_row[static_cast<std::size_t>(j)] = v;
    }
    for (const std::int64_t l : lane.lags) corner += a[l] * last_row[static_cast<std::size_t>(r - l)];
#pragma GCC unroll 16
    for (std::int64_t d = 1; d < r; ++d) P[static_cast<std::size_t>(DiagonalStart(r, d) + r - d)] = last_row[static_cast<std::size_t>(r - d)];
  }
  P[R] = corner;
  double* column = lane.column.data();
#pragma GCC unroll 16
  for (std::int64_t i = 0; i < r; ++i) {
    const auto cell = static_cast<std::size_t>(DiagonalStart(r, i));
    column[static_cast<std::size_t>(i)] = P[cell + 1] + noise[cell];
  }
  double change = 0;
  const double f = column[0];
  if (!(f > 0) || !std::isfinite(f)) return false;
  double* __restrict g = lane.gain.data();
  double* __restrict before = lane.previous.data();
  const double* __restrict p0 = column;
  for (std::int64_t i = 0; i < r; ++i) g[i] = p0[i] / f;
  for (std::int64_t i = 0; i < r; ++i) {
    const double d = std::fabs(p0[i] - before[i]);
    change = change < d ? d : change;  // std::max: a NaN leaves it as it is
  }
  for (std::int64_t i = 0; i < r; ++i) before[i] = p0[i];
  double* __restrict prod = lane.products.data();
#pragma GCC unroll 16
  for (std::int64_t d = 0; d < r; ++d) {
    double* __restrict to = prod + DiagonalStart(r, d);
    const double* __restrict lower = p0 + d;
    for (std::int64_t j = 0; j + d < r; ++j) to[j] = lower[j] * p0[j];
  }
  DiagonalUpdate(size, P, noise, prod, f, lane.next.data());
  lane.cells.swap(lane.next);
  lane.f = f;
  lane.settled = t > start && change <= 1e-13 * f;
  lane.log_f = std::log(f);
  lane.inv_sqrt_f = 1.0 / std::sqrt(f);
  return true;
}

// The settled steps of entries from..to for kL lanes of a state of kR at once, their states
// and sums held apart from the lanes: each lane's terms as StateStep takes them (a zero AR
// coefficient's term skipped), the lanes' recursions interleaved.
template <std::int64_t kR, int kL>
inline __attribute__((always_inline)) void SettledGroup(ArimaLane* lanes, std::int64_t from, std::int64_t to,
                                                        std::int64_t start) {
  double x[kL][kR], g[kL][kR], a[kL][kR + 1], inv_sqrt_f[kL], log_f[kL], ssr[kL], logdet[kL];
  bool uses[kL][kR + 1];
  const double* z[kL];
  double* out[kL];
  for (int j = 0; j < kL; ++j) {
    ArimaLane& lane = lanes[j];
    for (std::int64_t i = 0; i < kR; ++i) {
      x[j][i] = lane.x[static_cast<std::size_t>(i)];
      g[j][i] = lane.gain[static_cast<std::size_t>(i)];
    }
    for (std::int64_t l = 0; l <= kR; ++l) {
      a[j][l] = lane.ar_row[static_cast<std::size_t>(l)];
      uses[j][l] = a[j][l] != 0.0;
    }
    inv_sqrt_f[j] = lane.inv_sqrt_f;
    log_f[j] = lane.log_f;
    ssr[j] = lane.ssr;
    logdet[j] = lane.logdet;
    z[j] = lane.z.data() - start;
    out[j] = lane.out;
  }
  for (std::int64_t t = from; t <= to; ++t) {
#pragma GCC unroll 8
    for (int j = 0; j < kL; ++j) {
      double last = 0;
#pragma GCC unroll 16
      for (std::int64_t l = 1; l <= kR; ++l)
        if (uses[j][l]) last += a[j][l] * x[j][kR - l];
      double xp[kR];
#pragma GCC unroll 16
      for (std::int64_t i = 0; i + 1 < kR; ++i) xp[i] = x[j][i + 1];
      xp[kR - 1] = last;
      const double v = z[j][t] - xp[0];
#pragma GCC unroll 16
      for (std::int64_t i = 0; i < kR; ++i) x[j][i] = xp[i] + g[j][i] * v;
      const double u = v * inv_sqrt_f[j];
      out[j][t] = u;
      ssr[j] += u * u;
      logdet[j] += log_f[j];
    }
  }
  for (int j = 0; j < kL; ++j) {
    ArimaLane& lane = lanes[j];
    for (std::int64_t i = 0; i < kR; ++i) lane.x[static_cast<std::size_t>(i)] = x[j][i];
    lane.ssr = ssr[j];
    lane.logdet = logdet[j];
    lane.count += to >= from ? to - from + 1 : 0;
  }
}

// The lanes' settled steps over from..to, four at a time where the state's size is known.
template <std::int64_t kR>
inline __attribute__((always_inline)) void SettledLanes(std::vector<ArimaLane>& lanes, std::int64_t r,
                                                        std::int64_t from, std::int64_t to, std::int64_t start) {
  if constexpr (kR > 0) {
    std::size_t j = 0;
    for (; j + 4 <= lanes.size(); j += 4) SettledGroup<kR, 4>(&lanes[j], from, to, start);
    switch (lanes.size() - j) {
      case 3: SettledGroup<kR, 3>(&lanes[j], from, to, start); break;
      case 2: SettledGroup<kR, 2>(&lanes[j], from, to, start); break;
      case 1: SettledGroup<kR, 1>(&lanes[j], from, to, start); break;
      default: break;
    }
  } else {
    for (std::int64_t t = from; t <= to; ++t)
      for (ArimaLane& lane : lanes) StateStep<kR>(lane, r, t, start);
  }
}

// Each lane alone until its variance has settled, each on alone to the last lane's
// settling entry, then all of them side by side to the end.
template <std::int64_t kR>
inline __attribute__((always_inline)) bool LanesPass(const ArimaModel& m, std::vector<ArimaLane>& lanes) {
  const std::int64_t r = kR > 0 ? kR : m.r;
  const std::int64_t start = m.start, end = m.end;
  std::int64_t common = start;
  for (ArimaLane& lane : lanes) {
    std::int64_t t = start;
    for (; t <= end && !lane.settled; ++t) {
      if (!VarianceStep<kR>(lane, r, t, start)) return false;
      StateStep<kR>(lane, r, t, start);
    }
    lane.settled_at = t;
    common = std::max(common, t);
  }
  for (ArimaLane& lane : lanes)
    for (std::int64_t t = lane.settled_at; t < common; ++t) StateStep<kR>(lane, r, t, start);
  SettledLanes<kR>(lanes, r, common, end, start);
  return true;
}

}  // namespace

void PrepareLane(const ArimaModel& m, ArimaLane& lane, double* out) {
  const std::int64_t r = m.r;
  const auto R = static_cast<std::size_t>(r);
  const std::int64_t size = DiagonalStart(r, r);
  const auto S = static_cast<std::size_t>(size + 1);
  lane.z.assign(m.u.values.begin() + (m.start - m.u.first), m.u.values.begin() + (m.end - m.u.first) + 1);
  lane.cells.assign(S, 0.0);
  lane.next.assign(S, 0.0);
  lane.noise.assign(S, 0.0);
  lane.products.assign(S, 0.0);
  for (std::int64_t i = 0; i < r; ++i)
    for (std::int64_t j = 0; j <= i; ++j) {
      const auto cell = static_cast<std::size_t>(DiagonalCell(r, i, j));
      lane.cells[cell] = numerics::SymmetricAt(m.initial.data(), i, j);
      lane.noise[cell] = m.noise[static_cast<std::size_t>(numerics::PackedIndex(i, j))];
    }
  lane.ar_row = m.ar_row;
  lane.lags.clear();
  for (std::int64_t l = 1; l <= r; ++l)
    if (lane.ar_row[static_cast<std::size_t>(l)] != 0.0) lane.lags.push_back(l);
  lane.x.assign(R, 0.0);
  lane.xp.assign(R, 0.0);
  lane.gain.assign(R, 0.0);
  lane.previous.assign(R, 0.0);
  lane.column.assign(R, 0.0);
  lane.last_row.assign(R, 0.0);
  lane.out = out;
  lane.f = m.variance;
  lane.log_f = std::log(lane.f);
  lane.inv_sqrt_f = 1.0 / std::sqrt(lane.f);
  lane.ssr = 0.0;
  lane.logdet = 0.0;
  lane.count = 0;
  lane.settled = r == 0;
}

QUOB_WIDE_VECTORS bool CompanionLanes(const ArimaModel& m, std::vector<ArimaLane>& lanes) {
  switch (m.r) {
    case 1: return LanesPass<1>(m, lanes);
    case 2: return LanesPass<2>(m, lanes);
    case 3: return LanesPass<3>(m, lanes);
    case 4: return LanesPass<4>(m, lanes);
    case 5: return LanesPass<5>(m, lanes);
    case 13: return LanesPass<13>(m, lanes);
    case 14: return LanesPass<14>(m, lanes);
    default: return LanesPass<0>(m, lanes);
  }
}

}  // namespace quob::timeseries

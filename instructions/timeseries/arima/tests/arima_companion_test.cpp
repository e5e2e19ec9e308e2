// The companion-form Kalman filter against a transcription of its earlier dense form (every
// AR lag of the transition's last row summed, T P formed whole and P updated on both
// triangles), bit for bit: the innovations and the likelihood sums, on ARMA models with
// full, sparse and no AR parts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "instructions/timeseries/arima/arima_model.h"
#include "numerics/packed_kernels.h"

namespace quob::timeseries {
namespace {

// The filter as it was written before, on the model's state space.
void DenseCompanionFilter(ArimaModel& m, const ArimaArray& z, std::vector<double>& out, double& ssr, double& logdet) {
  const std::int64_t r = m.r;
  const auto R = static_cast<std::size_t>(r);
  std::vector<double> x(R, 0.0), xp(R), P(R * R), Pp(R * R), gain(R), tp(R * R), previous(R, 0.0);
  for (std::int64_t i = 0; i < r; ++i)
    for (std::int64_t j = 0; j < r; ++j) P[static_cast<std::size_t>(i + j * r)] = numerics::SymmetricAt(m.initial.data(), i, j);
  const double* a = m.ar_row.data();
  double f = m.variance, log_f = std::log(f), inv_sqrt_f = 1.0 / std::sqrt(f);
  ssr = logdet = 0;
  bool settled = r == 0;
  for (std::int64_t t = m.start; t <= m.end; ++t) {
    double last = 0;
    for (std::int64_t l = 1; l <= r; ++l) last += a[l] * x[R - static_cast<std::size_t>(l)];
    for (std::int64_t i = 0; i + 1 < r; ++i) xp[static_cast<std::size_t>(i)] = x[static_cast<std::size_t>(i + 1)];
    if (r > 0) xp[R - 1] = last;
    if (!settled) {
      for (std::int64_t j = 0; j < r; ++j) {
        for (std::int64_t i = 0; i + 1 < r; ++i) tp[static_cast<std::size_t>(i + j * r)] = P[static_cast<std::size_t>(i + 1 + j * r)];
        double v = 0;
        for (std::int64_t l = 1; l <= r; ++l) v += a[l] * P[static_cast<std::size_t>(r - l + j * r)];
        tp[static_cast<std::size_t>(r - 1 + j * r)] = v;
      }
      double change = 0;
      for (std::int64_t i = 0; i < r; ++i)
        for (std::int64_t j = 0; j <= i; ++j) {
          double v = j + 1 < r ? tp[static_cast<std::size_t>(i + (j + 1) * r)] : 0.0;
          if (j + 1 >= r)
            for (std::int64_t l = 1; l <= r; ++l) v += a[l] * tp[static_cast<std::size_t>(i + (r - l) * r)];
          v += m.noise[static_cast<std::size_t>(numerics::PackedIndex(i, j))];
          Pp[static_cast<std::size_t>(i + j * r)] = Pp[static_cast<std::size_t>(j + i * r)] = v;
        }
      f = Pp[0];
      ASSERT_TRUE(f > 0 && std::isfinite(f));
      for (std::int64_t i = 0; i < r; ++i) {
        const double g = Pp[static_cast<std::size_t>(i)] / f;
        change = std::max(change, std::fabs(Pp[static_cast<std::size_t>(i)] - previous[static_cast<std::size_t>(i)]));
        previous[static_cast<std::size_t>(i)] = Pp[static_cast<std::size_t>(i)];
        gain[static_cast<std::size_t>(i)] = g;
      }
      for (std::int64_t j = 0; j < r; ++j)
        for (std::int64_t i = 0; i < r; ++i)
          P[static_cast<std::size_t>(i + j * r)] = Pp[static_cast<std::size_t>(i + j * r)] - Pp[static_cast<std::size_t>(i)] * Pp[static_cast<std::size_t>(j)] / f;
      settled = t > m.start && change <= 1e-13 * f;
      log_f = std::log(f);
      inv_sqrt_f = 1.0 / std::sqrt(f);
    }
    const double v = z[t] - (r > 0 ? xp[0] : 0.0);
    for (std::int64_t i = 0; i < r; ++i) x[static_cast<std::size_t>(i)] = xp[static_cast<std::size_t>(i)] + gain[static_cast<std::size_t>(i)] * v;
    const double u = v * inv_sqrt_f;
    out.push_back(u);
    ssr += u * u;
    logdet += log_f;
  }
}

struct Case {
  std::vector<std::int64_t> ar, sar, ma, sma;
  std::vector<double> x;
  bool constant = false;
};

ArimaModel Model(const Case& c, const std::vector<double>& y) {
  ArimaModel m;
  m.span = 12;
  m.ar.lags = c.ar;
  m.sar.lags = c.sar;
  m.ma.lags = c.ma;
  m.sma.lags = c.sma;
  std::int64_t n = 0;
  for (ArimaLagList* l : {&m.ar, &m.sar, &m.ma, &m.sma}) {
    l->offset = n;
    n += static_cast<std::int64_t>(l->lags.size());
  }
  m.arma_count = n;
  if (c.constant) m.constant_index = n++;
  m.coefficients.assign(static_cast<std::size_t>(n), 0.0);
  m.differencing = {{0, 1.0}};
  m.ml = true;
  m.start = 1;
  m.end = static_cast<std::int64_t>(y.size());
  m.w.Allocate(1, m.end);
  for (std::int64_t t = 1; t <= m.end; ++t) m.w[t] = y[static_cast<std::size_t>(t - 1)];
  m.u.Allocate(1, m.end);
  m.e.Allocate(m.start - 30, m.end);
  KalmanSetup(m);
  return m;
}

TEST(ArimaCompanion, FilterMatchesTheDenseTranscription) {
  std::vector<double> y(400);
  for (std::size_t t = 0; t < y.size(); ++t)
    y[t] = 2.0 + std::sin(0.37 * static_cast<double>(t)) + 0.5 * std::cos(1.3 * static_cast<double>(t * t % 17));
  const Case cases[] = {
      {{1, 2}, {}, {1}, {}, {0.5, -0.3, 0.4, 2.0}, true},      // ARMA(2,1) with a mean
      {{}, {}, {1}, {12}, {-0.4, -0.6}},                       // the airline's MA part
      {{}, {}, {1}, {12}, {-0.97, -0.9}},                      // slow to settle
      {{1}, {12}, {1}, {}, {0.3, 0.5, 0.2}},                   // sparse AR lags 1, 12, 13
      {{1, 2, 3}, {}, {}, {}, {0.2, 0.1, 0.05}},               // AR alone
      {{}, {}, {1, 2}, {}, {0.5, 0.2}},
      // The state sizes the filter lays out when compiling (1, 4, 5) and one it does not (15).
      {{1}, {}, {}, {}, {0.6}},
      {{1, 2, 3, 4}, {}, {}, {}, {0.2, 0.1, 0.05, 0.02}},
      {{}, {}, {1, 2, 3, 4}, {}, {0.3, 0.2, 0.1, 0.05}},
      {{1}, {}, {1, 2}, {12}, {0.4, -0.3, 0.2, -0.5}},
  };
  for (const Case& c : cases) {
    ArimaModel m = Model(c, y);
    m.final_mode = true;
    ASSERT_TRUE(InnovationResiduals(m, c.x.data()));
    // The filter's own innovations, unscaled, and the transcription's on the same state space.
    ArimaArray mine;
    mine.Allocate(m.start, m.end);
    ASSERT_TRUE(StandardizedInnovations(m, m.u, mine));
    std::vector<double> theirs;
    double ssr = 0, logdet = 0;
    DenseCompanionFilter(m, m.u, theirs, ssr, logdet);
    ASSERT_EQ(theirs.size(), mine.values.size());
    EXPECT_EQ(std::memcmp(theirs.data(), mine.values.data(), theirs.size() * sizeof(double)), 0) << m.r;
    EXPECT_EQ(std::memcmp(&ssr, &m.kalman.ssr, sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(&logdet, &m.kalman.logdet_sum, sizeof(double)), 0);
  }
}

// One model evaluated at trial vectors in turn keeps the Lyapunov factors while the AR part
// stays: its presample variance and residuals are those of a fresh model at each vector, and
// an AR part that fails fails again when it comes back.
TEST(ArimaCompanion, KeptLyapunovFactorsGiveTheFreshModelsFigures) {
  std::vector<double> y(300);
  for (std::size_t t = 0; t < y.size(); ++t) y[t] = 1.0 + std::sin(0.21 * static_cast<double>(t * t % 31));
  const Case arma{{1, 2}, {}, {1}, {}, {}, true};
  const std::vector<std::vector<double>> trials = {
      {0.5, -0.3, 0.4, 2.0},  {0.5, -0.3, 0.1, 2.0},  // the MA part changes: the factors are kept
      {0.5, -0.3, 0.1, 1.5},  {0.2, -0.3, 0.1, 2.0},  // the mean, then the AR part
      {0.5, -0.3, 0.4, 2.0},  {1.3, -0.1, 0.4, 2.0},  // back to the first; not stationary
      {1.3, -0.1, 0.2, 2.0},  {0.5, -0.3, 0.4, 2.0},
  };
  ArimaModel kept = Model(arma, y);
  for (const std::vector<double>& x : trials) {
    ArimaModel fresh = Model(arma, y);
    const bool fresh_ok = InnovationResiduals(fresh, x.data());
    ASSERT_EQ(InnovationResiduals(kept, x.data()), fresh_ok) << x[0] << " " << x[2];
    if (!fresh_ok) continue;
    EXPECT_EQ(std::memcmp(kept.initial.data(), fresh.initial.data(), fresh.initial.size() * sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(kept.e.values.data(), fresh.e.values.data(), fresh.e.values.size() * sizeof(double)), 0);
  }
}

}  // namespace
}  // namespace quob::timeseries

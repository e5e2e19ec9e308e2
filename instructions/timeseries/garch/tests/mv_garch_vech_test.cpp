// The VECH restatement of the multivariate variance forms: for random coefficients and a
// random symmetric S, (A) vech(S) is vech of the form's own product (A'SA for BEKK, ASA'
// for the triangular form, a_i a_k S_ik for the diagonal one), and the first variance of
// the recursion from the presample S is C + (A + B) vech(S).
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "instructions/timeseries/garch/mv_garch_model.h"
#include "numerics/packed_kernels.h"

namespace quob::timeseries {
namespace {

using numerics::PackedIndex;

constexpr std::int64_t kN = 3, kPacked = 6;

MvGarchModel MakeModel(int form, std::mt19937_64& rng, std::vector<double>& theta) {
  MvGarchModel m;
  m.n = kN;
  m.form = form;
  m.mean_per = 0;
  m.start = 0;
  m.end = 0;
  m.y.assign(kN, 0.1);
  m.Layout();
  std::uniform_real_distribution<double> draw(-0.4, 0.4);
  theta.assign(static_cast<std::size_t>(m.count), 0.0);
  for (double& x : theta) x = draw(rng);
  // A positive definite presample.
  m.S.assign(kPacked, 0.0);
  for (std::int64_t i = 0; i < kN; ++i)
    for (std::int64_t k = 0; k <= i; ++k) m.S[static_cast<std::size_t>(PackedIndex(i, k))] = i == k ? 2.0 + i : 0.3 * draw(rng);
  return m;
}

// The lag matrix as labelled: row j, column k.
double Labelled(const MvGarchModel& m, const double* block, std::int64_t j, std::int64_t k) {
  switch (m.form) {
    case kMvBekk: return block[j * kN + k];
    case kMvTbekk: return k <= j ? block[PackedIndex(j, k)] : 0.0;
    default: return j == k ? block[j] : 0.0;
  }
}

TEST(MvGarchVech, BekkFamilyProductsAreLinearInVechS) {
  std::mt19937_64 rng(38);
  std::uniform_real_distribution<double> draw(-1, 1);
  for (int form : {kMvBekk, kMvTbekk, kMvDbekk}) {
    std::vector<double> theta;
    MvGarchModel m = MakeModel(form, rng, theta);
    std::vector<double> c(kPacked), a(kPacked * kPacked), b(a.size()), d(a.size());
    ASSERT_TRUE(m.VechForm(theta.data(), c.data(), a.data(), b.data(), d.data()));
    for (int trial = 0; trial < 5; ++trial) {
      double s[kN][kN];
      for (std::int64_t i = 0; i < kN; ++i)
        for (std::int64_t k = 0; k <= i; ++k) s[i][k] = s[k][i] = draw(rng);
      std::vector<double> vs;
      for (std::int64_t i = 0; i < kN; ++i)
        for (std::int64_t k = 0; k <= i; ++k) vs.push_back(s[i][k]);
      const double* block = theta.data() + m.a_base;
      for (std::int64_t j = 0; j < kN; ++j)
        for (std::int64_t k = 0; k <= j; ++k) {
          // BEKK: (A'SA)(j,k); the others: (ASA')(j,k).
          double direct = 0;
          for (std::int64_t x = 0; x < kN; ++x)
            for (std::int64_t z = 0; z < kN; ++z)
              direct += form == kMvBekk ? Labelled(m, block, x, j) * s[x][z] * Labelled(m, block, z, k)
                                        : Labelled(m, block, j, x) * s[x][z] * Labelled(m, block, k, z);
          double restated = 0;
          for (std::int64_t l = 0; l < kPacked; ++l) restated += a[static_cast<std::size_t>(PackedIndex(j, k) * kPacked + l)] * vs[static_cast<std::size_t>(l)];
          EXPECT_NEAR(restated, direct, 1e-13) << form << " " << j << "," << k;
        }
    }
  }
}

TEST(MvGarchVech, FirstVarianceIsTheRestatementAtThePresample) {
  std::mt19937_64 rng(7);
  for (int form : {kMvDve, kMvVech, kMvBekk, kMvTbekk, kMvDbekk}) {
    std::vector<double> theta;
    MvGarchModel m = MakeModel(form, rng, theta);
    std::vector<double> c(kPacked), a(kPacked * kPacked), b(a.size()), d(a.size());
    ASSERT_TRUE(m.VechForm(theta.data(), c.data(), a.data(), b.data(), d.data()));
    m.MinusLogLikelihood(theta.data(), nullptr);
    for (std::int64_t r = 0; r < kPacked; ++r) {
      double x = c[static_cast<std::size_t>(r)];
      for (std::int64_t l = 0; l < kPacked; ++l)
        x += (a[static_cast<std::size_t>(r * kPacked + l)] + b[static_cast<std::size_t>(r * kPacked + l)]) * m.S[static_cast<std::size_t>(l)];
      EXPECT_NEAR(m.hout[static_cast<std::size_t>(r)], x, 1e-13) << form << " " << r;
    }
  }
  // The correlation forms have no VECH restatement.
  std::vector<double> theta;
  MvGarchModel m = MakeModel(kMvDcc, rng, theta);
  std::vector<double> c(kPacked), a(kPacked * kPacked), b(a.size()), d(a.size());
  EXPECT_FALSE(m.VechForm(theta.data(), c.data(), a.data(), b.data(), d.data()));
}

}  // namespace
}  // namespace quob::timeseries

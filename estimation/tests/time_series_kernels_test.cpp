// The time-series kernels against statsmodels and numpy values for a seeded AR(2) series
// (fixtures/make_time_series_kernels.py) and against closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "estimation/apply_lag_polynomial.h"
#include "estimation/arma_initial_estimates.h"
#include "estimation/autocorrelations.h"
#include "estimation/burg_autocorrelations.h"
#include "estimation/differencing_polynomial.h"
#include "estimation/fractional_difference.h"
#include "estimation/ljung_box_q.h"
#include "estimation/polynomial_root_check.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

using Table = std::map<std::string, std::vector<double>>;

// The fixture is read once, on first use, and shared by the tests. Each line is a name followed by
// its numbers, and a repeated name appends to the same series. If the file cannot be opened the
// table stays empty, and the tests then fail when at() throws.
const Table& Reference() {
  static const Table table = [] {
    Table t;
    std::ifstream in(std::string(QUOB_SOURCE_DIR) + "/estimation/tests/fixtures/time_series_kernels.txt");
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string name;
      fields >> name;
      double v = 0;
      while (fields >> v) t[name].push_back(v);
    }
    return t;
  }();
  return table;
}

// Entry-indexed copy (entry 1 = first value) and its range 1..n.
std::vector<double> Entries(const std::vector<double>& v) {
  std::vector<double> e(v.size() + 1, 0.0);
  std::copy(v.begin(), v.end(), e.begin() + 1);
  return e;
}

language::ESample Range(std::int64_t first, std::int64_t last) {
  language::ESample s;
  s.start = first;
  s.end = last;
  return s;
}

// The length of want decides how many values are compared, so got must hold at least that many.
void ExpectNear(const double* got, const std::vector<double>& want, double tolerance, const char* what) {
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], tolerance) << what << " at " << i;
}

// Index 0 holds lag 0, so arrays for this many lags need kLags + 1 places.
constexpr std::int64_t kLags = 10;

TEST(AutocorrelationsTest, YuleWalkerMatchesSampleAcfPartialsInverseAndLjungBox) {
  const auto& ref = Reference();
  const std::vector<double> x = Entries(ref.at("x"));
  const auto n = static_cast<std::int64_t>(ref.at("x").size());
  std::vector<double> acf(kLags + 1), pacf(kLags + 1), iacf(kLags + 1);
  std::int64_t used = 0;
  ASSERT_TRUE(ComputeAutocorrelations(x.data(), Range(1, n), kLags, true, acf.data(), pacf.data(), iacf.data(),
                                      false, &used));
  EXPECT_EQ(used, n);
  double mean = 0, variance = 0;
  for (std::int64_t t = 1; t <= n; ++t) mean += x[t] / static_cast<double>(n);
  for (std::int64_t t = 1; t <= n; ++t) variance += (x[t] - mean) * (x[t] - mean) / static_cast<double>(n);
  // Lag 0 carries the variance, with divisor n, while the later lags are correlations. It is
  // therefore checked on its own and then set to 1 to line up with the reference, whose lag 0 is
  // 1.
  EXPECT_NEAR(acf[0], variance, 1e-12);
  acf[0] = 1.0;
  ExpectNear(acf.data(), ref.at("acf"), 1e-12, "acf");
  ExpectNear(pacf.data(), ref.at("pacf"), 1e-12, "pacf");
  ExpectNear(iacf.data(), ref.at("iacf"), 1e-12, "iacf");
  double signif = 0;
  // The 2 is taken off the degrees of freedom, so ten lags are tested with 8.
  const double q = LjungBoxQ(acf.data(), 1, kLags, n, 2, &signif);
  EXPECT_NEAR(q, ref.at("ljungbox")[0], 1e-10);
  EXPECT_NEAR(signif, ref.at("ljungbox")[1], 1e-15);

  // Covariances: every lag scaled by the variance.
  std::vector<double> cov(kLags + 1);
  // The outputs that are not wanted may be null. With the covariance flag set, lag 0 needs no
  // special case, since 1 times the variance is the variance.
  ComputeAutocorrelations(x.data(), Range(1, n), kLags, true, cov.data(), nullptr, nullptr, true, nullptr);
  for (std::int64_t k = 0; k <= kLags; ++k) EXPECT_NEAR(cov[k], ref.at("acf")[k] * variance, 1e-12);
}

TEST(AutocorrelationsTest, BurgMatchesReflectionCoefficientsAndImpliedAutocorrelations) {
  const auto& ref = Reference();
  const std::vector<double> x = Entries(ref.at("x"));
  const auto n = static_cast<std::int64_t>(ref.at("x").size());
  std::vector<double> acf(kLags + 1), pacf(kLags + 1);
  ASSERT_TRUE(BurgAutocorrelations(x.data(), Range(1, n), kLags, true, acf.data(), pacf.data(), nullptr, false, nullptr));
  ExpectNear(pacf.data(), ref.at("burg_pacf"), 1e-12, "burg pacf");
  // As with the other method, lag 0 comes back as a variance and is replaced before the
  // comparison.
  acf[0] = 1.0;
  ExpectNear(acf.data(), ref.at("burg_acf"), 1e-12, "burg acf");
}

TEST(AutocorrelationsTest, ConstantSeriesMissingEntriesAndLagZero) {
  const std::vector<double> flat(12, 3.0);
  // The 9s are markers that show which outputs a failed call writes.
  std::vector<double> acf(4, 9.0), pacf(4, 9.0);
  // A constant series has zero variance, so nothing can be divided by it. The call reports failure
  // and still fills acf with 1, 0, 0, 0.
  EXPECT_FALSE(ComputeAutocorrelations(flat.data(), Range(1, 10), 3, true, acf.data(), pacf.data(), nullptr, false, nullptr));
  EXPECT_EQ(acf, (std::vector<double>{1, 0, 0, 0}));
  EXPECT_EQ(pacf[1], 9.0);  // untouched
  // Unlike the call above, this one also writes the partials when it fails.
  EXPECT_FALSE(BurgAutocorrelations(flat.data(), Range(1, 10), 3, true, acf.data(), pacf.data(), nullptr, false, nullptr));
  EXPECT_EQ(pacf, (std::vector<double>{1, 0, 0, 0}));

  // A missing entry is a zero deviation in its place: n drops, the lag pairs still span
  // the range. Values 1, 2, NA, 4 (mean 7/3): deviations -4/3, -1/3, 0, 5/3.
  const double v[] = {0, 1, 2, runtime::MissingValue(), 4};
  std::int64_t used = 0;
  ComputeAutocorrelations(v, Range(1, 4), 2, true, acf.data(), nullptr, nullptr, false, &used);
  EXPECT_EQ(used, 3);
  // The squared deviations sum to 42/9. Lag 1 keeps only (-4/3)(-1/3) = 4/9, as its other pairs
  // include the zero. Lag 2 keeps only (-1/3)(5/3) = -5/9. The variance divides by the 3 values
  // used, not by the 4 entries.
  const double s = 16.0 / 9 + 1.0 / 9 + 25.0 / 9;
  EXPECT_NEAR(acf[0], s / 3, 1e-15);
  EXPECT_NEAR(acf[1], (4.0 / 9) / s, 1e-15);
  EXPECT_NEAR(acf[2], (-5.0 / 9) / s, 1e-15);

  // With no lags requested only index 0 is written: the variance in acf and 1 in pacf.
  ComputeAutocorrelations(v, Range(1, 4), 0, true, acf.data(), pacf.data(), nullptr, true, nullptr);
  EXPECT_NEAR(acf[0], s / 3, 1e-15);
  EXPECT_EQ(pacf[0], 1.0);
}

TEST(LjungBoxQTest, TooManyLagsAndNoDegreesOfFreedom) {
  const double r[] = {1, 0.5, 0.25};
  double signif = 0;
  // Two lags on two observations would divide by n - 2 = 0, so both the statistic and its
  // significance are missing.
  EXPECT_FALSE(runtime::IsValidValue(LjungBoxQ(r, 1, 2, 2, 0, &signif)));
  EXPECT_FALSE(runtime::IsValidValue(signif));
  const double q = LjungBoxQ(r, 1, 2, 10, 2, &signif);
  // The statistic is n(n + 2) times the sum of r(k)^2 / (n - k), here 10 x 12 = 120. Two lags less
  // the correction of 2 leave no degrees of freedom, and the significance is then 0, not missing.
  EXPECT_NEAR(q, 120.0 * (0.25 / 9 + 0.0625 / 8), 1e-13);
  EXPECT_EQ(signif, 0.0);
  // Negative lags index backwards: r[-1] and r[1] count alike.
  const double two_sided[] = {0.5, 1, 0.5};
  // The pointer is moved to the middle so that index -1 is valid. Lag 0 lies inside -1 to 1 and
  // adds 1^2 / 10 = 0.1.
  EXPECT_NEAR(LjungBoxQ(two_sided + 1, -1, 1, 10, 0, &signif), 120.0 * (0.25 / 9 * 2 + 0.1), 1e-13);
}

TEST(DifferencingTest, PolynomialTermsAndApplication) {
  const FilterWeights seasonal = DifferencingPolynomial(1, 1, 12);
  // The product (1 - L)(1 - L^12) is 1 - L - L^12 + L^13. The comparison is exact, so it also
  // fixes the order of the terms: the seasonal factor first, then its copy shifted by one lag.
  EXPECT_EQ(seasonal.lags, (std::vector<std::int64_t>{0, 12, 1, 13}));
  EXPECT_EQ(seasonal.coefficients, (std::vector<double>{1, -1, -1, 1}));
  const FilterWeights second = DifferencingPolynomial(2, 0, 0);
  // Equal lags are merged: squaring 1 - L gives -1 twice at lag 1, stored once as -2.
  EXPECT_EQ(second.lags, (std::vector<std::int64_t>{0, 1, 2}));
  EXPECT_EQ(second.coefficients, (std::vector<double>{1, -2, 1}));

  // Squares t^2: the second difference is 2; a missing source value spoils its reach,
  // an excluded entry is missing.
  std::vector<double> x(11), y(11, 7.0);
  for (int t = 0; t <= 10; ++t) x[t] = t * t;
  // The second difference reads lags 0, 1 and 2, so this gap makes entries 5, 6 and 7 missing. The
  // mask starts at entry 3, so its zero at index 6 excludes entry 9.
  x[5] = runtime::MissingValue();
  std::int16_t mask[] = {1, 1, 1, 1, 1, 1, 0, 1};
  language::ESample s = Range(3, 10);
  s.mask = mask;
  s.mask_origin = 3;
  ApplyLagPolynomial(x.data(), y.data(), s, second.View(), 0);
  const bool missing[] = {false, false, true, true, true, false, false, false};
  for (int t = 3; t <= 10; ++t) {
    EXPECT_EQ(!runtime::IsValidValue(y[t]), missing[t - 3] || t == 9) << t;
    if (runtime::IsValidValue(y[t])) {
      EXPECT_EQ(y[t], 2.0) << t;
    }
  }
  // Entry 2 lies before the range and keeps its initial value.
  EXPECT_EQ(y[2], 7.0);
  // Panel of 4 periods: the first difference never reaches into the previous individual.
  for (int t = 0; t <= 10; ++t) x[t] = t;
  const FilterWeights first = DifferencingPolynomial(1, 0, 0);
  ApplyLagPolynomial(x.data(), y.data(), Range(2, 9), first.View(), 4);
  // With 4 periods the individuals start at entries 1, 5 and 9. Entries 5 and 9 have no earlier
  // value of their own, so their differences are missing.
  for (int t = 2; t <= 9; ++t) EXPECT_EQ(runtime::IsValidValue(y[t]), t != 5 && t != 9) << t;
}

TEST(FractionalDifferenceTest, CircularRouteMissingHoleAndFirstDifference) {
  const auto& ref = Reference();
  const std::vector<double> w = Entries(ref.at("walk"));
  const auto n = static_cast<std::int64_t>(ref.at("walk").size());
  std::vector<double> y(w.size());
  // The order of differencing is 0.4, and the last argument is the value assumed before the
  // sample.
  FractionalDifference(w.data(), y.data(), Range(1, n), 0.4, 0.0);
  ExpectNear(y.data() + 1, ref.at("frac04"), 1e-10, "d = 0.4");

  std::vector<double> hole = w;
  hole[101] = runtime::MissingValue();
  FractionalDifference(hole.data(), y.data(), Range(1, n), 0.4, 0.0);
  EXPECT_FALSE(runtime::IsValidValue(y[101]));
  // Entry 101 is index 100 in the reference. It was checked as missing just above, so the
  // reference's own number is put in its place and the loop compares only the other entries.
  y[101] = ref.at("frac04_hole")[100];
  ExpectNear(y.data() + 1, ref.at("frac04_hole"), 1e-10, "missing value inside");

  FractionalDifference(w.data(), y.data(), Range(1, n), 1.0, 2.0);
  ExpectNear(y.data() + 1, ref.at("frac1_fill2"), 1e-10, "d = 1");
  // The value before the sample is 2, so the first difference starts from it. Later entries depend
  // only on their true predecessor.
  EXPECT_NEAR(y[1], w[1] - 2.0, 1e-10);
  for (std::int64_t t = 2; t <= n; ++t) EXPECT_NEAR(y[t], w[t] - w[t - 1], 1e-10);
}

TEST(PolynomialRootCheckTest, RootsInsideOutsideAndRepeatedLags) {
  // The constant 1 is implied and not listed: the terms are added to it, or subtracted with
  // negate. The field outside is the expected answer, true when no root lies on or inside the unit
  // circle; degree 0 has no roots and so passes.
  struct Case {
    std::vector<std::int64_t> lags;
    std::vector<double> coefficients;
    bool negate;
    bool outside;
  };
  const Case cases[] = {
      {{1}, {-0.5}, false, true},        // 1 - 0.5z: root 2
      {{1}, {-2.0}, false, false},       // 1 - 2z: root 0.5
      {{1}, {2.0}, true, false},         // negated: 1 - 2z
      {{1, 1}, {-1.0, -1.0}, false, false},  // equal lags add: 1 - 2z
      {{2}, {0.25}, false, true},        // 1 + 0.25z^2: roots 2i, -2i
      {{0}, {5.0}, false, true},         // degree 0
  };
  for (const Case& c : cases) {
    // The polynomial is built from pointers into the case's vectors, which must stay alive and
    // unchanged during the check.
    const language::LagPolynomial p{c.lags.data(), c.coefficients.data(), static_cast<std::int64_t>(c.lags.size())};
    EXPECT_EQ(PolynomialRootCheck(p, c.negate), c.outside) << c.lags.size() << " " << c.coefficients[0];
  }
}

TEST(ArmaInitialEstimatesTest, ArOneAndMaOneFromTheirAutocovariances) {
  // AR(1) with phi = 0.5: g(k) = 0.5^k / 0.75.
  const double ar_g[] = {4.0 / 3, 2.0 / 3, 1.0 / 3};
  // Only the lags are given; the call fills in the coefficients. For one AR term the answer is
  // g(1) / g(0) = (2/3) / (4/3) = 0.5.
  FilterWeights ar{{1}, {}}, none;
  EXPECT_TRUE(ArmaInitialEstimates(ar, none, ar_g, 3, 50));
  EXPECT_NEAR(ar.coefficients[0], 0.5, 1e-14);
  // MA(1) with theta = 0.4: g0 = 1.16, g1 = 0.4, the iteration converges to 0.4.
  const double ma_g[] = {1.16, 0.4};
  FilterWeights no_ar, ma{{1}, {}};
  ArmaInitialEstimates(no_ar, ma, ma_g, 2, 200);
  // Both 0.4 and 1 / 0.4 = 2.5 produce these autocovariances, and the invertible one is expected.
  // The value is approached by iteration, hence a wider tolerance than for the AR term.
  EXPECT_NEAR(ma.coefficients[0], 0.4, 1e-8);
  // g1 > g0 / 2 has no invertible MA(1): the term is dropped.
  const double bad_g[] = {1.0, 0.9};
  // The ratio theta / (1 + theta^2) never exceeds 0.5, and here it would have to be 0.9. The
  // filter still holds 0.4 from the previous call, so the 0 shows that the old value is
  // overwritten.
  ArmaInitialEstimates(no_ar, ma, bad_g, 2, 50);
  EXPECT_EQ(ma.coefficients[0], 0.0);
}

}  // namespace
}  // namespace quob::estimation

// Distributions against reference values computed outside the project, and their edge cases.
#include "numerics/distributions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "numerics/bivariate_normal.h"
#include "numerics/error_distribution.h"
#include "numerics/extreme_value_distributions.h"
#include "numerics/find_root.h"
#include "numerics/multivariate_densities.h"
#include "numerics/noncentral_distributions.h"
#include "numerics/normal_distribution.h"
#include "numerics/nyblom_test.h"
#include "numerics/special_functions.h"
#include "numerics/tests/reference_table.h"
#include "runtime/missing_value.h"

namespace quob::numerics {
namespace {

using runtime::IsValidValue;
using runtime::MissingValue;
using Args = std::vector<double>;

// Relative error of the normal tail's asymptotic series beyond |x| = 5: the series stops at its
// smallest term, which bounds the error of this alternating series.
double AsymptoticBound(double x) {
  const double y2 = x * x;
  if (std::fabs(x) <= 5) return 0;
  double term = 1;
  for (int k = 1; k <= 100; ++k) {
    const double next = term * (2 * k - 1) / y2;
    if (next > term || next < 3e-12) return std::fmax(next, 3e-12);
    term = next;
  }
  return term;
}

struct Checker {
  std::function<double(const Args&)> eval;
  double rel;
  double abs;
  std::function<double(const Args&, double expected)> extra_rel = nullptr;  // tolerance by case
};

double Tail(double x) {
  double tail = 0;
  NormalCDF(x, &tail);
  return tail;
}
double Lambda(double x) {
  double lambda = 0;
  MillsRatio(x, &lambda);
  return lambda;
}
double GedDensity(double x, double c) {
  double density = 0;
  GEDCDF(x, c, &density);
  return density;
}
auto Df(double v) { return static_cast<std::int64_t>(v); }

double MillsDerivative(double x) {
  double dlambda = 0;
  return MillsRatio(x, nullptr, &dlambda);
}

// Functions built on ln Γ (good to 2e-10) are held to 1e-9; the erf tables of Φ to 1e-15
// absolutely and 1e-13 relatively (the tail output, by its own erfc form, relatively); the
// bivariate method to 1e-12; the normal tail beyond |x| = 5 to its asymptotic series; the
// Nyblom saddlepoint approximation to 1e-3 in probability.
const std::map<std::string, Checker>& Checkers() {
  static const auto by_tail = [](const Args& a, double) { return 2 * AsymptoticBound(a[0]); };
  static const auto by_inverse_tail = [](const Args&, double x) {
    return x == 0 ? 0.0 : 2 * AsymptoticBound(x) / (x * x);
  };
  static const auto by_mills = [](const Args& a, double) { return 4 * AsymptoticBound(a[0]); };
  // λ′ = −(λ + x)·λ magnifies the relative error of λ by (2λ + x)/(λ + x).
  static const auto by_mills_derivative = [](const Args& a, double dlambda) {
    const double x = a[0], lambda = (-x + std::sqrt(x * x - 4 * dlambda)) / 2;
    return 4 * AsymptoticBound(x) * (2 * lambda + x) / (lambda + x);
  };
  static const std::map<std::string, Checker> checkers = {
      {"NormalCDF", {[](const Args& a) { return NormalCDF(a[0]); }, 1e-13, 1e-15, by_tail}},
      {"NormalTailOutput", {[](const Args& a) { return Tail(a[0]); }, 1e-13, 0, by_tail}},
      {"InverseNormal", {[](const Args& a) { return InverseNormal(a[0]); }, 1e-12, 1e-15, by_inverse_tail}},
      {"InverseZTest", {[](const Args& a) { return InverseZTest(a[0]); }, 1e-12, 1e-15}},
      {"MillsLambda", {[](const Args& a) { return Lambda(a[0]); }, 1e-13, 0, by_mills}},
      {"MillsDerivative", {[](const Args& a) { return MillsDerivative(a[0]); }, 1e-12, 0, by_mills_derivative}},
      {"PoissonCDF", {[](const Args& a) { return PoissonCDF(a[0], a[1]); }, 1e-9, 0}},
      {"PoissonProb", {[](const Args& a) { return PoissonProb(a[0], a[1]); }, 1e-9, 0}},
      {"LogPoissonProb", {[](const Args& a) { return LogPoissonProb(a[0], a[1]); }, 1e-13, 2e-10}},
      {"BinomialCDF", {[](const Args& a) { return BinomialCDF(a[0], a[1], a[2]); }, 1e-9, 0}},
      {"BinomialProb", {[](const Args& a) { return BinomialProb(a[0], a[1], a[2]); }, 1e-9, 0}},
      {"NegBinomialProb", {[](const Args& a) { return NegBinomialProb(a[0], a[1], a[2]); }, 1e-9, 0}},
      {"LogNegBinomialProb", {[](const Args& a) { return LogNegBinomialProb(a[0], a[1], a[2]); }, 1e-13, 6e-10}},
      {"LogGammaDensity", {[](const Args& a) { return LogGammaDensity(a[0], a[1], a[2]); }, 1e-13, 2e-10}},
      {"LogInvGammaDensity", {[](const Args& a) { return LogInvGammaDensity(a[0], a[1], a[2]); }, 1e-13, 2e-10}},
      {"LogBetaDensity", {[](const Args& a) { return LogBetaDensity(a[0], a[1], a[2]); }, 1e-13, 6e-10}},
      {"LogDirichletDensity",
       {[](const Args& a) { return LogDirichletDensity(a.data(), a.data() + 3, 3); }, 1e-13, 8e-10}},
      {"ChiSquareSignif", {[](const Args& a) { return ChiSquareSignif(a[0], a[1]); }, 1e-9, 0}},
      {"ChiSquareDensity", {[](const Args& a) { return ChiSquareDensity(a[0], a[1]); }, 1e-9, 0}},
      {"LogInvChiSquareDensity", {[](const Args& a) { return LogInvChiSquareDensity(a[0], a[1], a[2]); }, 1e-13, 2e-10}},
      {"InverseChiSquare", {[](const Args& a) { return InverseChiSquare(a[0], a[1]); }, 2e-9, 0}},
      {"FTestSignif", {[](const Args& a) { return FTestSignif(a[0], a[1], a[2]); }, 1e-9, 0}},
      {"InverseFTest", {[](const Args& a) { return InverseFTest(a[0], a[1], a[2]); }, 2e-9, 0}},
      {"TTestSignif", {[](const Args& a) { return TTestSignif(a[0], a[1]); }, 1e-9, 0}},
      {"TCDF", {[](const Args& a) { return TCDF(a[0], a[1]); }, 1e-9, 0}},
      {"TDensity", {[](const Args& a) { return TDensity(a[0], a[1]); }, 1e-9, 0}},
      {"InverseTTest", {[](const Args& a) { return InverseTTest(a[0], a[1]); }, 2e-9, 0}},
      {"InverseTCDF", {[](const Args& a) { return InverseTCDF(a[0], a[1]); }, 2e-9, 0}},
      {"ChiSquareNCCDF", {[](const Args& a) { return ChiSquareNCCDF(a[0], Df(a[1]), a[2]); }, 1e-9, 1e-12}},
      {"ChiSquareNCDensity", {[](const Args& a) { return ChiSquareNCDensity(a[0], Df(a[1]), a[2]); }, 1e-9, 1e-12}},
      {"InverseChiSquareNC", {[](const Args& a) { return InverseChiSquareNC(a[0], Df(a[1]), a[2]); }, 2e-9, 0}},
      {"TCDFNC", {[](const Args& a) { return TCDFNC(a[0], a[1], a[2]); }, 1e-9, 1e-12}},
      {"TDensityNC", {[](const Args& a) { return TDensityNC(a[0], a[1], a[2]); }, 1e-8, 1e-12}},
      {"GEDCDF", {[](const Args& a) { return GEDCDF(a[0], a[1]); }, 1e-9, 0}},
      {"GEDDensity", {[](const Args& a) { return GedDensity(a[0], a[1]); }, 1e-9, 0}},
      {"InverseGED", {[](const Args& a) { return InverseGED(a[0], a[1]); }, 2e-9, 0}},
      {"GPCDF", {[](const Args& a) { return GPCDF(a[0], a[1], a[2], a[3]); }, 1e-13, 0}},
      {"LogGPDensity", {[](const Args& a) { return LogGPDensity(a[0], a[1], a[2], a[3]); }, 1e-13, 1e-15}},
      {"InverseGP", {[](const Args& a) { return InverseGP(a[0], a[1], a[2], a[3]); }, 1e-13, 0}},
      {"GEVCDF", {[](const Args& a) { return GEVCDF(a[0], a[1], a[2], a[3]); }, 1e-13, 0}},
      {"LogGEVDensity", {[](const Args& a) { return LogGEVDensity(a[0], a[1], a[2], a[3]); }, 1e-13, 1e-15}},
      {"InverseGEV", {[](const Args& a) { return InverseGEV(a[0], a[1], a[2], a[3]); }, 1e-13, 1e-15}},
      {"BivariateNormalCDF", {[](const Args& a) { return BivariateNormalCDF(a[0], a[1], a[2]); }, 1e-12, 1e-14}},
      {"NyblomTest", {[](const Args& a) { return NyblomTest(a[0], Df(a[1])); }, 0, 1e-3}},
  };
  return checkers;
}

TEST(Distributions, MatchReferenceValues) {
  const auto rows = testing::ReadReferenceTable("distribution_values.csv");
  ASSERT_GT(rows.size(), 150u);
  std::map<std::string, int> seen;
  for (const auto& row : rows) {
    const auto found = Checkers().find(row.function);
    ASSERT_NE(found, Checkers().end()) << "no checker for " << row.function;
    const Checker& c = found->second;
    const double rel = c.rel + (c.extra_rel ? c.extra_rel(row.args, row.expected) : 0.0);
    std::string where = row.function + "(";
    for (const double a : row.args) where += std::to_string(a) + " ";
    EXPECT_NEAR(c.eval(row.args), row.expected, c.abs + rel * std::fabs(row.expected)) << where << ")";
    ++seen[row.function];
  }
  EXPECT_EQ(seen.size(), Checkers().size());
}

TEST(Distributions, NormalEdges) {
  double tail = 0;
  EXPECT_EQ(NormalCDF(0, &tail), 0.5);
  EXPECT_EQ(tail, 0.5);
  NormalCDF(6, &tail);
  EXPECT_EQ(NormalCDF(-6), tail);
  EXPECT_EQ(InverseNormal(0.5), 0.0);
  EXPECT_NEAR(InverseZTest(0.05), 1.959963984540054, 1e-12);
  double lambda = 0, dlambda = 0;
  MillsRatio(MissingValue(), &lambda, &dlambda);
  EXPECT_FALSE(IsValidValue(lambda));
  EXPECT_FALSE(IsValidValue(dlambda));
  // Without the derivative output the result is Φ(x).
  EXPECT_EQ(MillsRatio(0.3, &lambda), NormalCDF(0.3));
}

TEST(Distributions, InvalidArgumentsGiveTheMissingValue) {
  const double na = MissingValue();
  const double xs[] = {1.0, 2.0, 3.0}, alpha[] = {1.0, 1.0, 1.0};
  const double near_one[] = {0.2, 0.3, 0.5 + 1e-11};
  const double cases[] = {
      NormalCDF(na),
      InverseNormal(1e-17),
      InverseNormal(1),
      InverseZTest(0),
      PoissonCDF(-1, 2),
      PoissonProb(2, -1),
      BinomialCDF(2, 5, 1.5),
      BinomialProb(2, 5, -0.1),
      NegBinomialProb(2, 3, 1),
      LogGammaDensity(0, 2, 1),
      LogInvGammaDensity(1, 2, 0),
      LogBetaDensity(1, 2, 2),
      LogDirichletDensity(xs, alpha, 3),
      LogDirichletDensity(near_one, alpha, 3),
      ChiSquareSignif(-1, 3),
      ChiSquareDensity(0, 3),
      InverseChiSquare(0.999999999998, 3),
      InverseChiSquare(0.5, 0),
      FTestSignif(-1, 2, 3),
      InverseFTest(1, 3, 10),
      TTestSignif(1, 0),
      InverseTTest(0.999999999998, 10),
      ChiSquareNCCDF(-1, 3, 1),
      ChiSquareNCCDF(1, 3, -1),
      InverseChiSquareNC(1, 3, 1),
      TCDFNC(1, 0, 1),
      GEDCDF(1, 0),
      InverseGED(0, 1.5),
      GPCDF(1, 0.2, 0, 0),
      LogGPDensity(-1, 0.2, 0, 1),
      InverseGP(1, 0.2, 0, 1),
      LogGEVDensity(10, 0.5, 0, 1),
      InverseGEV(0, 0.2, 0, 1),
      InverseGEV(1, -0.2, 0, 1),
      BivariateNormalCDF(0, 0, 1.01),
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_FALSE(IsValidValue(cases[i])) << "case " << i;
}

// The root finder under the inverses: a bound, start or target that is not finite ends it
// at once with the missing value; finite ones still find the root.
TEST(Distributions, RootFinderRefusesValuesThatAreNotFinite) {
  const RootFunction square = [](double x, double* slope, const void*) {
    *slope = 2 * x;
    return x * x;
  };
  const double nan = std::nan(""), inf = HUGE_VAL;
  for (const double r : {FindRoot(square, 0, 2, nan, nullptr), FindRoot(square, 0, inf, 2, nullptr),
                         FindRootFrom(square, nan, 2, true, nullptr), FindRootFrom(square, 1, inf, true, nullptr)})
    EXPECT_FALSE(IsValidValue(r));
  EXPECT_NEAR(FindRoot(square, 0, 2, 2, nullptr), std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(FindRootFrom(square, 1, 9, true, nullptr), 3.0, 1e-9);
}

TEST(Distributions, SmallAndLargeSignificanceLevels) {
  EXPECT_EQ(InverseChiSquare(1e-13, 3), 0.0);
  EXPECT_EQ(InverseTTest(1e-13, 10), 0.0);
  EXPECT_EQ(InverseFTest(0, 3, 10), 0.0);
  EXPECT_EQ(InverseTCDF(0.5, 7), 0.0);
  EXPECT_EQ(InverseGED(0.5, 1.3), 0.0);
  EXPECT_EQ(InverseChiSquareNC(0, 3, 1), 0.0);
}

// Each inverse returns a point at which its function gives back the probability.
TEST(Distributions, InversesRoundTrip) {
  for (const double p : {1e-10, 1e-4, 0.02, 0.3, 0.5, 0.77, 0.999}) {
    for (const double df : {1.0, 3.0, 17.0, 250.0}) {
      EXPECT_NEAR(ChiSquareSignif(InverseChiSquare(p, df), df), p, 1e-9 * p) << p << " " << df;
      EXPECT_NEAR(TTestSignif(InverseTTest(p, df), df), p, 1e-9 * p) << p << " " << df;
      EXPECT_NEAR(FTestSignif(InverseFTest(p, df, 12), df, 12), p, 1e-9 * p) << p << " " << df;
      EXPECT_NEAR(TCDF(InverseTCDF(p, df), df), p, 1e-9 * p) << p << " " << df;
      // The mixture's recursions subtract from 1: they are accurate absolutely, not relatively.
      const auto idf = static_cast<std::int64_t>(df);
      EXPECT_NEAR(ChiSquareNCCDF(InverseChiSquareNC(p, idf, 3), idf, 3), p, 1e-9 * p + 1e-14) << p << " " << df;
    }
    EXPECT_NEAR(NormalCDF(InverseNormal(p)), p, 1e-12 * p + 1e-15) << p;
    EXPECT_NEAR(GEDCDF(InverseGED(p, 1.7), 1.7), p, 1e-9 * p) << p;
    EXPECT_NEAR(GPCDF(InverseGP(p, 0.3, 1, 2), 0.3, 1, 2), p, 1e-13);
    EXPECT_NEAR(GEVCDF(InverseGEV(p, -0.3, 1, 2), -0.3, 1, 2), p, 1e-13);
  }
  EXPECT_NEAR(InverseFTest(0.05, 4, MissingValue()), InverseChiSquare(0.05, 4) / 4, 1e-9);
}

TEST(Distributions, SpecialCasesAgreeWithSimplerForms) {
  for (const double x : {0.3, 2.0, 9.0}) {
    EXPECT_NEAR(FTestSignif(x, 3, MissingValue()), ChiSquareSignif(3 * x, 3), 1e-15);
    for (const std::int64_t df : {1, 2, 5}) {
      double density = 0;
      EXPECT_NEAR(ChiSquareNCCDF(x, df, 0, &density), 1 - ChiSquareSignif(x, static_cast<double>(df)), 1e-9);
      EXPECT_NEAR(density, ChiSquareDensity(x, static_cast<double>(df)), 1e-9);
    }
    EXPECT_NEAR(TCDFNC(x, 7, 0), TCDF(x, 7), 1e-9);
    EXPECT_NEAR(TCDFNC(-x, 7, 0), TCDF(-x, 7), 1e-9);
    EXPECT_NEAR(GEDCDF(x, 1), NormalCDF(x), 1e-9);
    EXPECT_NEAR(GEDCDF(-x, 1), NormalCDF(-x), 1e-9);
  }
  EXPECT_NEAR(TCDFNC(0, 9, 1.3), 1 - NormalCDF(1.3), 1e-15);
  EXPECT_EQ(GEDCDF(0, 1.4), 0.5);
  // With no degrees of freedom the point mass e^{−λ/2} sits at zero.
  EXPECT_NEAR(ChiSquareNCCDF(1e-12, 0, 2.0), std::exp(-1.0), 1e-9);
  EXPECT_EQ(ChiSquareNCCDF(0, 0, 2.0), 0.0);
}

// Above a noncentrality of 200 the mixture is summed from its mode: both sums agree where they
// meet, including the point mass of 0 degrees of freedom, and the density with them, to the
// 2e-10 of the Lanczos ln Γ that both weights and central terms are built on.
TEST(Distributions, NoncentralChiSquareSumsMeetAtTheirSwitch) {
  for (const std::int64_t df : {0, 1, 4}) {
    for (const double x : {150.0, 200.0, 260.0}) {
      double d_below = 0, d_above = 0;
      const double below = ChiSquareNCCDF(x, df, 200.0, &d_below);
      const double above = ChiSquareNCCDF(x, df, 200.0 * (1 + 1e-12), &d_above);
      EXPECT_NEAR(above, below, 5e-10) << df << " " << x;
      EXPECT_NEAR(d_above, d_below, 5e-10 * d_below) << df << " " << x;
    }
  }
  // Noncentralities whose Poisson weights no double can hold give NA, not a number.
  EXPECT_FALSE(IsValidValue(ChiSquareNCCDF(1e11, 3, 1e11)));
}

// Inverses whose function never crosses the target inside the doubles answer NA.
TEST(Distributions, InversesWithoutABracketGiveTheMissingValue) {
  const auto flat = [](double, double* slope, const void*) {
    *slope = 0;
    return 0.5;
  };
  EXPECT_FALSE(IsValidValue(FindRootFrom(flat, 1.0, 0.7, true, nullptr)));
  const auto missing = [](double, double* slope, const void*) {
    *slope = 0;
    return MissingValue();
  };
  EXPECT_FALSE(IsValidValue(FindRootFrom(missing, 1.0, 0.7, true, nullptr)));
  EXPECT_FALSE(IsValidValue(IncompleteBeta(1e11, 2.0, 0.5)));  // beyond its method
}

TEST(Distributions, DiscreteEdges) {
  for (const double p : {0.0, 0.3, 1.0}) EXPECT_EQ(BinomialCDF(5, 5, p), 1.0);
  EXPECT_EQ(BinomialProb(0, 6, 0), 1.0);
  EXPECT_EQ(BinomialProb(2, 6, 0), 0.0);
  EXPECT_EQ(BinomialProb(6, 6, 1), 1.0);
  EXPECT_EQ(BinomialProb(5, 6, 1), 0.0);
  EXPECT_EQ(BinomialProb(7, 6, 0.4), 0.0);
  EXPECT_EQ(PoissonProb(0, 0), 1.0);
  EXPECT_EQ(PoissonProb(0, 3), 0.0);
  EXPECT_EQ(LogPoissonProb(0, 0), 0.0);
  EXPECT_EQ(PoissonCDF(0, 4), 1.0);
}

TEST(Distributions, BivariateNormalLimits) {
  for (const double a : {-1.2, 0.0, 0.7}) {
    for (const double b : {-0.4, 1.5}) {
      EXPECT_NEAR(BivariateNormalCDF(a, b, 0), NormalCDF(a) * NormalCDF(b), 1e-15);
      EXPECT_NEAR(BivariateNormalCDF(a, b, 1), NormalCDF(std::min(a, b)), 1e-15);
      EXPECT_NEAR(BivariateNormalCDF(a, b, -1), std::max(0.0, NormalCDF(a) - NormalCDF(-b)), 1e-15);
    }
  }
}

TEST(Distributions, ExtremeValueSupportEnds) {
  // k < 0: the support is bounded below at μ + σ/k; k > 0: bounded above there.
  EXPECT_EQ(GEVCDF(-10, -0.5, 0, 1), 0.0);
  EXPECT_EQ(GEVCDF(10, 0.5, 0, 1), 1.0);
  EXPECT_EQ(GPCDF(0.5, 0.2, 1, 1), 0.0);
  EXPECT_EQ(GPCDF(20, 0.2, 1, 1), 1.0);
  EXPECT_EQ(InverseGEV(1, 0.5, 1, 2), 5.0);
}

// The packed covariance matrix of the multivariate reference values.
constexpr double kS3[6] = {2.0, 0.3, 1.5, 0.1, -0.2, 1.0};

TEST(MultivariateDensities, MatchReferenceValues) {
  const auto rows = testing::ReadReferenceTable("multivariate_values.csv");
  ASSERT_EQ(rows.size(), 6u);
  for (const auto& row : rows) {
    double s[6];
    std::copy(std::begin(kS3), std::end(kS3), s);
    const double value = row.function == "LogNormalDensity" ? LogNormalDensity(s, row.args.data(), 3)
                                                            : LogTDensity(s, row.args.data(), 3, row.args[3]);
    EXPECT_NEAR(value, row.expected, 1e-9) << row.function;  // ln Γ enters the t
  }
}

TEST(MultivariateDensities, EquivalentForms) {
  const double x[3] = {0.5, -1.0, 0.8};
  double s[6], scaled[6];
  std::copy(std::begin(kS3), std::end(kS3), s);
  for (int i = 0; i < 6; ++i) scaled[i] = kS3[i] * 3 / 5;
  // A covariance S with 5 degrees of freedom is the scale matrix 3S/5.
  EXPECT_NEAR(LogTDensity(s, x, 3, 5), LogTDensity(scaled, x, 3, -5), 1e-12);
  // With shape 1 the GED is the normal; in one dimension it is the scalar GED density.
  std::copy(std::begin(kS3), std::end(kS3), s);
  std::copy(std::begin(kS3), std::end(kS3), scaled);
  EXPECT_NEAR(LogGEDDensity(s, x, 3, 1), LogNormalDensity(scaled, x, 3), 1e-9);
  for (const double c : {0.5, 1.5}) {
    double one = 1, point = -1.2;
    EXPECT_NEAR(LogGEDDensity(&one, &point, 1, c), std::log(GedDensity(point, c)), 1e-9);
  }
  // With C = x x′ and T = 1 the system form is the normal density.
  double c[6];
  for (int i = 0, k = 0; i < 3; ++i) {
    for (int j = 0; j <= i; ++j) c[k++] = x[i] * x[j];
  }
  std::copy(std::begin(kS3), std::end(kS3), s);
  std::copy(std::begin(kS3), std::end(kS3), scaled);
  EXPECT_NEAR(LogDensityCV(s, c, 3, 1), LogNormalDensity(scaled, x, 3), 1e-12);
  // The concentrated form of a diagonal S.
  double diagonal[3] = {2.0, 0.0, 0.5};
  EXPECT_NEAR(LogConcDensity(diagonal, 2, 10), -20 * 0.9189385332046728 - 5 * (2 + std::log(1.0)), 1e-12);
}

TEST(MultivariateDensities, SingularCovariancesGiveTheMissingValue) {
  const double x[2] = {1, 2};
  double singular[3] = {1, 1, 1};
  EXPECT_FALSE(IsValidValue(LogNormalDensity(singular, x, 2)));
  double negative = -1;
  EXPECT_FALSE(IsValidValue(LogNormalDensity(&negative, x, 1)));
  double zero = 0;
  EXPECT_FALSE(IsValidValue(LogDensityCV(&zero, x, 1, 10)));
  double singular2[3] = {1, 1, 1};
  EXPECT_FALSE(IsValidValue(LogConcDensity(singular2, 2, 10)));
  double singular3[3] = {4, 2, 1};
  const double c[3] = {1, 0, 1};
  EXPECT_FALSE(IsValidValue(LogDensityCV(singular3, c, 2, 10)));
}

}  // namespace
}  // namespace quob::numerics

// Special functions against reference values computed outside the project, and their edge cases.
#include "numerics/special_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "numerics/tests/reference_table.h"
#include "runtime/missing_value.h"

namespace quob::numerics {
namespace {

using runtime::IsValidValue;
using runtime::MissingValue;
using Args = std::vector<double>;

struct Checker {
  std::function<double(const Args&)> eval;
  double rel;  // relative tolerance
  double abs;  // absolute tolerance
};

// The six-term Lanczos series is good to 2e-10 in ln Γ; everything built on it inherits that.
// The Bessel polynomials of I0 and I1 are good to about 2e-7 of the scaled value (5e-7 relative).
const std::map<std::string, Checker>& Checkers() {
  static const std::map<std::string, Checker> checkers = {
      {"LogGamma", {[](const Args& a) { return LogGamma(a[0]); }, 1e-13, 2e-10}},
      {"GammaFunction", {[](const Args& a) { return GammaFunction(a[0]); }, 3e-10, 0}},
      {"Factorial", {[](const Args& a) { return Factorial(a[0]); }, 3e-10, 0}},
      {"BinomialCoef", {[](const Args& a) { return BinomialCoef(a[0], a[1]); }, 7e-10, 0}},
      {"LogBinomialCoef", {[](const Args& a) { return LogBinomialCoef(a[0], a[1]); }, 1e-13, 6e-10}},
      {"Digamma", {[](const Args& a) { return Digamma(a[0]); }, 1e-12, 1e-14}},
      {"Trigamma", {[](const Args& a) { return Trigamma(a[0]); }, 1e-12, 0}},
      {"LogBeta", {[](const Args& a) { return LogBeta(a[0], a[1]); }, 1e-13, 6e-10}},
      {"IncompleteGamma", {[](const Args& a) { return IncompleteGamma(a[0], a[1]); }, 1e-9, 1e-12}},
      {"IncompleteGammaQ", {[](const Args& a) { return IncompleteGammaQ(a[0], a[1]); }, 1e-9, 1e-12}},
      {"IncompleteBeta", {[](const Args& a) { return IncompleteBeta(a[0], a[1], a[2]); }, 1e-9, 1e-12}},
      {"BesselFunction",
       {[](const Args& a) { return BesselFunction(static_cast<long long>(a[0]), a[1]); }, 6e-7, 0}},
      {"Logistic", {[](const Args& a) { return Logistic(a[0], a[1]); }, 1e-14, 0}},
      {"LogLogistic", {[](const Args& a) { return LogLogistic(a[0]); }, 1e-14, 0}},
  };
  return checkers;
}

TEST(SpecialFunctions, MatchReferenceValues) {
  const auto rows = testing::ReadReferenceTable("special_function_values.csv");
  ASSERT_GT(rows.size(), 50u);
  std::map<std::string, int> seen;
  for (const auto& row : rows) {
    const auto found = Checkers().find(row.function);
    ASSERT_NE(found, Checkers().end()) << "no checker for " << row.function;
    const Checker& c = found->second;
    const double got = c.eval(row.args);
    EXPECT_NEAR(got, row.expected, c.abs + c.rel * std::fabs(row.expected))
        << row.function << " at " << row.args[0] << (row.args.size() > 1 ? ", " + std::to_string(row.args[1]) : "");
    ++seen[row.function];
  }
  EXPECT_EQ(seen.size(), Checkers().size());
}

TEST(SpecialFunctions, InvalidArgumentsGiveTheMissingValue) {
  const double na = MissingValue();
  const double cases[] = {
      LogGamma(0),          LogGamma(-2),           GammaFunction(-1),        LogGamma(na),
      Factorial(-1),        BinomialCoef(-1, 2),    BinomialCoef(2, 5),       BinomialCoef(3, -1),
      LogBinomialCoef(2, 5), LogBinomialCoef(-1.5, 1), Digamma(0),            Trigamma(-1),
      LogBeta(0, 1),        IncompleteGamma(0, 1),  IncompleteGamma(2, na),   IncompleteBeta(0, 1, 0.5),
      IncompleteBeta(1, -1, 0.5), BesselFunction(2, na), Logistic(na, 1),     LogLogistic(-400),
      BesselFunction(1LL << 60, 2.0),  // an order whose recurrence would never end
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_FALSE(IsValidValue(cases[i])) << "case " << i;
}

TEST(SpecialFunctions, ClosedFormsAndExactValues) {
  const double ln_sqrt_pi = 0.5 * std::log(M_PI);
  EXPECT_NEAR(LogGamma(0.5), ln_sqrt_pi, 2e-10);
  EXPECT_NEAR(LogGamma(-0.5), std::log(2 * std::sqrt(M_PI)), 2e-10);
  EXPECT_NEAR(GammaFunction(-0.5), -2 * std::sqrt(M_PI), 1e-9);
  EXPECT_EQ(Factorial(5), 120.0);
  EXPECT_EQ(Factorial(12), 479001600.0);
  EXPECT_NEAR(Factorial(0.5), 0.5 * std::sqrt(M_PI), 1e-10);
  EXPECT_EQ(BinomialCoef(5, 2), 10.0);
  EXPECT_EQ(BinomialCoef(52, 5), 2598960.0);
  EXPECT_NEAR(BinomialCoef(-0.5, 2), 0.375, 1e-10);
  // C(−1.5, 1) = −1.5 is negative: its logarithm has no value.
  EXPECT_NEAR(BinomialCoef(-1.5, 1), -1.5, 1e-9);
  EXPECT_NEAR(Digamma(1), -0.5772156649015329, 1e-13);
  EXPECT_NEAR(Trigamma(1), M_PI * M_PI / 6, 1e-14);
}

TEST(SpecialFunctions, IncompleteFunctionsAtTheEndsOfTheirRanges) {
  EXPECT_EQ(IncompleteGamma(2.5, 0), 0.0);
  EXPECT_EQ(IncompleteGamma(2.5, -1), 0.0);
  EXPECT_EQ(IncompleteGammaQ(2.5, 0), 1.0);
  EXPECT_EQ(IncompleteBeta(2, 3, 0), 0.0);
  EXPECT_EQ(IncompleteBeta(2, 3, 1), 1.0);
  EXPECT_EQ(IncompleteBeta(2, 3, 1.5), 1.0);
  // P(1, x) = 1 − e^−x on both sides of the branch point x = a + 1.
  for (const double x : {0.5, 1.9, 2.0, 2.1, 30.0}) EXPECT_NEAR(IncompleteGamma(1, x), -std::expm1(-x), 1e-11);
  // I_x(1, b) = 1 − (1 − x)^b, on both sides of (a + 1)/(a + b + 2).
  for (const double x : {0.1, 0.4, 0.9}) EXPECT_NEAR(IncompleteBeta(1, 3, x), 1 - std::pow(1 - x, 3), 1e-11);
}

TEST(SpecialFunctions, BesselAndLogisticEdges) {
  EXPECT_EQ(BesselFunction(0, 0), 1.0);
  EXPECT_EQ(BesselFunction(2, 0), 0.0);
  EXPECT_EQ(BesselFunction(1, -4), -BesselFunction(1, 4));
  EXPECT_EQ(BesselFunction(3, -2), -BesselFunction(3, 2));
  EXPECT_EQ(BesselFunction(-3, 2), BesselFunction(3, 2));
  EXPECT_EQ(Logistic(401, 1), 1.0);
  EXPECT_EQ(Logistic(-401, 1), 0.0);
  EXPECT_EQ(Logistic(0, 1), 0.5);
  EXPECT_EQ(LogLogistic(400), 0.0);
  // Far in the lower range ln(1 − 1/(e^x + 1)) is x to all digits.
  EXPECT_NEAR(LogLogistic(-300), -300.0, 1e-12);
}

}  // namespace
}  // namespace quob::numerics

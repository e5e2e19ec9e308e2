// The test frame, the Wald test of a subset of coefficients and the statistic printer.
#include "instructions/regression/hypotheses/test_frame.h"

#include <cmath>

#include "estimation/least_squares/regressor_list.h"
#include "interpreter/instructions/equation_handler_support.h"
#include "interpreter/blocks/supplementary_cards.h"
#include "language/predefined_types.h"
#include "language/range_expansion.h"
#include "language/reserved_variables.h"
#include "language/type_table.h"
#include "numerics/cholesky.h"
#include "numerics/distributions.h"
#include "numerics/packed_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"

namespace quob::regression {
namespace {

// Tests coefficients of the last regression against hypothesised values and publishes the
// statistic. A caller first checks the regression with TestedRegression, then fills the shared
// frame with coefficient indices, coefficients and a packed covariance. WaldSubsetTest cuts out
// the tested block, inverts it, stores its rank in the frame and passes the quadratic form to
// PrintTestStatistic. The frame is one static object, so what one step leaves there is what the
// next step reads.
constexpr int kNoLastRegression = 1401;
constexpr int kTestsNotAllowed = 1422;
constexpr int kNotARegressor = 1404;
constexpr int kBadCoefficientNumber = 1411;
constexpr int kRankBelowCount = 1213;
constexpr int kNoResidualVariance = 1407;
constexpr std::int64_t kElementOrArray = 8;
enum CommonOption : int { kPri = 0, kTit = 1, kSca = 2, kFor = 3 };
constexpr std::int64_t kChoiceChi = 2;

}  // namespace

TestFrame& GetTestFrame() {
  static TestFrame frame;
  return frame;
}

// FOR, when written, decides the form by itself. Otherwise F needs both SCA and a last regression
// with covariance_mode 1, and in the remaining cases the form is chi-squared. Existence is tested
// before the record is read, so the settings can be read with no regression present.
TestSettings ReadTestSettings() {
  TestSettings s;
  s.print = interp::OptionOn(kPri);
  s.print_written = interp::OptionWritten(kPri);
  s.title = interp::OptionString(kTit);
  if (interp::OptionWritten(kFor)) {
    s.f_form = interp::OptionCount(kFor) != kChoiceChi;
  } else {
    s.f_form = interp::OptionOn(kSca) && estimation::LastRegressionExists() &&
               estimation::LastRegressionRecord().covariance_mode == 1;
  }
  return s;
}

const estimation::RegressionResults& TestedRegression(std::int32_t capability, const char* instruction) {
  if (!estimation::LastRegressionExists()) runtime::ReportError(kNoLastRegression);
  const estimation::RegressionResults& r = estimation::LastRegressionRecord();
  // A regression that exists but lacks the requested capability bit gets the same error as no
  // regression. This check comes before the one on kTestAllowed, so 1401 takes precedence over
  // 1422.
  if ((r.state & capability) == 0) runtime::ReportError(kNoLastRegression);
  if ((r.state & kTestAllowed) == 0) runtime::ReportError(kTestsNotAllowed, instruction);
  return r;
}

void ReadTestRegressors(std::int64_t items) {
  TestFrame& f = GetTestFrame();
  const estimation::RegressionResults& r = estimation::LastRegressionRecord();
  f.labels = interp::ReadRegressorCard(items);
  f.index.clear();
  for (const estimation::Pair& p : f.labels) {
    std::int64_t at = -1;
    // A regressor matches when both series and lag agree, and the search ends at the first match.
    // With regressors CONSTANT X Z, a card naming Z gives index 2. The same name given twice is
    // kept twice, and the rank found later shows the dependence.
    for (std::int64_t j = 0; j < r.regressor_count && at < 0; ++j)
      if (r.Pairs()[j].series == p.series && r.Pairs()[j].lag == p.lag) at = j;
    // The push below relies on ReportError not returning, since at is still -1 here.
    if (at < 0) {
      char label[estimation::kLabelSize];
      estimation::RegressorLabel(p, label);
      runtime::ReportError(kNotARegressor, label);
    }
    f.index.push_back(at);
  }
  f.count = static_cast<std::int64_t>(f.index.size());
}

void SelectAllCoefficients(std::int64_t k) {
  TestFrame& f = GetTestFrame();
  f.index.resize(static_cast<std::size_t>(k));
  for (std::int64_t i = 0; i < k; ++i) f.index[static_cast<std::size_t>(i)] = i;
  f.count = k;
  // Labels from an earlier card are dropped, because they would no longer correspond to the
  // indices.
  f.labels.clear();
}

// Converts in place, so a list must pass through once: with k = 3, the numbers 1 3 become 0 2, and
// a second pass would reject the 0.
void CheckCoefficientNumbers(std::vector<std::int64_t>& numbers, std::int64_t k) {
  for (std::int64_t& n : numbers) {
    if (n < 1 || n > k) runtime::ReportError(kBadCoefficientNumber, static_cast<long>(n), static_cast<long>(k));
    --n;
  }
}

std::vector<std::int64_t> ReadCoefficientNumbers(std::int64_t items) {
  const std::int64_t type =
      language::GetTypeTable().Intern(language::kCatDescriptor, kElementOrArray, language::kTypeInteger);
  // The words are read as INTEGER elements or arrays and are still 1-based after the ranges are
  // expanded. The caller has to run CheckCoefficientNumbers before using them as indices.
  const interp::CardValues card = interp::ReadSupplementaryCard(type, items, true);
  return language::ExpandToRanges(language::kTypeInteger, card.words.data(), card.count, true);
}

void WaldSubsetTest(const double* h, const TestSettings& settings) {
  TestFrame& f = GetTestFrame();
  const estimation::RegressionResults& r = estimation::LastRegressionRecord();
  const std::int64_t q = f.count;
  std::vector<double> v(static_cast<std::size_t>(q)), s(static_cast<std::size_t>(q * (q + 1) / 2)),
      reference(s.size(), 0.0);
  // Copies the tested coefficients and the matching lower triangle of the covariance. The indices
  // need not ascend: with index {2, 0}, the element for i = 1, j = 0 is asked for as (0, 2), above
  // the diagonal, hence SymmetricAt rather than a direct packed index.
  for (std::int64_t i = 0; i < q; ++i) {
    const std::int64_t c = f.index[static_cast<std::size_t>(i)];
    v[static_cast<std::size_t>(i)] = f.coefficients[static_cast<std::size_t>(c)];
    for (std::int64_t j = 0; j <= i; ++j)
      s[static_cast<std::size_t>(numerics::PackedIndex(i, j))] =
          numerics::SymmetricAt(f.covariance.data(), c, f.index[static_cast<std::size_t>(j)]);
  }
  if (settings.print) {
    if (settings.title != nullptr) runtime::FormatOutput("\n%s\n", settings.title);
    // The list is headed as coefficients that are zero, so it is printed when no values were
    // passed and the regressors have (series, lag) names.
    if (h == nullptr && (r.state & kTestPairs) != 0) {
      std::vector<estimation::Pair> tested;
      for (std::int64_t c : f.index) tested.push_back(r.Pairs()[c]);
      runtime::FormatOutput("\nNull Hypothesis : The Following Coefficients Are Zero");
      estimation::PrintLagList(tested.data(), q);
    }
  }
  for (std::int64_t i = 0; i < q; ++i) {
    const double hi = h != nullptr ? h[i] : 0.0;
    double& vi = v[static_cast<std::size_t>(i)];
    // v becomes b - h before the reference is computed. With b = 3 and h = 1, v is 2 and the
    // reference is (4 + 1) * 10000 = 50000.
    vi -= hi;
    // The pivot references: a pivot counts only against the size of what is tested.
    reference[static_cast<std::size_t>(numerics::PackedIndex(i, i))] = (vi * vi + hi * hi) * 10000.0;
  }
  // The factor step turns s into its inverse in place, so it must run before the quadratic form.
  // The rank goes into the frame because PrintTestStatistic reads it from there.
  f.rank = q > 0 ? numerics::CholeskyFactor(s.data(), q, numerics::kCholeskyInverse, nullptr, reference.data()) : 0;
  const double w = q > 0 ? numerics::QuadraticForm(s.data(), v.data(), q) : 0.0;
  // The sign of the first difference matters for a single coefficient, where the statistic is also
  // printed as t.
  const double sign = q > 0 && v[0] < 0.0 ? -1.0 : 1.0;
  PrintTestStatistic(nullptr, w, sign, settings);
}

void PrintTestStatistic(const char* title, double w, double sign, const TestSettings& settings) {
  TestFrame& f = GetTestFrame();
  estimation::RegressionResults& r = estimation::MutableLastRegressionRecord();
  if (settings.print && title != nullptr) runtime::FormatOutput("\n%s\n", title);
  const std::int64_t d = f.rank, q = f.count;
  // Dependent hypotheses lower the rank, and the test goes on with d degrees instead of q. At rank
  // zero there is nothing to divide by, so the function returns and the reserved variables keep
  // their earlier values.
  if (d != q) runtime::ReportWarning(kRankBelowCount, static_cast<long>(d), static_cast<long>(q));
  if (d == 0) return;
  const auto ndf = static_cast<long>(r.DegreesOfFreedom());
  double statistic = 0.0, signif = 0.0;
  if (settings.f_form) {
    if (r.seesq == 0.0) {
      runtime::ReportWarning(kNoResidualVariance);
      return;
    }
    // In this form the residual variance is not yet part of w, so it is divided out here. With w =
    // 12, d = 2 and seesq = 1.5 the statistic is 4.
    statistic = w / (static_cast<double>(d) * r.seesq);
    signif = numerics::FTestSignif(statistic, static_cast<double>(d), static_cast<double>(ndf));
    if (settings.print) {
      // The t form depends on q, not on d: two collinear hypotheses have d = 1 but are printed as
      // F. For one coefficient t is the signed root, so F = 4 with sign -1 prints t = -2.
      if (q == 1)
        runtime::FormatOutput("t(%ld)=%11.6lg or F(1,%ld)=%11.6lg with Significance Level %9.8lf\n", ndf,
                              sign * std::sqrt(statistic), ndf, statistic, signif);
      else
        runtime::FormatOutput("F(%ld,%ld)=%13.5lg with Significance Level %9.8lf\n", static_cast<long>(d), ndf,
                              statistic, signif);
      runtime::FormatOutput("\n");
    }
  } else {
    statistic = w;
    signif = numerics::ChiSquareSignif(w, static_cast<double>(d));
    if (settings.print) {
      // With more than one degree w / d is shown as well, as an F with unlimited denominator
      // degrees: w = 6 and d = 2 give 3.
      if (d == 1)
        runtime::FormatOutput("Chi-Squared(%ld)=%14.6lg with Significance Level %9.8lf\n", static_cast<long>(d), w,
                              signif);
      else
        runtime::FormatOutput("Chi-Squared(%ld)=%14.6lg or F(%ld,*)=%13.5lg with Significance Level %9.8lf\n",
                              static_cast<long>(d), w, static_cast<long>(d), w / static_cast<double>(d), signif);
      runtime::FormatOutput("\n");
    }
  }
  language::SetReservedScalar("%CDSTAT", statistic);
  language::SetReservedScalar("%SIGNIF", signif);
  // The published degrees are the rank, not the number of hypotheses written.
  language::SetReservedScalar("%NDFTEST", static_cast<std::int64_t>(d));
}

}  // namespace quob::regression

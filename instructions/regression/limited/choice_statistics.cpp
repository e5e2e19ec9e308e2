// The discrete-choice fit lines and their reserved variables.
#include "instructions/regression/limited/choice_statistics.h"

#include <cmath>
#include <cstdio>

#include "estimation/least_squares/row_block_reader.h"
#include "language/reserved_variables.h"
#include "numerics/special_functions.h"
#include "runtime/missing_value.h"

namespace quob::regression {
namespace {

// Turns the log likelihood of a fitted model into report lines and reserved variables. Both public
// functions compare the fit with a base model, take twice the difference in log likelihood as the
// LR statistic and get its significance from this helper. The discrete-choice version builds its
// base from outcome counts, while the Poisson version reads the sample again to gather its sums
// and also completes the stored log likelihood.
double ChiSquareUpper(double lr, double df) {
  // A negative statistic or no degrees, as in a model with just a constant, gives a missing value
  // instead of a probability.
  if (!runtime::IsValidValue(lr) || !runtime::IsValidValue(df) || lr < 0 || df <= 0) return runtime::MissingValue();
  // The upper chi-squared tail is Q(df/2, lr/2): lr = 3.84 with df = 1 gives about 0.05.
  return numerics::IncompleteGammaQ(df / 2, lr / 2);
}

}  // namespace

void ChoiceStatistics(estimation::REGOUT& report, estimation::RegressionResults& r, const OutcomeValueTable& table,
                      std::int64_t categories, bool no_constant) {
  const double L = r.log_likelihood, N = static_cast<double>(r.Observations()), Nw = r.sum_weights;
  report.AddStatistic("Log Likelihood", L, estimation::kPictureLogLikelihood);
  // The geometric mean likelihood per unit of weight: L = -50 with Nw = 100 gives about 0.607.
  report.AddStatistic("Average Likelihood", std::exp(L / Nw), estimation::kPictureSignificance);
  // Without categories there is no base model, so the report ends here and the reserved variables
  // are not set.
  if (categories < 1) return;
  double L0 = 0;
  // The base gives each outcome its sample share. Counts of 60 and 40 give 60 log 0.6 + 40 log
  // 0.4, about -67.3. Empty outcomes are skipped because log 0 is not finite.
  for (const OutcomeValue& row : table)
    if (row.count > 0) L0 += row.count * std::log(row.count / Nw);
  // With N = 100, L0 = -69.31 and L = -50 this is 1 - 1.386^(-1.386), about 0.364. A log
  // likelihood of zero is a perfect fit and would divide by zero, so it is set to 1.
  const double rsquared = L != 0 ? 1.0 - std::pow(L0 / L, 2.0 * L0 / N) : 1.0;
  const double lr = 2 * (L - L0);
  // The constant belongs to the base model too, so it is not counted among the tested
  // coefficients.
  const std::int64_t df = no_constant ? r.regressor_count : r.regressor_count - 1;
  const double signif = ChiSquareUpper(lr, static_cast<double>(df));
  report.AddStatistic("Pseudo-R^2", rsquared, estimation::kPictureRSquared);
  report.AddStatistic("Log Likelihood(Base)", L0, estimation::kPictureLogLikelihood);
  char label[64];
  std::snprintf(label, sizeof label, "LR Test of Coefficients(%ld)", static_cast<long>(df));
  report.AddStatistic(label, lr, estimation::kPictureTest);
  report.AddStatistic("Significance Level of LR", signif, estimation::kPictureSignificance);
  language::SetReservedScalar("%RSQUARED", rsquared);
  language::SetReservedScalar("%CDSTAT", lr);
  language::SetReservedScalar("%SIGNIF", signif);
  language::SetReservedScalar("%NDFTEST", df);
}

void PoissonStatistics(estimation::REGOUT& report, estimation::RegressionResults& r, LimitedDepModel& m) {
  const estimation::ESample& s = m.Sample();
  double ssr = 0, x2 = 0, s1 = 0, s2 = 0, G = 0;
  double* x = m.row.data();
  estimation::RowBlockReader reader(m.rows.source, s.start, s.end);
  for (std::int64_t t = 0; reader.Next(t, x);) {
    // The reader's row number is mapped to the position used by the dependent variable and the
    // weights.
    const std::int64_t d = s.Mapped(t);
    double z = 0;
    for (std::int64_t i = 0; i < m.k; ++i) z += x[i] * r.coefficients[i];
    const double mu = std::exp(z), y = m.dependent[static_cast<std::size_t>(d)];
    const double w = m.weights.empty() ? 1.0 : m.weights[static_cast<std::size_t>(d)];
    ssr += w * (y - mu) * (y - mu);
    x2 += w * (y - mu) * (y - mu) / mu;
    s1 += w * y;
    s2 += w * y * y;
    // Sums log y!, since LogGamma(y + 1) equals it.
    G += w * numerics::LogGamma(y + 1);
  }
  const double Nw = r.sum_weights;
  const std::int64_t k = m.k;
  const double L = r.log_likelihood - G;
  // The factorial term is taken off here and the result written back to the record, so a second
  // call on the same fit would subtract it twice.
  r.function_value = r.log_likelihood = L;
  const double rsquared = 1.0 - ssr / (s2 - s1 * s1 / Nw);
  const double variance = x2 / (Nw - static_cast<double>(k - 1));
  // A model with just a constant predicts the weighted mean s1 / Nw for each row, which gives this
  // closed form. G is in both L and L0 and cancels in lr.
  const double L0 = s1 * std::log(s1 / Nw) - s1 - G;
  const double lr = 2 * (L - L0);
  const double signif = ChiSquareUpper(lr, static_cast<double>(k - 1));
  report.AddStatistic("R^2", rsquared, estimation::kPictureRSquared);
  report.AddStatistic("Standardized Variance", variance, estimation::kPictureSignificance);
  report.AddStatistic("Log Likelihood", L, estimation::kPictureLogLikelihood);
  // With one regressor there is nothing to test and the LR lines are left out. The variables below
  // are still set, with %NDFTEST at 0 and %SIGNIF missing.
  if (k != 1) {
    report.AddStatistic("Log Likelihood(Base)", L0, estimation::kPictureLogLikelihood);
    char label[64];
    std::snprintf(label, sizeof label, "LR Test (%ld)", static_cast<long>(k - 1));
    report.AddStatistic(label, lr, estimation::kPictureTest);
    report.AddStatistic("Significance Level of LR", signif, estimation::kPictureSignificance);
  }
  language::SetReservedScalar("%RSQUARED", rsquared);
  language::SetReservedScalar("%SEESQ", variance);
  language::SetReservedScalar("%CDSTAT", lr);
  language::SetReservedScalar("%SIGNIF", signif);
  language::SetReservedScalar("%NDFTEST", k - 1);
}

}  // namespace quob::regression

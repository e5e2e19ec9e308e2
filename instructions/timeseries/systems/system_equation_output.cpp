// The per-equation output of system estimation and the system-wide coefficient results.
#include "instructions/timeseries/systems/system_equation_output.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "estimation/least_squares/cross_products.h"
#include "estimation/least_squares/regressor_list.h"
#include "interpreter/reader/system_definition.h"
#include "language/equation.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/spreadreport.h"
#include "numerics/cholesky.h"
#include "numerics/distributions.h"
#include "numerics/packed_kernels.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

using estimation::RegressionResults;

// The observation count is not in this mask because InstrEST prints it once for the whole system,
// ahead of the equations.
constexpr int kEquationStatistics = estimation::kStatDependent | estimation::kStatResidualSums |
                                    estimation::kStatFit | estimation::kStatDurbinWatson;
// InstrEST sets this mode when the variances are not fitted. The covariance it hands over is then
// already multiplied by the equation's variance, so the tests below do not divide by sigma2 again.
constexpr int kVarianceGiven = 2;

// Series `number`, with the numbered series up to it created when the table is shorter.
language::SERIES* NumberedSeries(std::int64_t number) {
  // With 6 series counted, the highest number is 5; asking for number 8 creates 3 more, so that 8
  // exists when it is looked up.
  const std::int64_t have = language::RealSeriesCount() - 1;  // number 0 is the constant
  if (number > have) language::CreateNumberedSeries(number - have, language::kTypeReal);
  return language::GetSeriesByNumber(number);
}

// The series that receives equation i's residuals, or none.
language::SERIES* ResidualTarget(const SystemEquationInput& in) {
  // A starting series number takes precedence over the RESIDS elements. Equations use consecutive
  // numbers: a start of 10 sends equation 2 (counted from 0) to series 12.
  if (in.first_residual_series > 0) {
    return NumberedSeries(in.first_residual_series + in.index);
  }
  if (in.resids != nullptr && in.index < static_cast<std::int64_t>(in.resids->size()))
    return (*in.resids)[static_cast<std::size_t>(in.index)];
  return nullptr;
}

// Gives each equation one series, with coefficient j at entry j + 1. Nothing is written without a
// starting number or without coefficients.
void StoreCoefficientSeries(const SystemEquationInput& in) {
  if (in.first_coefficient_series <= 0 || in.ncoef <= 0) return;
  language::SERIES* target = NumberedSeries(in.first_coefficient_series + in.index);
  if (target == nullptr) return;
  auto* data = static_cast<double*>(language::SERIES::BeginWrite(target, {1, in.ncoef}));
  // Data is addressed relative to the first stored entry: if storage begins at entry 1,
  // coefficient 0 goes to data[0].
  for (std::int64_t j = 0; j < in.ncoef; ++j) data[1 + j - target->StorageFirst()] = in.coefficients[j];
}

}  // namespace

// Updates r in place as well as reporting: regressor count, degrees of freedom and seesq describe
// this equation on return, and InstrEST reads the degrees of freedom straight after the call.
std::vector<double> ShowSystemEquation(const interp::SystemDefinition& s, estimation::REGOUT& report,
                                       RegressionResults& r, const SystemEquationInput& in) {
  language::EQUATION* eq = in.equation;
  const estimation::ESample& e = r.sample;
  // These two describe the system through its first equation, so later equations must not
  // overwrite them here.
  if (in.index == 0) {
    language::SetReservedArray("%XX", in.ncoef, in.ncoef, in.covariance);
    language::SetReservedScalar("%NREG", in.ncoef);
  }
  r.regressor_count = in.ncoef;
  RegressionResults::CountObservations(r);
  // With fitted variances, 100 observations and rank 9 leave 91 degrees of freedom; with given
  // variances all 100 stay.
  r.DegreesOfFreedom() = r.variance_mode == kVarianceGiven ? r.Observations() : r.Observations() - in.rank;
  // A rank above the observation count is held at zero, which makes sigma2 zero below instead of
  // negative.
  if (r.DegreesOfFreedom() < 0) r.DegreesOfFreedom() = 0;

  // Residuals over the sample, and their sums.
  const auto size = static_cast<std::size_t>(std::max<std::int64_t>(e.end + 1, 1));
  // Both vectors are indexed by entry number, so element t belongs to entry t. Entries outside the
  // sample keep the missing value, and the size is at least 1.
  std::vector<double> y(size, runtime::MissingValue()), u(size, runtime::MissingValue());
  for (std::int64_t t = std::max<std::int64_t>(e.start, 0); t <= e.end; ++t)
    y[static_cast<std::size_t>(t)] = in.dependent_values != nullptr ? in.dependent_values[t]
                                                                    : estimation::PairValue({eq->dependent, 0}, t);
  std::vector<double> row(static_cast<std::size_t>(in.ncoef + 1));
  estimation::ComputeResiduals(u.data(), y.data(), *in.rows, in.coefficients, in.ncoef, row.data(), e);
  const double rss = estimation::SampleWeightedSums(u.data(), e);
  const double sigma2 = r.DegreesOfFreedom() > 0 ? rss / static_cast<double>(r.DegreesOfFreedom()) : 0.0;
  r.seesq = sigma2;
  eq->SetResiduals(u.data(), {e.start, e.end});
  eq->variance = sigma2;
  // ComputeVarLagSums and StoreSystemCoefficients later read the estimates from the equation, so
  // this copy must happen before either runs.
  std::copy(in.coefficients, in.coefficients + in.ncoef, eq->Coefficients());
  if (language::SERIES* target = ResidualTarget(in))
    language::StoreResiduals(u.data(), target, {e.start, e.end}, eq->dependent->Name());

  if (in.print) {
    report.AddText(nullptr);
    // A copy takes the dependent variable for printing, so r itself does not keep this equation's
    // dependent.
    RegressionResults q = r;
    q.dependent = eq->dependent;
    report.Statistics(q, u.data(), y.data(), kEquationStatistics);
    estimation::REGTABLEOUTPUT table;
    table.coefficients = in.coefficients;
    table.covariance = in.covariance;
    // The covariance and the variance estimate are passed separately, because in.covariance does
    // not contain sigma2.
    table.scale = sigma2;
    table.labels = in.labels;
    table.dependent = eq->dependent;
    table.count = in.ncoef;
    table.degrees_of_freedom = r.DegreesOfFreedom();
    table.mode = 1;
    std::vector<double> errors(static_cast<std::size_t>(std::max<std::int64_t>(in.ncoef, 1)));
    table.standard_errors = errors.data();
    report.CoefficientTable(table);
  }
  StoreCoefficientSeries(in);
  // The tests work on blocks of numLags coefficients; with zero lags there is no block to test.
  if (in.tests && s.numLags != 0)
    ShowLagExclusionTests(s, report, r, in.covariance, in.coefficients, eq->dependent, sigma2);
  return u;
}

// Tests that all q lags of one variable are zero, using the quadratic form of their coefficients
// in the inverse of their covariance block. This requires the coefficients to be ordered variable
// by variable, q lags each, starting at position 0.
void ShowLagExclusionTests(const interp::SystemDefinition& s, estimation::REGOUT& report, const RegressionResults& r,
                           const double* covariance, const double* coefficients, language::SERIES* dependent,
                           double sigma2) {
  const std::int64_t q = s.numLags;
  char text[96];
  std::snprintf(text, sizeof text, "F-Tests, Dependent Variable %s", dependent->Name());
  report.AddText(nullptr);
  report.AddText(text);
  const bool given = r.variance_mode == kVarianceGiven;
  if (given) report.AddText(" Note: Statistics are Chi-Squared, Not F");
  // The F form divides by sigma2, so a perfect fit cannot be tested. The chi-square form does not
  // use sigma2 and goes on.
  if (!given && sigma2 == 0.0) {
    report.AddText("Variance is Zero. Tests Can't be Done");
    return;
  }
  language::SPREADREPORT& grid = report.Grid();
  const std::uint32_t right = language::kFlagRight;
  auto put_row = [&](const char* a, const char* b, const char* c) {
    const std::int64_t row = grid.CurrentRow();
    grid.PutText(row, 0, language::kFlagLeft, a);
    grid.PutText(row, 1, right, b);
    grid.PutText(row, 2, right, c);
    grid.SetCurrentRow(row + 1);
  };
  put_row("Variable", "F-Statistic", "Signif");
  // The block is a packed lower triangle: q = 4 needs 10 elements.
  std::vector<double> block(static_cast<std::size_t>(q * (q + 1) / 2)), vb(static_cast<std::size_t>(q));
  // Coefficients after these blocks, such as deterministic terms, are not tested.
  for (std::int64_t k = 0; k < s.numEquations && k < s.numVariables; ++k) {
    const double* b = coefficients + k * q;
    // Copies the diagonal block of variable k. With q = 4 and k = 1, block element (2, 1) comes
    // from covariance element (6, 5).
    for (std::int64_t i = 0; i < q; ++i)
      for (std::int64_t j = 0; j <= i; ++j)
        block[static_cast<std::size_t>(numerics::PackedIndex(i, j))] = numerics::SymmetricAt(covariance, k * q + i, k * q + j);
    // The inversion overwrites the block, which is refilled on the next pass. The product with b
    // and the sum that follows then give d = b'V⁻¹b.
    numerics::CholeskyFactor(block.data(), q, numerics::kCholeskyInverse);
    numerics::MultiplySymVector(block.data(), b, vb.data(), q);
    double d = 0.0;
    for (std::int64_t i = 0; i < q; ++i) d += b[i] * vb[static_cast<std::size_t>(i)];
    double statistic = 0.0, signif = 0.0;
    if (given) {
      statistic = d;
      signif = numerics::ChiSquareSignif(d, static_cast<double>(q));
    } else {
      // Dividing by q averages over the restrictions, and sigma2 supplies the scale the covariance
      // lacks: d = 24, q = 4 and sigma2 = 2 give F = 3.
      statistic = d / (static_cast<double>(q) * sigma2);
      signif = numerics::FTestSignif(statistic, static_cast<double>(q), static_cast<double>(r.DegreesOfFreedom()));
    }
    const std::int64_t row = grid.CurrentRow();
    grid.PutText(row, 0, language::kFlagLeft, s.variables[static_cast<std::size_t>(k)]->Name());
    grid.PutReal(row, 1, right, statistic);
    grid.SetCellPicture(row, 1, "%12.4lg");
    grid.PutReal(row, 2, right, signif);
    grid.SetCellPicture(row, 2, "%10.7lf");
    grid.SetCurrentRow(row + 1);
  }
}

void ComputeVarLagSums(const interp::SystemDefinition& s) {
  // In error-correction form the stored coefficients do not line up with the equation's terms, so
  // matching b[j] to terms[j] would be wrong.
  if (s.ectFlag != 0) return;
  const std::int64_t n = s.numEquations;
  std::vector<double> a(static_cast<std::size_t>(n * n), 0.0);
  // The matrix is stored by columns, with element (i, k) at i + k * n. It starts as the identity,
  // and every coefficient on equation k's dependent variable is subtracted from row i. Own lags of
  // 0.5 and 0.2 leave 1 - 0.7 = 0.3 on the diagonal.
  for (std::int64_t i = 0; i < n; ++i) a[static_cast<std::size_t>(i + i * n)] = 1.0;
  for (std::int64_t i = 0; i < n; ++i) {
    const language::EQUATION* e = s.equations[static_cast<std::size_t>(i)];
    const double* b = e->Coefficients();
    for (std::int64_t j = 0; j < e->size; ++j)
      for (std::int64_t k = 0; k < n; ++k)
        if (e->terms[j].series != nullptr && e->terms[j].series == s.equations[static_cast<std::size_t>(k)]->dependent)
          a[static_cast<std::size_t>(i + k * n)] -= b[j];
  }
  language::SetReservedArray("%VARLAGSUMS", n, n, a.data());
}

void StoreSystemCoefficients(const interp::SystemDefinition& s, language::MATRIX* target) {
  if (target == nullptr) return;
  // The longest equation sets the row count and shorter columns end in zeros: equations with 3 and
  // 5 coefficients give a 5 by 2 matrix whose first column ends in two zeros.
  std::int64_t largest = 0;
  for (const language::EQUATION* e : s.equations) largest = std::max(largest, e->CoefficientCount());
  auto* data = static_cast<double*>(language::MATRIX::Dimension(target, largest, s.numEquations));
  std::fill(data, data + largest * s.numEquations, 0.0);
  for (std::int64_t i = 0; i < s.numEquations; ++i) {
    const language::EQUATION* e = s.equations[static_cast<std::size_t>(i)];
    std::copy(e->Coefficients(), e->Coefficients() + e->CoefficientCount(), data + i * largest);
  }
}

}  // namespace quob::timeseries

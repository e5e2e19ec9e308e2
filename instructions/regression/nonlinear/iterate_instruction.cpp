// ITERATE: the coefficients of an equation by least squares. Without moving-average terms
// the closed form; with them (terms on %MVGAVGE, whose values are the equation's own lagged
// residuals) Gauss-Newton with residuals and derivatives computed recursively from zero
// presample values.
#include "instructions/regression/nonlinear/iterate_instruction.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "estimation/least_squares/cross_products.h"
#include "estimation/least_squares/estimation_report.h"
#include "estimation/instruction_options.h"
#include "estimation/optimise/optimization_report.h"
#include "estimation/optimise/optimizer.h"
#include "estimation/least_squares/regression_results.h"
#include "estimation/least_squares/regressor_list.h"
#include "estimation/least_squares/row_source.h"
#include "instructions/regression/entry_parameter.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/reader/dispatcher.h"
#include "interpreter/reader/instruction_table.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/equation.h"
#include "language/frml.h"
#include "language/matrix.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/type_table.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"
#include "runtime/order_statistics.h"

namespace quob::regression {
namespace {

using estimation::Optimizer;
using estimation::Pair;

// Estimates an equation by least squares, reports the result and stores it back in the equation.
// InstrITE sorts the terms into ordinary regressors and trailing moving-average terms, fixes the
// sample, then runs either one OLSStep or Gauss-Newton. Gauss-Newton calls back into
// IterateResiduals, IterateDerivatives and IterateSumOfSquares, which share one IterateContext and
// one residual buffer. Both branches leave coefficients, covariance, rank and residuals in the
// same results record, so reporting, updating and publishing are common code. The order of the
// terms and the zeros before the sample start are what the recursions rest on.
enum Option : int { kPri, kVcv, kDfc, kIte, kTra, kSta, kCvc, kSub, kDer };

constexpr int kErrNoSeries = 506;
constexpr int kErrMissingParameter = 403;
constexpr int kErrGap = 4363;           // moving-average terms need a range without gaps
constexpr int kErrTermsOrder = 4364;    // the %MVGAVGE terms must be the equation's last terms
// Bound on a residual's size; a recursion that passes it is treated as having exploded.
constexpr double kHuge = 1e100;
constexpr int kIterateStatistics = 0x11F;
constexpr int kPublishIterate = 0x77;

bool Valid(double v) { return runtime::IsValidValue(v); }

using transform::SeriesParameter;

// The null test comes first because a term may have no series to ask for its number.
bool IsMovingAverage(const Pair& p) {
  return p.series != nullptr && p.series->Number() == language::kSeriesMovingAverage;
}

// What the callbacks need, passed through the optimizer as an untyped pointer. The raw pointers
// are borrowed: y points into a vector local to InstrITE and sample into the optimizer record, so
// both must outlive the search.
struct IterateContext {
  std::int64_t n = 0, k = 0;             // coefficients, moving-average terms among them
  std::vector<std::int64_t> ma_lags;      // lag of moving-average term c
  std::vector<estimation::ColumnReader> columns;  // the n - k ordinary regressors
  const double* y = nullptr;              // entry-indexed dependent values
  double* residuals = nullptr;            // entry-indexed over start - 2L .. end, 0 before start
  const estimation::ESample* sample = nullptr;
};

// Regressor value of coefficient j at t (a moving-average column reads the residuals).
double Regressor(const IterateContext& c, std::int64_t j, std::int64_t t, const double* residuals) {
  // Ordinary terms come first. With n = 3, k = 1 and MA lag 4, j = 2 maps to ma_lags[0] and reads
  // residuals[t - 4].
  const std::int64_t ordinary = c.n - c.k;
  if (j < ordinary) return c.columns[static_cast<std::size_t>(j)].At(t);
  return residuals[t - c.ma_lags[static_cast<std::size_t>(j - ordinary)]];
}

bool IterateResiduals(const double* b, double* residuals, const estimation::ESample& s, void* data) {
  const auto& c = *static_cast<IterateContext*>(data);
  // Entries must run forward in time, as the fit at t reads residuals this loop has already
  // stored. At the first entries it reads the zeros before the start.
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    double fit = 0;
    for (std::int64_t j = 0; j < c.n; ++j) fit += b[j] * Regressor(c, j, t, residuals);
    const double u = c.y[t] - fit;
    // Written as a negated comparison so that NaN fails too. Entries from t on then keep whatever
    // an earlier call left there.
    if (!(std::fabs(u) <= kHuge)) return false;
    residuals[t] = u;
  }
  return true;
}

bool IterateDerivatives(const double* b, double* derivative, std::int64_t j, const double* residuals,
                        const estimation::ESample& s, void* data) {
  const auto& c = *static_cast<IterateContext*>(data);
  const std::int64_t ordinary = c.n - c.k;
  // Differentiates u(t) = y(t) - fit(t), where the fit itself contains lagged residuals. With a
  // constant regressor of 1 and one MA term at lag 1 with coefficient 0.5, the derivatives run -1,
  // -0.5, -0.75.
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    double d = -Regressor(c, j, t, residuals);
    // Reads earlier entries of the same column, so the column needs zeros for the largest lag
    // before the start.
    for (std::int64_t m = 0; m < c.k; ++m) d -= b[ordinary + m] * derivative[t - c.ma_lags[static_cast<std::size_t>(m)]];
    derivative[t] = d;
  }
  return true;
}

double IterateSumOfSquares(const double* b, void* data) {
  auto& c = *static_cast<IterateContext*>(data);
  // An exploding recursion becomes a missing objective value. Each call overwrites the shared
  // residual buffer with the residuals of the point being tried.
  if (!IterateResiduals(b, c.residuals, *c.sample, data)) return runtime::MissingValue();
  return estimation::SampleWeightedSums(c.residuals, *c.sample);
}

}  // namespace

void InstrITE() {
  const interp::ParameterBlock& parameters = interp::CurrentParameters();
  if (parameters.Count() < 1 || parameters.Record(1).Object() == nullptr)
    runtime::ReportError(kErrMissingParameter, "ITERATE", "equation");
  auto* equation = static_cast<language::EQUATION*>(parameters.Record(1).Object());
  equation->Validate(false);
  language::SERIES* dependent = equation->dependent;
  if (dependent == nullptr) runtime::ReportError(kErrNoSeries);
  const std::int64_t n = equation->size;
  std::vector<Pair> terms(equation->terms, equation->terms + n);
  auto context = std::make_unique<IterateContext>();
  IterateContext& c = *context;
  c.n = n;
  for (std::int64_t j = 0; j < n; ++j)
    if (IsMovingAverage(terms[static_cast<std::size_t>(j)])) ++c.k;
  // If k terms are moving averages and one sits elsewhere, some other term must fall within the
  // last k. With x, MA, constant, k is 1 and the last term is the constant, which raises the
  // error.
  for (std::int64_t j = n - c.k; j < n; ++j) {
    if (!IsMovingAverage(terms[static_cast<std::size_t>(j)])) runtime::ReportError(kErrTermsOrder, equation->Label());
    c.ma_lags.push_back(terms[static_cast<std::size_t>(j)].lag);
  }
  const std::vector<Pair> ordinary(terms.begin(), terms.end() - c.k);
  // The empty case is split off because max_element would return the end iterator, which cannot be
  // dereferenced.
  const std::int64_t largest = c.ma_lags.empty() ? 0 : *std::max_element(c.ma_lags.begin(), c.ma_lags.end());

  // The range: a non-zero STARTUP replaces the start while the range is fitted to the data;
  // the exclusions then cover the range the estimation runs over.
  estimation::ESample s;
  const std::int64_t start_parameter = EntryParameter(2);
  const std::int64_t startup = estimation::OptionSet(kSta) ? estimation::OptionInteger(kSta) : 0;
  // With start 10 and STARTUP 5 the range is fitted from 5, then line by line the exclusions below
  // work from 10 again.
  s.start = startup != 0 ? startup : start_parameter;
  s.end = EntryParameter(3);
  s.pending = true;
  language::ESample::FitToSeries(s, dependent, 0);
  estimation::ESample::IncludeSeries(s, ordinary);
  // A start that was not given leaves the one found by fitting to the data.
  if (start_parameter != interp::kRangeNotGiven) s.start = start_parameter;
  language::ESample::ApplySmpl(s, nullptr);
  language::ESample::DropMissing(s, dependent, 0);
  // Missing regressor values are marked after the start is final, and Normalize and Check then see
  // the finished sample.
  estimation::ESample::MarkMissing(s, ordinary);
  language::ESample::Normalize(s);
  language::ESample::Check(s);
  for (const Pair& p : ordinary) c.columns.push_back(estimation::ColumnReader::OfPair(p));
  // Sized to s.end + 1 so that entry numbers index it directly; the slots before s.start hold
  // missing values.
  std::vector<double> y(static_cast<std::size_t>(s.end + 1), runtime::MissingValue());
  for (std::int64_t t = s.start; t <= s.end; ++t) y[static_cast<std::size_t>(t)] = dependent->Value(t);
  c.y = y.data();

  estimation::RegressionResults r;
  estimation::RegressionResults::Init(r);
  // The count is set before Allocate, which receives no other size for the coefficients, and
  // Pairs() is filled after it.
  r.regressor_count = n;
  estimation::RegressionResults::Allocate(r, 0);
  if (n > 0) std::copy(terms.begin(), terms.end(), r.Pairs());
  Optimizer o;
  Optimizer::Init(o, n, false);
  // Owns the residuals of the closed-form branch. It is declared out here because the raw pointer
  // residuals is used until the end of the function.
  std::vector<double> residual_store;
  double* residuals = nullptr;
  const bool moving = c.k > 0;
  if (!moving) {
    estimation::ColumnRows rows;
    estimation::ColumnRows::BuildFromColumns(rows, c.columns, &s);
    // Without moving-average terms the columns cover all n regressors, so the closed form can run
    // on them directly; row is scratch space of n + 1 values.
    std::vector<double> xy(static_cast<std::size_t>(n)), row(static_cast<std::size_t>(n + 1));
    r.Rank() = estimation::OLSStep(r.covariance, xy.data(), nullptr, r.coefficients, rows.source, n, row.data(), s, c.y);
    residual_store.assign(static_cast<std::size_t>(s.end + 1), runtime::MissingValue());
    residuals = residual_store.data();
    estimation::ComputeResiduals(residuals, c.y, rows.source, r.coefficients, n, row.data(), s);
    o.method = static_cast<std::int32_t>(estimation::OptimizerMethod::kEvaluateOnly);
  } else {
    // The recursion needs the residual of each preceding entry, so the number of included entries
    // must equal the length of the range: 5 to 104 needs 100.
    if (language::ESample::Count(s) != s.end - s.start + 1) runtime::ReportError(kErrGap, "ITERATE");
    equation->Validate(true);
    Optimizer::AllocateHillClimbing(o, n, false);
    o.method = 14;
    o.trace = estimation::OptionSwitch(kTra) ? 1 : 0;
    o.settings.iterations = estimation::OptionInteger(kIte);
    o.settings.subiterations = static_cast<std::int32_t>(estimation::OptionInteger(kSub));
    // A missing CVCRIT value leaves the criterion that Init set.
    if (estimation::OptionSet(kCvc) && Valid(estimation::OptionReal(kCvc)))
      o.settings.criterion = estimation::OptionReal(kCvc);
    // The search starts from the coefficients the equation already holds.
    std::copy_n(equation->Coefficients(), n, o.x());
    Optimizer::SetSampleRange(o, n, s, false);
    // Residuals from start - 2L and derivatives from start - L, zero before the start.
    c.residuals = runtime::NewZeroedRange(s.start - 2 * largest, s.end);
    // Points at the optimizer's own sample, so the objective and the Gauss-Newton step cover the
    // same entries.
    c.sample = &o.gn.sample;
    o.gn.residuals = c.residuals;
    for (auto& d : o.gn.derivatives) d = runtime::NewZeroedRange(s.start - largest, s.end);
    // Comes after the loop above, once all derivative columns have their buffers.
    estimation::BindDerivativeRows(o.gn);
    o.gn.residual = &IterateResiduals;
    o.gn.derivative = &IterateDerivatives;
    o.gn.value = &estimation::SumOfSquaresValue;
    o.gn.cross_products = &estimation::LeastSquaresCrossProducts;
    o.gn.extra = nullptr;
    o.line_function = &IterateSumOfSquares;
    // Zero iterations skip the search; the starting coefficients then pass through as the
    // estimates, with their residuals.
    if (o.settings.iterations >= 1) {
      int result = 0;
      Optimizer::RunGaussNewton(result, o, &c);
    }
    std::copy_n(o.x(), n, r.coefficients);
    if (!o.hill.empty()) std::copy_n(o.inverse_hessian(), o.PackedSize(), r.covariance);
    r.Rank() = o.gn.rank;
    // The residuals at the estimates.
    IterateResiduals(o.x(), c.residuals, s, &c);
    residuals = c.residuals;
    if (auto* der = estimation::OptionObject<language::MATRIX>(kDer)) {
      // The output gets one series per coefficient, holding the derivative of the residual, not of
      // the fit.
      const std::vector<void*> elements = language::DimensionForOutput(der, n, 1);
      for (std::int64_t i = 0; i < n && i < static_cast<std::int64_t>(elements.size()); ++i) {
        auto* series = static_cast<language::SERIES*>(elements[static_cast<std::size_t>(i)]);
        language::SERIES::BeginWrite(series, {s.start, s.end});
        for (std::int64_t t = s.start; t <= s.end; ++t)
          *static_cast<double*>(language::SERIES::EntryAddress(series, t)) = o.gn.derivatives[static_cast<std::size_t>(i)][t];
      }
    }
  }

  if (n > 0) estimation::FormatRegressorLabels(r.Pairs(), n, r.labels);
  r.sample = s;
  r.residuals = residuals;
  r.dependent = dependent;
  r.dependent_values = c.y;
  r.state = 79;
  r.covariance_mode = 1;
  r.variance_mode = 0;
  r.least_squares = true;
  r.covariance_switch = 1;
  r.AdjustmentA() = estimation::OptionSet(kDfc) ? estimation::OptionInteger(kDfc) : 0;
  r.AdjustmentB() = 0;
  r.FreeParameters() = n + 1;
  r.log_likelihood = runtime::MissingValue();
  // Called once the residual and dependent pointers are set in the record.
  estimation::RegressionResults::TakeSampleArrays(r, s.end);
  estimation::REGOUT report(estimation::OptionSwitch(kPri));
  report.Header(r, nullptr, "ITERATE Equation", moving ? "Nonlinear Least Squares" : "Linear Least Squares");
  if (moving) report.Convergence(o);
  report.Statistics(r, residuals, c.y, kIterateStatistics);
  // Counts the moving-average terms plus the terms on the dependent variable itself: constant,
  // y{1}, y{2} and one MA term give 3.
  std::int64_t arma = c.k;
  for (const Pair& p : ordinary) arma += p.series == dependent ? 1 : 0;
  report.QStatistic(residuals, s, arma);
  estimation::REGTABLEOUTPUT table = estimation::REGTABLEOUTPUT::Of(r);
  table.dependent = dependent;
  table.count = n;
  table.mode = 1;
  report.CoefficientTable(table);
  report.Output();
  const bool vcv = estimation::OptionSwitch(kVcv);
  if (vcv) estimation::ShowRegressionCovariance(r);

  // The equation takes the estimates, residuals and variance; its formula is rebuilt.
  equation->SetSize(n);
  std::copy_n(r.coefficients, n, equation->Coefficients());
  equation->SetResiduals(residuals, {s.start, s.end});
  equation->variance = r.seesq;
  if (equation->formula != nullptr) {
    equation->formula->BuildLinear(n, equation->terms, r.coefficients, nullptr, nullptr);
    equation->formula->dependent = dependent;
  }
  estimation::PublishRegression(r, vcv, kPublishIterate | 0x10);
  if (moving) {
    estimation::PublishConvergence(o);
  }
  language::StoreResiduals(residuals, SeriesParameter(4), {s.start, s.end}, dependent->Name());
  if (language::SERIES* coefficients = SeriesParameter(5)) coefficients->SetFromArray(r.coefficients, n);
}

void InstallIterateHandler() {
  // Instruction rows are numbered from 1 while the table is indexed from 0, hence k - 1. Finding
  // the row by key keeps this independent of its position.
  const auto table = interp::InstructionTable();
  for (int k = interp::kFirstDispatchedRow; k <= interp::kInstructionCount; ++k)
    if (std::string_view(table[static_cast<std::size_t>(k - 1)].key) == "ITE") interp::RegisterInstructionHandler(k, &InstrITE);
}

}  // namespace quob::regression

// ESTIMATE: the current system (or a MODEL's equations) estimated equation by equation by
// least squares over one common sample, with the residual covariance and log likelihood.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "estimation/least_squares/cross_products.h"
#include "estimation/least_squares/estimation_report.h"
#include "estimation/least_squares/regressor_list.h"
#include "estimation/least_squares/row_source.h"
#include "instructions/regression/entry_values.h"
#include "instructions/regression/option_formula.h"
#include "instructions/timeseries/systems/error_correction.h"
#include "instructions/timeseries/forecast/forecast_services.h"
#include "instructions/timeseries/systems/system_equation_output.h"
#include "instructions/timeseries/systems/system_instructions.h"
#include "instructions/timeseries/systems/var_prior.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/instructions/equation_handler_support.h"
#include "interpreter/reader/system_definition.h"
#include "language/equation.h"
#include "language/matrix.h"
#include "language/model.h"
#include "language/reserved_variables.h"
#include "language/sample.h"
#include "language/series.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "numerics/product_overflow.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

using estimation::Pair;
using estimation::RegressionResults;

constexpr int kNoCompletedSystem = 1104;
constexpr int kCohManyEquations = 1111;
constexpr int kEndBeforeStart = 511;
constexpr int kCrossProductsOverflow = 4471;
// Half the natural logarithm of 2 pi, the constant each observation of each equation contributes
// to the normal log likelihood.
constexpr double kHalfLog2Pi = 0.9189385332046728;
constexpr std::int32_t kKindSystem = 0xA0;
constexpr int kPublishSystem = estimation::kPublishCoefficients | estimation::kPublishCounts |
                               estimation::kPublishSample | estimation::kPublishSaveLast;

// The values are the positions passed to the interp::Option functions, so inserting or moving a
// name shifts the ones after it.
enum EstimateOption : int {
  kPri, kFte, kSmp, kSpr, kWei, kCmo, kDum, kDfc, kCvo, kSig, kRes, kCoe, kCoh, kLag, kOls, kMod, kTit, kShu,
};

// The working copy of the system: the process-wide record, or one built from a MODEL.
interp::SystemDefinition WorkingCopy(language::MODEL* model) {
  // The result is a separate record, so changes to its fields do not reach the process-wide one.
  // The equations are held by pointer, though, and estimates written to them are seen by other
  // holders of those equations.
  return model == nullptr ? interp::GetSystemDefinition() : SystemOfModel(model);
}

// A negative size is treated as no terms.
std::vector<Pair> TermsOf(const language::EQUATION* e) {
  return std::vector<Pair>(e->terms, e->terms + std::max<std::int64_t>(e->size, 0));
}

// The common sample of every equation over [start, end].
void BuildSample(RegressionResults& r, const interp::SystemDefinition& s, std::int64_t start, std::int64_t end,
                 const language::EntryFormula* smpl, const std::vector<language::EQUATION*>& rewritten) {
  estimation::ESample& e = r.sample;
  e.start = start;
  e.end = end;
  e.pending = true;
  // One sample serves all equations: a missing value in one of them drops the entry for the others
  // too. ResidualCovariance depends on this, since it multiplies residuals of different equations
  // at the same entry.
  for (std::int64_t i = 0; i < s.numEquations; ++i) {
    const language::EQUATION* eq = s.equations[static_cast<std::size_t>(i)];
    const std::vector<Pair> pairs = TermsOf(eq);
    language::ESample::FitToSeries(e, eq->dependent, 0);
    estimation::ESample::IncludeSeries(e, pairs);
    // The SMPL formula belongs to the system, not to an equation, so it is applied once, after the
    // first equation's series have been fitted to the range.
    if (i == 0) language::ESample::ApplySmpl(e, smpl);
    language::ESample::DropMissing(e, eq->dependent, 0);
    estimation::ESample::MarkMissing(e, pairs);
  }
  // Each error-correction term is needed at the previous entry.
  for (const language::EQUATION* w : rewritten)
    for (std::int64_t k = 0; k < w->size; ++k) {
      // A term at lag 1 is therefore required at lag 2 as well, which can move the start of the
      // sample one entry later.
      language::ESample::FitToSeries(e, w->terms[k].series, w->terms[k].lag + 1);
      language::ESample::DropMissing(e, w->terms[k].series, w->terms[k].lag + 1);
    }
  language::ESample::Normalize(e);
}

// The residual covariance (divisor the included entries, or the sum of the weights), packed.
std::vector<double> ResidualCovariance(const std::vector<std::vector<double>>& u, const estimation::ESample& e) {
  const auto n = static_cast<std::int64_t>(u.size());
  std::vector<double> sigma(static_cast<std::size_t>(n * (n + 1) / 2), 0.0);
  double total = 0.0;
  for (std::int64_t t = e.start; t <= e.end; ++t) {
    if (!e.Included(t)) continue;
    // The factor and weight are looked up through the mapped entry, while the residuals below are
    // still read at t itself.
    const std::int64_t k = e.Mapped(t);
    const double f = e.Factor(k);
    total += e.Weight(k);
    // Only the lower triangle is accumulated, as packed storage holds each symmetric pair once.
    for (std::int64_t i = 0; i < n; ++i)
      for (std::int64_t j = 0; j <= i; ++j)
        sigma[static_cast<std::size_t>(numerics::PackedIndex(i, j))] +=
            f * u[static_cast<std::size_t>(i)][static_cast<std::size_t>(t)] * u[static_cast<std::size_t>(j)][static_cast<std::size_t>(t)];
  }
  // No correction is made for estimated coefficients. With nothing included the total is zero and
  // the matrix stays all zeros instead of being divided.
  if (total > 0.0)
    for (double& v : sigma) v /= total;
  return sigma;
}

// Dimensions the RESIDS array to one element per equation and collects the elements.
// VectorElementAddress counts from 1, while the returned list counts from 0 like the equations. An
// empty list means the option was not given.
std::vector<language::SERIES*> ResidsTargets(std::int64_t n) {
  language::MATRIX* m = interp::OptionArray(kRes);
  if (m == nullptr) return {};
  language::MATRIX::Dimension(m, n, 1);
  std::vector<language::SERIES*> out;
  for (std::int64_t i = 1; i <= n; ++i)
    out.push_back(static_cast<language::SERIES*>(language::MATRIX::VectorElementAddress(m, i)));
  return out;
}

// The dependent variable's values over the sample, entry-indexed.
std::vector<double> DependentValues(const language::EQUATION* eq, const estimation::ESample& e) {
  // The vector reaches from 0 to the sample's end so that an entry number is directly a subscript;
  // entries before the start stay missing.
  std::vector<double> y(static_cast<std::size_t>(std::max<std::int64_t>(e.end + 1, 1)), runtime::MissingValue());
  for (std::int64_t t = std::max<std::int64_t>(e.start, 0); t <= e.end; ++t)
    y[static_cast<std::size_t>(t)] = estimation::PairValue({eq->dependent, 0}, t);
  return y;
}

// Cross products that overflowed cannot be inverted: the data need rescaling (the message
// gives the size of the dependent variable's values).
void RequireFiniteCrossProducts(const std::vector<double>& xx, const language::EQUATION* eq, const estimation::ESample& e) {
  // One overflowed product is enough to make the matrix unusable, so the check covers every
  // element. The dependent variable's values are gathered only on failure.
  for (const double c : xx)
    if (!std::isfinite(c)) {
      const std::vector<double> y = DependentValues(eq, e);
      runtime::ReportError(kCrossProductsOverflow, "ESTIMATE", numerics::LargestMagnitude(y.data(), static_cast<std::int64_t>(y.size())));
    }
}

// SYSTEM(CMO): the distinct (series, lag) regressors of all equations in first-seen order
// and one packed cross-product matrix of them over the sample.
struct JointCrossProducts {
  std::vector<Pair> union_terms;
  std::vector<double> products;

  // Returns -1 for an absent regressor. BuildJointCrossProducts uses that to detect new terms;
  // Extract requires every pair to be present, because -1 would be no valid position in the
  // matrix.
  std::int64_t IndexOf(const Pair& p) const {
    for (std::size_t k = 0; k < union_terms.size(); ++k)
      if (union_terms[k].series == p.series && union_terms[k].lag == p.lag) return static_cast<std::int64_t>(k);
    return -1;
  }
  // X'X of one equation's regressors, read from the joint matrix.
  void Extract(const std::vector<Pair>& pairs, std::vector<double>& xx) const {
    // Each element is found through the positions of its two regressors in the union. If the union
    // is A, B, C and the equation uses C, A, its element (1, 0) is the joint element (0, 2), which
    // SymmetricAt reads from the stored triangle.
    const auto v = static_cast<std::int64_t>(pairs.size());
    xx.assign(static_cast<std::size_t>(v * (v + 1) / 2), 0.0);
    for (std::int64_t a = 0; a < v; ++a)
      for (std::int64_t c = 0; c <= a; ++c)
        xx[static_cast<std::size_t>(numerics::PackedIndex(a, c))] =
            numerics::SymmetricAt(products.data(), IndexOf(pairs[static_cast<std::size_t>(a)]),
                                  IndexOf(pairs[static_cast<std::size_t>(c)]));
  }
};

JointCrossProducts BuildJointCrossProducts(const interp::SystemDefinition& s, const estimation::ESample& e) {
  JointCrossProducts j;
  // The index lookup before each append keeps a regressor shared by several equations to a single
  // row and column.
  for (const language::EQUATION* eq : s.equations)
    for (const Pair& p : TermsOf(eq))
      if (j.IndexOf(p) < 0) j.union_terms.push_back(p);
  const auto u = static_cast<std::int64_t>(j.union_terms.size());
  j.products.assign(static_cast<std::size_t>(u * (u + 1) / 2), 0.0);
  estimation::ColumnRows rows;
  estimation::ColumnRows::Build(rows, j.union_terms, &e);
  std::vector<double> row(static_cast<std::size_t>(u + 1));
  // One accumulation over the sample supplies all the equations, which then only pick out their
  // elements.
  estimation::AccumulateCrossProducts(j.products.data(), nullptr, rows.source, u, row.data(), e, 0);
  return j;
}

// Zero means that no series was given, matching the meaning of the starting numbers in
// SystemEquationInput.
std::int64_t SeriesNumberParameter(int k) {
  language::SERIES* s = transform::SeriesParameter(k);
  return s != nullptr && s->Number() >= 1 ? s->Number() : 0;
}

}  // namespace

// Builds one sample for all equations, then estimates them in order, with ShowSystemEquation
// reporting each and returning its residuals. System-wide results follow the loop because they
// need the coefficients stored in every equation and the complete set of residuals.
void InstrEST() {
  auto* model = static_cast<language::MODEL*>(interp::OptionPointer(kMod));
  interp::SystemDefinition s = WorkingCopy(model);
  // Only a completed system with at least one equation may go on: the last equation's results are
  // copied to r at the end of the loop.
  if (s.state != 3 || s.numEquations <= 0) runtime::ReportError(kNoCompletedSystem);
  const std::int64_t n = s.numEquations;
  const std::int64_t first_residual = SeriesNumberParameter(3), first_coefficient = SeriesNumberParameter(4);
  const std::vector<language::SERIES*> resids = ResidsTargets(n);
  language::MATRIX* coh = interp::OptionArray(kCoh);
  // COH holds one series per coefficient of a single equation, so with more equations it is
  // dropped with a warning and estimation continues.
  if (coh != nullptr && n > 1) {
    runtime::ReportWarning(kCohManyEquations);
    coh = nullptr;
  }

  const std::int64_t start = transform::EntryParameter(1), end = transform::EntryParameter(2);
  // The order is checked only when both ends were given, since a missing one is settled later by
  // the data.
  if (start != kNotGiven && end != kNotGiven && end < start)
    runtime::ReportError(kEndBeforeStart, static_cast<long>(start), static_cast<long>(end));
  RegressionResults r;
  RegressionResults::Init(r);
  const regression::OptionFormula smpl(kSmp), spread(kSpr), weight(kWei);
  const bool ect = s.ectFlag != 0;
  const std::vector<language::EQUATION*> rewritten = ect ? SubstitutedErrorCorrection(s) : std::vector<language::EQUATION*>{};
  BuildSample(r, s, start, end, smpl.OrNull(), rewritten);
  estimation::ESample& e = r.sample;
  std::vector<double> spread_values = regression::EntryValues(e, spread.OrNull(), 3),
                      weight_values = regression::EntryValues(e, weight.OrNull(), 1);
  language::ESample::Check(e);
  // The sample keeps plain pointers into these two vectors, so they must stay alive and unresized
  // as long as e is used, which is to the end of this function.
  if (!spread_values.empty()) e.spread = spread_values.data();
  if (!weight_values.empty()) e.weight = weight_values.data();

  ErrorCorrectionDesign ecm;
  if (ect) BuildErrorCorrectionDesign(ecm, s, rewritten, e);
  std::int64_t total_coefficients = 0, largest = 0;
  for (const language::EQUATION* eq : s.equations) {
    // In error-correction form every equation has the design's ecm.b coefficients, whatever the
    // number of terms in its levels form.
    const std::int64_t count = ect ? ecm.b : eq->size;
    total_coefficients += count;
    largest = std::max(largest, count);
  }
  // Allocation uses the longest equation so that the arrays in r can take the last one, whichever
  // size it has.
  r.regressor_count = largest;
  RegressionResults::Allocate(r, 0);
  r.AdjustmentA() = interp::OptionWritten(kDfc) ? interp::OptionCount(kDfc) : 0;
  // Mode 1 estimates each equation's variance from its residuals; mode 2 takes the variances from
  // the system definition.
  r.variance_mode = s.variancesFitted != 0 ? 1 : 2;
  r.least_squares = true;
  r.state = kKindSystem;
  r.covariance_switch = 1;
  r.covariance_mode = 1;
  // The distinct elements of the residual covariance count as parameters too: 3 equations of 13
  // coefficients give 39 + 6 = 45.
  r.FreeParameters() = total_coefficients + n * (n + 1) / 2;

  // A prior is used only for a VAR outside error-correction form, and the OLS option switches it
  // off.
  const bool mixed = !ect && s.varForm != 0 && s.priorType != 0 && !interp::OptionOn(kOls);
  const char* method = ect ? "Cointegrated Least Squares" : mixed ? "Mixed Estimation" : "Least Squares";
  const bool print = interp::OptionOn(kPri);
  // FTESTS is on unless switched off; without PRINT it must be asked for.
  const bool tests = s.varForm != 0 && interp::OptionOn(kFte) && (interp::OptionWritten(kFte) || print);
  estimation::REGOUT report(print || tests);
  report.Header(r, interp::OptionString(kTit), "VAR/System", method);
  // The heading describes the system before any equation is estimated, so no regressors are
  // counted yet; ShowSystemEquation sets the count for each equation.
  r.regressor_count = 0;
  RegressionResults::CountObservations(r);
  report.Statistics(r, nullptr, nullptr, estimation::kStatObservations | estimation::kStatNoDegrees);

  // Equation by equation; a VAR's equations share the first one's inverse.
  std::vector<std::vector<double>> residuals;
  std::vector<double> xx, xy, b, betasys;
  std::vector<char> labels;
  std::int64_t rank = 0;
  estimation::ColumnRows rows;
  MixedPrior prior;
  if (mixed) {
    // The prior's dummy observations and the common X'X, from the first equation's rows.
    std::vector<std::vector<double>> ys;
    // The setup receives all dependent variables together, so the prior is prepared once and
    // MixedEquation only solves for one equation at a time.
    for (const language::EQUATION* eq : s.equations) ys.push_back(DependentValues(eq, e));
    estimation::ColumnRows::Build(rows, TermsOf(s.equations[0]), &e);
    prior = MixedPriorSetup(s, rows.source, e, ys, interp::OptionArray(kCmo), interp::OptionArray(kDum));
  }
  // Equations of a VAR already share an inverse, so the joint matrix is meant for systems whose
  // equations may have different regressors.
  const bool joint = s.varForm == 0 && s.jointCrossProducts != 0 && !ect && !mixed;
  const JointCrossProducts joint_products = joint ? BuildJointCrossProducts(s, e) : JointCrossProducts{};
  bool no_degrees_of_freedom = false;  // an equation fits its data exactly: no likelihood
  for (std::int64_t i = 0; i < n; ++i) {
    language::EQUATION* eq = s.equations[static_cast<std::size_t>(i)];
    const std::vector<Pair> pairs = TermsOf(eq);
    const std::int64_t v = ect ? ecm.b : static_cast<std::int64_t>(pairs.size());
    if (!ect) estimation::ColumnRows::Build(rows, pairs, &e);
    const estimation::RowSource& source = ect ? ecm.rows.source : rows.source;
    std::vector<double> row(static_cast<std::size_t>(v + 1));
    // A shared equation reuses xx and rank from the last equation that computed them. With
    // numKfset = 2 and 4 equations, equations 0 and 1 compute their own and 2 and 3 reuse those of
    // 1. In error-correction form only equation 0 computes.
    const bool shared = s.varForm != 0 && i != 0 && (i >= s.numKfset || ect) && !mixed;
    if (!shared && !mixed) {
      if (joint) {
        joint_products.Extract(pairs, xx);
      } else {
        xx.assign(static_cast<std::size_t>(v * (v + 1) / 2), 0.0);
        estimation::AccumulateCrossProducts(xx.data(), nullptr, source, v, row.data(), e, 0);
      }
      // This must come before the factorization, which replaces the cross products in xx by their
      // inverse.
      RequireFiniteCrossProducts(xx, eq, e);
      rank = v > 0 ? numerics::CholeskyFactor(xx.data(), v, numerics::kCholeskyInverse) : 0;
    }
    const std::vector<double> y = ect ? DifferencedValues(eq->dependent, e) : DependentValues(eq, e);
    xy.assign(static_cast<std::size_t>(v), 0.0);
    b.assign(static_cast<std::size_t>(v), 0.0);
    // X'y differs for each equation even when the inverse is shared. Multiplying it by the inverse
    // below gives the least squares coefficients.
    estimation::AccumulateXTv(xy.data(), source, v, row.data(), e, y.data());
    // No cross products are put in xx on this path, so the covariance taken below is what
    // MixedEquation leaves there.
    if (mixed) {
      // Only the deterministic regressors count against the degrees of freedom.
      rank = std::min<std::int64_t>(s.numDeterministic, MixedEquation(prior, s, i, xy.data(), b.data(), xx));
    } else {
      numerics::MultiplySymVector(xx.data(), xy.data(), b.data(), v);
    }
    // Scaling works on a copy because later equations may reuse xx. With variances 2 and 3,
    // scaling xx itself would leave the second equation with a factor of 6.
    std::vector<double> covariance = xx;
    if (s.variancesFitted == 0) {
      // Without a value or series for this equation the scale stays 1 and the covariance is left
      // as it is.
      double scale = 1.0;
      if (s.variancesConstant != 0 && i < static_cast<std::int64_t>(s.varianceValues.size()))
        scale = s.varianceValues[static_cast<std::size_t>(i)];
      else if (s.variancesConstant == 0 && i < static_cast<std::int64_t>(s.varianceSeries.size()))
        scale = estimation::PairValue({s.varianceSeries[static_cast<std::size_t>(i)], 0}, e.end);  // at the range's end
      for (double& c : covariance) c *= scale;
    }
    // Only the first numKfset equations have a target, and only when they computed their own
    // inverse. The elements are copied in packed order, v(v + 1)/2 of them.
    if (i < s.numKfset && i < static_cast<std::int64_t>(s.kfsetArrays.size()) && !shared) {
      auto* data = static_cast<double*>(language::MATRIX::Dimension(s.kfsetArrays[static_cast<std::size_t>(i)], v, v));
      std::copy(covariance.begin(), covariance.end(), data);
    }
    // Each label has a fixed width of kLabelSize. Room for at least one is kept, so an equation
    // without regressors still passes a valid buffer.
    labels.assign(static_cast<std::size_t>(std::max<std::int64_t>(v, 1)) * estimation::kLabelSize + 1, '\0');
    if (ect) labels = ecm.labels;
    else if (v > 0) estimation::FormatRegressorLabels(pairs.data(), v, labels.data());

    SystemEquationInput in;
    in.index = i;
    in.equation = eq;
    in.covariance = covariance.data();
    in.coefficients = b.data();
    in.labels = labels.data();
    in.rows = &source;
    // In error-correction form the regression explains differences, so the residuals must be taken
    // from y and not from the equation's dependent variable in levels.
    in.dependent_values = ect ? y.data() : nullptr;
    in.rank = rank;
    in.ncoef = v;
    in.first_residual_series = first_residual;
    in.first_coefficient_series = first_coefficient;
    in.resids = resids.empty() ? nullptr : &resids;
    in.method = method;
    in.print = print;
    in.tests = tests && !ect;  // no lag-exclusion tests in error-correction form
    // The call must come before the next line, which reads the degrees of freedom it sets in r.
    residuals.push_back(ShowSystemEquation(s, report, r, in));
    // Once set, the flag stays set: one equation without degrees of freedom rules out a likelihood
    // for the system. Given variances do not raise it.
    no_degrees_of_freedom = no_degrees_of_freedom || (s.variancesFitted != 0 && r.DegreesOfFreedom() <= 0);
    if (ect) {
      // The equation keeps its levels form and holds the error-correction coefficients.
      eq->separate_count = true;
      eq->coefficient_count = v;
    }
    // Coefficients are stacked equation by equation, so equation 1 starts right after the last
    // coefficient of equation 0.
    betasys.insert(betasys.end(), b.begin(), b.end());
    // Each coefficient goes to its own series, at the single entry where the sample ends.
    if (coh != nullptr) {
      language::MATRIX::Dimension(coh, v, 1);
      for (std::int64_t j = 0; j < v; ++j) {
        auto* target = static_cast<language::SERIES*>(language::MATRIX::VectorElementAddress(coh, j + 1));
        auto* data = static_cast<double*>(language::SERIES::BeginWrite(target, {e.end, e.end}));
        data[e.end - target->StorageFirst()] = b[static_cast<std::size_t>(j)];
      }
    }
    // What is published from r describes the last equation. Its regressor pairs are left out in
    // error-correction form, because the terms in the equation are not the regressors used.
    if (i == n - 1) {
      r.regressor_count = v;
      std::copy(b.begin(), b.end(), r.coefficients);
      if (!ect) std::copy(pairs.begin(), pairs.end(), r.Pairs());
      std::copy(covariance.begin(), covariance.end(), r.covariance);
      std::memcpy(r.labels, labels.data(), static_cast<std::size_t>(v) * estimation::kLabelSize);
      r.Rank() = rank;
    }
  }
  report.Output();

  // The change must be made in the process-wide record, as s is only a working copy.
  if (s.kalmanState == 1) interp::GetSystemDefinition().kalmanState = 2;
  language::SetReservedScalar("%NVAR", n);
  language::SetReservedScalar("%NREGSYSTEM", total_coefficients);
  // Reads the coefficients ShowSystemEquation stored in the equations, so it has to follow the
  // loop.
  ComputeVarLagSums(s);
  if (ect) PublishErrorCorrectionResults(ecm, betasys);
  StoreSystemCoefficients(s, interp::OptionArray(kCoe));
  RegressionResults::CountObservations(r);
  RegressionResults::TakeSampleArrays(r, e.end);
  estimation::PublishRegression(r, false, kPublishSystem);
  language::SetReservedArray("%BETASYS", static_cast<std::int64_t>(betasys.size()), 1, betasys.data());
  // Written after the regression is published so that the longest equation's count is the value
  // that remains.
  language::SetReservedScalar("%NREG", largest);

  std::vector<double> sigma = ResidualCovariance(residuals, e);
  // The model gets its own copies of the sample arrays, since the spread and weight vectors end
  // with this function. The mask begins at e.start, whereas the others begin at entry 0: for
  // entries 5 to 104 the mask has 100 elements and the others 105.
  if (s.model != nullptr) {
    s.model->first_entry = e.start;
    s.model->last_entry = e.end;
    s.model->SetCovariance(n, sigma.data());
    language::ModelSample& copy = s.model->sample;
    copy = language::ModelSample{};
    const auto entries = static_cast<std::size_t>(e.end + 1);
    if (e.mask != nullptr)
      for (std::int64_t t = e.start; t <= e.end; ++t) copy.mask.push_back(e.Included(t) ? 1 : 0);
    if (e.spread != nullptr) copy.spread.assign(e.spread, e.spread + entries);
    if (e.weight != nullptr) copy.weight.assign(e.weight, e.weight + entries);
    if (e.entry_map != nullptr) copy.map.assign(e.entry_map, e.entry_map + entries);
  }
  if (interp::OptionOn(kSig)) {
    // The buffer starts zeroed and each name is cut to kLabelSize - 1 characters, so every label
    // keeps a terminating zero.
    std::vector<char> names(static_cast<std::size_t>(n) * estimation::kLabelSize + 1, '\0');
    for (std::int64_t i = 0; i < n; ++i)
      std::strncpy(names.data() + static_cast<std::size_t>(i) * estimation::kLabelSize,
                   s.equations[static_cast<std::size_t>(i)]->dependent->Name(), estimation::kLabelSize - 1);
    estimation::ShowCovarianceReport("Covariance\\Correlation Matrix of Residuals", names.data(), sigma.data(), n, true);
  }
  if (language::MATRIX* cvo = interp::OptionArray(kCvo)) {
    auto* data = static_cast<double*>(language::MATRIX::Dimension(cvo, n, n));
    std::copy(sigma.begin(), sigma.end(), data);
  }
  // The factorization overwrites its argument, so it runs on a copy, which is refilled from sigma
  // before SetSigmaLogdet receives it.
  std::vector<double> factored = sigma;
  double log_det = 0.0;
  const std::int64_t full = numerics::CholeskyFactor(factored.data(), n, numerics::kCholeskyFactorOnly, &log_det);
  factored = sigma;
  estimation::SetSigmaLogdet(factored.data(), n);
  // Comes after SetSigmaLogdet so that the missing value is the one that stays.
  if (no_degrees_of_freedom) language::SetReservedScalar("%LOGDET", runtime::MissingValue());
  const double t_obs = static_cast<double>(r.Observations()), dn = static_cast<double>(n);
  // The dn inside the bracket is the quadratic term, which reduces to n per observation because
  // sigma is built from these same residuals. For 100 observations, 2 equations and a log
  // determinant of -3 the result is -183.79 + 50 = -133.79. A rank below n means a singular
  // covariance, and the likelihood is then missing.
  language::SetReservedScalar("%LOGL", full == n && !no_degrees_of_freedom
                                           ? -kHalfLog2Pi * t_obs * dn - 0.5 * t_obs * (dn + log_det)
                                           : runtime::MissingValue());
}

}  // namespace quob::timeseries

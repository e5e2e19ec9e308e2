// INITIAL: preliminary coefficients of an ARMA equation, copied from another equation or
// computed from the autocovariances of its dependent variable (or given ones).
#include <cmath>
#include <vector>

#include "estimation/arma_initial_estimates.h"
#include "instructions/regression/entry_parameter.h"
#include "instructions/regression/linear/moment_instructions.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/equation.h"
#include "language/equation_listing.h"
#include "language/predefined_types.h"
#include "language/sample.h"
#include "language/series.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"

namespace quob::regression {
namespace {

// Fills the coefficients of an equation with starting values and prints them on request. InstrINI
// clears the coefficients, then takes one of two paths: CopyMatching when a source equation is
// given, otherwise Estimate. Estimate gets its K + 1 moments from GivenAutocovariances or
// SampleAutocorrelations, hands them to ArmaInitialEstimates and writes the resulting weights back
// to the terms they belong to. Both paths write just the terms they recognise, so the clearing has
// to come first.
constexpr int kUndefinedEquation = 803;
constexpr int kMissingAutocovariances = 1419;
constexpr std::int64_t kGivenIterations = 50, kDataIterations = 20;
enum Option : int { kPrint, kCov, kTra };

const interp::OptionRecord& Opt(int k) { return interp::CurrentOptions()[k]; }
template <typename T>
T* Object(int k) {
  // The option value carries a pointer as an integer. An option that is absent or zero yields
  // nullptr, which the callers read as not given.
  return Opt(k).given != 0 && Opt(k).value != 0 ? reinterpret_cast<T*>(Opt(k).value) : nullptr;
}

// Coefficients of the terms of `from` that the equation also has.
void CopyMatching(language::EQUATION& e, const language::EQUATION& from) {
  from.Validate(true);
  // A term matches on series and lag together, so y{1} does not take the value of y{2}. If the
  // source repeats a term, its last coefficient wins; unmatched terms keep the zero set by
  // InstrINI.
  for (std::int64_t i = 0; i < e.size; ++i)
    for (std::int64_t j = 0; j < from.size; ++j)
      if (e.terms[i].series == from.terms[j].series && e.terms[i].lag == from.terms[j].lag)
        e.Coefficients()[i] = from.Coefficients()[j];
}

// Autocovariances c0..cK from the COV series (entries 1..K+1; missing read as 0).
std::vector<double> GivenAutocovariances(language::SERIES* series, std::int64_t k) {
  language::SERIES::Reserve(series, {1, k + 1}, "Using");
  std::vector<double> g(static_cast<std::size_t>(k + 1));
  bool missing = false;
  for (std::int64_t i = 0; i <= k; ++i) {
    const double v = series->Value(i + 1);
    missing = missing || !runtime::IsValidValue(v);
    g[static_cast<std::size_t>(i)] = runtime::IsValidValue(v) ? v : 0.0;
  }
  // One warning covers the whole series, however many values were missing.
  if (missing) runtime::ReportWarning(kMissingAutocovariances);
  return g;
}

// Autocorrelations r0 = 1, r1..rK of the dependent variable over its fitted range, with
// the mean of the included values removed; *mean receives that mean.
std::vector<double> SampleAutocorrelations(const language::EQUATION& e, std::int64_t k, double* mean) {
  language::ESample s;
  s.start = EntryParameter(2);
  s.end = EntryParameter(3);
  s.pending = true;
  // The range must be settled before dev is sized, because dev is indexed by the distance from
  // s.start.
  language::ESample::FitToSeries(s, e.dependent, 0);
  language::ESample::ApplySmpl(s, nullptr);
  language::ESample::Check(s);
  double sum = 0.0;
  std::int64_t n = 0;
  // Excluded and missing entries stay at zero: they add nothing to the products, yet keep their
  // place so that lags still count entries.
  std::vector<double> dev(static_cast<std::size_t>(s.end - s.start + 1), 0.0);
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    const double v = e.dependent->Value(t);
    if (s.Included(t) && runtime::IsValidValue(v)) sum += v, ++n;
  }
  *mean = n > 0 ? sum / static_cast<double>(n) : 0.0;
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    const double v = e.dependent->Value(t);
    if (s.Included(t) && runtime::IsValidValue(v)) dev[static_cast<std::size_t>(t - s.start)] = v - *mean;
  }
  std::vector<double> r(static_cast<std::size_t>(k + 1), 0.0);
  double total = 0.0;
  for (double d : dev) total += d * d;
  r[0] = 1.0;
  // A constant or empty sample has no variation to divide by. The result is then 1, 0, 0 and so
  // on; the negated test also catches a total that is not a number.
  if (!(total > 0.0)) return r;
  for (std::int64_t lag = 1; lag <= k; ++lag) {
    double c = 0.0;
    // Dividing by the lag-0 total at each lag: values 1, 2, 3 have deviations -1, 0, 1 and total
    // 2, so lag 2 gives -1 / 2 = -0.5.
    for (std::size_t t = 0; t + static_cast<std::size_t>(lag) < dev.size(); ++t) c += dev[t] * dev[t + static_cast<std::size_t>(lag)];
    r[static_cast<std::size_t>(lag)] = c / total;
  }
  return r;
}

void Estimate(language::EQUATION& e) {
  language::LagList ar_list, ma_list;
  e.ArmaLags(&ar_list, &ma_list);
  const std::vector<std::int64_t> ar_lags(ar_list.lags, ar_list.lags + ar_list.count),
      ma_lags(ma_list.lags, ma_list.lags + ma_list.count);
  // The Yule-Walker system reaches lag (largest AR lag + largest MA lag).
  const std::int64_t k = ar_list.largest + ma_list.largest;
  // Stays 0 when autocovariances are given, which makes the constant 0 as well.
  double mean = 0.0;
  std::vector<double> g;
  std::int64_t iterations = kGivenIterations;
  if (auto* cov = Object<language::SERIES>(kCov)) {
    g = GivenAutocovariances(cov, k);
  } else {
    g = SampleAutocorrelations(e, k, &mean);
    iterations = kDataIterations;
  }
  estimation::FilterWeights ar_poly{ar_lags, {}}, ma_poly{ma_lags, {}};
  estimation::ArmaInitialEstimates(ar_poly, ma_poly, g.data(), static_cast<std::int64_t>(g.size()), iterations);
  const std::vector<double>& ar = ar_poly.coefficients;
  const std::vector<double>& ma = ma_poly.coefficients;
  double ar_sum = 0.0;
  for (double a : ar) ar_sum += a;
  // Weight j belongs to lag j of its list. AR terms are recognised as lags of the dependent
  // variable, MA terms by the reserved series number; other regressors keep their zero.
  for (std::int64_t i = 0; i < e.size; ++i) {
    const language::EquationTerm& t = e.terms[i];
    for (std::size_t j = 0; j < ar_lags.size(); ++j)
      if (t.series == e.dependent && t.lag == ar_lags[j]) e.Coefficients()[i] = ar[j];
    for (std::size_t j = 0; j < ma_lags.size(); ++j)
      if (t.series != nullptr && t.series->Number() == language::kSeriesMovingAverage && t.lag == ma_lags[j])
        e.Coefficients()[i] = ma[j];
    // The mean of an AR process is constant / (1 - sum of AR weights), solved here for the
    // constant: mean 10 and AR weight 0.5 give 5.
    if (e.IsConstantTerm(i) && t.lag == 0) e.Coefficients()[i] = (1.0 - ar_sum) * mean;
  }
}

}  // namespace

void InstrINI() {
  const interp::ParameterBlock& block = interp::CurrentParameters();
  auto* e = block.Count() >= 1 && block.Record(1).type != 0 ? static_cast<language::EQUATION*>(block.Record(1).Object()) : nullptr;
  // The lines below dereference e, so this error must end the instruction.
  if (e == nullptr) runtime::ReportError(kUndefinedEquation, "");
  e->Validate(false);
  for (std::int64_t i = 0; i < e->size; ++i) e->Coefficients()[i] = 0.0;
  // A source equation takes precedence: the COV option is not looked at on that path.
  if (auto* from = Object<language::EQUATION>(kTra)) CopyMatching(*e, *from);
  else Estimate(*e);
  if (Opt(kPrint).value != 0) {
    runtime::FormatOutput("\nInitial Estimates for Equation %s\n", e->Name());
    language::PrintEquationListing(*e);
    runtime::FormatOutput("\n");
  }
}

}  // namespace quob::regression

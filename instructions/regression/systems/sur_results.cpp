// SUR's results: the report, the equations updated in place, the targets named by cards and
// options, the model's covariance, the covariance reports and the reserved variables.
#include <algorithm>
#include <cstring>

#include "estimation/least_squares/estimation_report.h"
#include "estimation/least_squares/regressor_list.h"
#include "instructions/regression/systems/sur_instruction.h"
#include "language/equation.h"
#include "language/matrix.h"
#include "language/model.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "runtime/missing_value.h"

namespace quob::regression {
namespace {

using estimation::RegressionResults;

constexpr std::int32_t kKindSystem = 0xA0;  // a system estimate: not reusable as a regressor list
// FinishSur publishes with this full set; PublishSurSetup spells out its own list without the
// standard errors, since no estimation has run at that point.
constexpr int kPublishSystem = estimation::kPublishCoefficients | estimation::kPublishCounts |
                               estimation::kPublishSample | estimation::kPublishStdErrors |
                               estimation::kPublishSaveLast;
constexpr int kEquationStatistics = estimation::kStatDependent | estimation::kStatResidualSums |
                                    estimation::kStatObservations | estimation::kStatFit |
                                    estimation::kStatDurbinWatson;
constexpr std::int32_t kFlagNoDependence = 2;

// The tests run from the most to the least decisive, so the first match wins: a fixed or
// single-update weight is named before the form of the weight is looked at. An instrumented run
// whose flags SettleFlags reduced to the factored form matches none of the tests and falls through
// to the 3SLS name.
std::string MethodName(const SurState& s, const SurRequest& q) {
  if (!q.instruments) return "Seemingly Unrelated Regressions";
  if (s.update == kUpdateNone) return "GMM-Input Weight Matrix";
  if (s.update == kUpdateOnce) return "GMM-Single Weight Matrix";
  if ((s.flags & kFlagNoDependence) != 0) return "GMM-No ZU Dependence";
  if ((s.flags & estimation::kCovClustered) != 0) return "GMM-Grouped Weight Matrix";
  if ((s.flags & estimation::kCovLagWindow) != 0) return "GMM-Continuously Updated Weight Matrix";
  return "GMM-Factored Weight Matrix (3SLS)";
}

// Equation i's coefficients in slot order.
std::vector<double> EquationCoefficients(const SurState& s, std::int64_t i) {
  const estimation::SURSystem& sys = s.system;
  std::vector<double> b;
  // Several slots may read one coefficient when positions are equated. With slots 0-4 mapped to 0,
  // 1, 2, 0, 3 and first_slot at 0, 3, 5, the second equation gets coefficients 0 and 3.
  for (std::int64_t a = sys.first_slot[i]; a < sys.first_slot[i + 1]; ++a) b.push_back(s.record.coefficients[sys.slot_coefficient[a]]);
  return b;
}

// The dependent values of equation i, entry-indexed over the sample.
std::vector<double> DependentValues(const SurState& s, std::int64_t i) {
  const estimation::ESample& e = s.record.sample;
  // The vector is indexed by entry number, not by offset from the start, so it needs end + 1
  // places; entries before the start stay missing.
  std::vector<double> y(static_cast<std::size_t>(std::max<std::int64_t>(e.end + 1, 1)), runtime::MissingValue());
  const estimation::Pair p{s.dependent[static_cast<std::size_t>(i)], 0};
  for (std::int64_t t = e.start; t <= e.end; ++t) y[static_cast<std::size_t>(t)] = estimation::PairValue(p, t);
  return y;
}

// The statistics record of one equation: its rows less DFC are its degrees of freedom.
RegressionResults EquationRecord(const SurState& s, const SurRequest& q, std::int64_t i) {
  RegressionResults e;
  RegressionResults::Init(e);
  e.sample = s.record.sample;
  e.dependent = s.dependent[static_cast<std::size_t>(i)];
  e.AdjustmentA() = q.dfc;
  e.least_squares = true;
  e.covariance_mode = 2;
  e.observations_suppressed = !q.print;
  return e;
}

// Prints one equation's statistics and coefficient table. It reads the labels by slot, so it has
// to run before FinishSur rewrites them in coefficient order.
void EquationBlock(estimation::REGOUT& report, SurState& s, const SurRequest& q, std::int64_t i,
                   std::vector<double>& errors) {
  const estimation::SURSystem& sys = s.system;
  RegressionResults e = EquationRecord(s, q, i);
  const std::vector<double> y = DependentValues(s, i);
  report.AddText(nullptr);
  report.Statistics(e, s.residuals[static_cast<std::size_t>(i)].data(), y.data(), kEquationStatistics);
  const std::vector<double> b = EquationCoefficients(s, i);
  estimation::REGTABLEOUTPUT table;
  // The table borrows pointers to b and errors, so both must outlive the CoefficientTable call.
  table.coefficients = b.data();
  table.covariance = s.record.covariance;
  table.standard_errors = errors.data();
  // b is compact and in slot order while the covariance covers the whole system; the map links the
  // two, giving for each row of the table its index in the covariance.
  table.position_map = sys.slot_coefficient.data() + sys.first_slot[i];
  table.labels = s.record.labels + sys.first_slot[i] * static_cast<std::int64_t>(estimation::kLabelSize);
  table.dependent = e.dependent;
  table.count = static_cast<std::int64_t>(b.size());
  table.degrees_of_freedom = e.DegreesOfFreedom();
  table.mode = 2;
  report.CoefficientTable(table);
}

// Copies the test statistics and the likelihood into the record on the way, so the later
// publishing in FinishSur sees the values set here.
void Report(SurState& s, const SurRequest& q) {
  RegressionResults& r = s.record;
  estimation::REGOUT report(q.print);
  report.Header(r, q.title, "Linear Systems", s.method.c_str());
  r.robust_note = s.robust;
  report.StdErrorNote(r);
  if (q.print && s.final_pass > 1) report.AddCount("Iterations Taken", s.final_pass);
  r.j_stat = s.j_stat;
  r.j_df = s.j_df;
  r.j_signif = s.j_signif;
  // Mode 0 is used without instruments and under CREATE, whatever s.j_mode holds.
  r.j_mode = q.instruments && !q.create ? s.j_mode : 0;
  r.log_likelihood = s.log_likelihood;
  report.Statistics(r, nullptr, nullptr, estimation::kStatObservations | estimation::kStatNoDegrees | estimation::kStatJ);
  report.Statistics(r, nullptr, nullptr, estimation::kStatLogLikelihood);
  // One buffer serves the equations in turn and each table starts at its front. No equation has
  // more terms than the system has slots, so this size is enough.
  std::vector<double> errors(static_cast<std::size_t>(std::max<std::int64_t>(s.slots, 1)));
  for (std::int64_t i = 0; i < s.m; ++i) EquationBlock(report, s, q, i, errors);
  report.Output();
}

// Residuals over the sample into a series: cleared, reserved for writing and widened.
void WriteResiduals(language::SERIES* target, const std::vector<double>& u, const estimation::ESample& e) {
  if (target == nullptr) return;
  language::SERIES::BeginOverwrite(target, {e.start, e.end});
  auto* data = static_cast<double*>(language::SERIES::EntryAddress(target, e.start));
  if (data == nullptr) return;
  // u is indexed by entry while data points at the start entry, hence the shift on one side alone.
  for (std::int64_t t = e.start; t <= e.end; ++t) data[t - e.start] = u[static_cast<std::size_t>(t)];
}

// Equations, coefficient and residual targets, COEFFS.
void StoreEquations(SurState& s, const SurRequest& q) {
  const estimation::ESample& e = s.record.sample;
  // The longest equation sets the row count of the COEFFS matrix, which has one column per
  // equation.
  std::int64_t largest = 0;
  for (const auto& t : s.terms) largest = std::max<std::int64_t>(largest, static_cast<std::int64_t>(t.size()));
  double* coe = nullptr;
  if (q.coeffs_out != nullptr) {
    coe = static_cast<double*>(language::MATRIX::Dimension(q.coeffs_out, largest, s.m));
    // Shorter equations leave the tail of their column unwritten, so the zeros are put in first.
    // For equations of 3 and 2 terms the matrix is 3 by 2, the second column starts at offset 3
    // and its last cell stays 0.
    std::fill(coe, coe + largest * s.m, 0.0);
  }
  for (std::int64_t i = 0; i < s.m; ++i) {
    const auto ui = static_cast<std::size_t>(i);
    std::vector<double> b = EquationCoefficients(s, i);
    const auto n = static_cast<std::int64_t>(b.size());
    if (q.equations[ui].coefficients != nullptr) q.equations[ui].coefficients->SetFromArray(b.data(), n);
    if (coe != nullptr) std::copy(b.begin(), b.end(), coe + i * largest);
    RegressionResults r = EquationRecord(s, q, i);
    const std::vector<double> y = DependentValues(s, i);
    double rss = 0.0;
    std::int64_t rows = 0;
    for (std::int64_t t = e.start; t <= e.end; ++t) {
      const double u = s.residuals[ui][static_cast<std::size_t>(t)];
      // Entries outside the sample and entries without a valid residual add neither to the sum nor
      // to the row count, so the divisor below matches the terms summed.
      if (!e.Included(t) || !runtime::IsValidValue(u)) continue;
      // The factor is looked up at the mapped entry, while the residual is taken at t itself.
      const double f = e.Factor(e.Mapped(t));
      rss += f * u * u;
      ++rows;
    }
    r.regressor_count = n;
    r.regressors = s.terms[ui].data();
    // The record points at the local b and at s.terms, so StoreInEquation must be called within
    // this pass of the loop.
    r.coefficients = b.data();
    // The divisor is this equation's usable rows less DFC, not less its number of coefficients. An
    // rss of 50 over 102 rows with a DFC of 2 gives 0.5; a zero divisor gives 0 instead of a
    // division by zero.
    r.seesq = rows - q.dfc != 0 ? rss / static_cast<double>(rows - q.dfc) : 0.0;
    RegressionResults::StoreInEquation(r, s.equations[ui], s.residuals[ui].data());
    WriteResiduals(q.equations[ui].residuals, s.residuals[ui], e);
  }
}

// Labels of the K coefficients: the last slot that uses each one.
std::vector<char> CoefficientLabels(const SurState& s, std::vector<estimation::Pair>& pairs) {
  const std::size_t size = estimation::kLabelSize;
  // The minimum of one label and the extra byte keep the buffer non-empty and null-terminated even
  // with no coefficients.
  std::vector<char> labels(static_cast<std::size_t>(std::max<std::int64_t>(s.coefficients, 1)) * size + 1, '\0');
  pairs.assign(static_cast<std::size_t>(s.coefficients), estimation::Pair{nullptr, 0});
  // Later slots overwrite earlier ones. With the slot map 0, 1, 2, 0, 3, coefficient 0 takes its
  // label and pair from slot 3.
  for (std::int64_t a = 0; a < s.slots; ++a) {
    const std::int64_t c = s.system.slot_coefficient[static_cast<std::size_t>(a)];
    std::memcpy(labels.data() + static_cast<std::size_t>(c) * size, s.record.labels + static_cast<std::size_t>(a) * size, size);
    pairs[static_cast<std::size_t>(c)] = s.record.Pairs()[a];
  }
  return labels;
}

void CovarianceReports(SurState& s, const SurRequest& q, const char* labels) {
  if (q.vcv)
    estimation::ShowCovarianceReport("Covariance\\Correlation Matrix of Coefficients", labels, s.record.covariance,
                                     s.coefficients, true);
  if (!q.sigma_report) return;
  // The buffer starts as zeros and at most kLabelSize - 1 characters are copied per name, so a
  // long name is cut but still ends in a null.
  std::vector<char> names(static_cast<std::size_t>(s.m) * estimation::kLabelSize + 1, '\0');
  for (std::int64_t i = 0; i < s.m; ++i)
    std::strncpy(names.data() + static_cast<std::size_t>(i) * estimation::kLabelSize, s.dependent[static_cast<std::size_t>(i)]->Name(),
                 estimation::kLabelSize - 1);
  estimation::ShowCovarianceReport("Covariance\\Correlation Matrix of Residuals", names.data(), s.sigma.data(), s.m, true);
}

// The model keeps Σ, the range and copies of the sample's arrays.
void StoreInModel(const SurState& s, language::MODEL* model) {
  if (model == nullptr) return;
  const estimation::ESample& e = s.record.sample;
  model->SetCovariance(s.m, s.sigma.data());
  model->first_entry = e.start;
  model->last_entry = e.end;
  language::ModelSample& copy = model->sample;
  // Resetting first empties the arrays of an earlier estimate; those the present sample does not
  // use then stay empty.
  copy = language::ModelSample{};
  // Spread, weight and map are copied from entry 0 through the last entry, so they keep their
  // entry indexing. The mask is rebuilt as 1 or 0 from Included.
  const auto size = static_cast<std::size_t>(e.end + 1);
  if (e.mask != nullptr)
    for (std::int64_t t = e.start; t <= e.end; ++t) copy.mask.push_back(e.Included(t) ? 1 : 0);
  if (e.spread != nullptr) copy.spread.assign(e.spread, e.spread + size);
  if (e.weight != nullptr) copy.weight.assign(e.weight, e.weight + size);
  if (e.entry_map != nullptr) copy.map.assign(e.entry_map, e.entry_map + size);
}

void PublishSystem(SurState& s, int flags) {
  RegressionResults& r = s.record;
  language::SetReservedScalar("%NVAR", s.m);
  language::SetReservedScalar("%NREGSYSTEM", s.coefficients);
  r.state = kKindSystem;
  r.covariance_switch = 1;
  r.covariance_mode = 2;
  // Up to here the sample's spread, weight and entry map can point into vectors that belong to s,
  // so this step comes before the record is published.
  RegressionResults::TakeSampleArrays(r, r.sample.end);
  estimation::PublishRegression(r, false, flags);
  // SetSigmaLogdet receives a writable pointer; the copy keeps s.sigma as estimated.
  std::vector<double> sigma(s.sigma);
  estimation::SetSigmaLogdet(sigma.data(), s.m);
}

}  // namespace

// The order matters. The report, the equations and CoefficientLabels read the record's labels by
// slot, so they run while it is still in slot order; then the record is rewritten to the K free
// coefficients and published.
void FinishSur(SurState& s, const SurRequest& q) {
  RegressionResults& r = s.record;
  s.method = MethodName(s, q);
  Report(s, q);
  StoreEquations(s, q);
  std::vector<estimation::Pair> pairs;
  const std::vector<char> labels = CoefficientLabels(s, pairs);
  CovarianceReports(s, q, labels.data());
  // s.sigma is packed, holding m(m + 1) / 2 values; for two equations that is 3.
  if (q.cvout != nullptr) {
    auto* d = static_cast<double*>(language::MATRIX::Dimension(q.cvout, s.m, s.m));
    std::copy(s.sigma.begin(), s.sigma.end(), d);
  }
  if (q.swout != nullptr && q.instruments && !q.create && !s.full_weight.empty()) {
    auto* d = static_cast<double*>(language::MATRIX::Dimension(q.swout, s.moments_count, s.moments_count));
    std::copy(s.full_weight.begin(), s.full_weight.end(), d);
  }
  StoreInModel(s, q.model);
  // The record in the K free coefficients.
  r.regressor_count = s.coefficients;
  // The arrays were allocated for the slots, and K is never larger than that, so the shorter lists
  // fit in place.
  std::memcpy(r.labels, labels.data(), static_cast<std::size_t>(s.coefficients) * estimation::kLabelSize);
  std::copy(pairs.begin(), pairs.end(), r.Pairs());
  // An estimated residual covariance counts its distinct elements as parameters, a supplied one
  // counts none. With K = 7 and m = 3 this gives 13, or 7 under CV.
  r.FreeParameters() = s.coefficients + (q.cv != nullptr ? 0 : s.m * (s.m + 1) / 2);
  r.Observations() = s.observations;
  // The entries of the range that were not used: a range of 100 entries with 95 observations gives
  // 5.
  r.Skipped() = r.sample.end - r.sample.start + 1 - s.observations;
  r.Rank() = s.coefficients;
  PublishSystem(s, kPublishSystem);
}

// Publishes the system without estimating it. The record stays in slot order as SetUpSur left it,
// so equated coefficients are not merged here and the parameter count is the number of slots.
void PublishSurSetup(SurState& s, const SurRequest&) {
  RegressionResults& r = s.record;
  for (std::int64_t i = 0; i < s.m; ++i) {
    // The starting values are those held by the equation; one without coefficients publishes
    // zeros.
    const double* b = s.equations[static_cast<std::size_t>(i)]->Coefficients();
    for (std::int64_t a = s.system.first_slot[i]; a < s.system.first_slot[i + 1]; ++a)
      r.coefficients[a] = b != nullptr ? b[a - s.system.first_slot[i]] : 0.0;
  }
  r.Observations() = s.observations;
  r.Skipped() = r.sample.end - r.sample.start + 1 - s.observations;
  r.FreeParameters() = s.slots;
  r.state = kKindSystem;
  r.covariance_switch = 0;
  RegressionResults::TakeSampleArrays(r, r.sample.end);
  estimation::PublishRegression(r, false, estimation::kPublishCoefficients | estimation::kPublishCounts |
                                              estimation::kPublishSample | estimation::kPublishSaveLast);
}

}  // namespace quob::regression

// SWEEP: per-group multivariate least squares by sweeping the regressor pivots of the
// cross-product matrix of [targets, regressors], and the average of the group results.
#include <cmath>
#include <map>
#include <vector>

#include "estimation/least_squares/instrument_list.h"
#include "estimation/least_squares/overflow_check.h"
#include "estimation/least_squares/regression_results.h"
#include "estimation/least_squares/regressor_list.h"
#include "estimation/least_squares/row_source.h"
#include "instructions/regression/entry_parameter.h"
#include "instructions/regression/option_formula.h"
#include "instructions/regression/stepwise/sweep_instruction.h"
#include "instructions/regression/entry_values.h"
#include "interpreter/instructions/equation_handler_support.h"
#include "interpreter/reader/interpreter_state.h"
#include "language/equation.h"
#include "language/equation_builder.h"
#include "language/matrix.h"
#include "language/model.h"
#include "language/packed_index.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::regression {
namespace {

using estimation::Pair;

constexpr int kNoLastRegression = 1401;
constexpr int kNoInstruments = 1408;
constexpr double kLog2PiE = 2.8378770664093453;      // 1 + log(2 pi)
constexpr double kHalfLog2PiE = 1.4189385332046727;  // (1 + log(2 pi)) / 2
constexpr std::int32_t kSweepState = 0x43;           // tests by number and of functions
constexpr int kPublishSweep = estimation::kPublishCoefficients | estimation::kPublishCounts |
                              estimation::kPublishSample | estimation::kPublishStdErrors | estimation::kPublishSaveLast;

enum SweepOption : int {
  kEnt, kEqu, kLas, kDep, kCoe, kSmp, kSpr, kWei, kIns, kMod, kCvo, kGro, kSer, kPrj, kVar, kAve, kIbe, kShu,
};
constexpr std::int64_t kProjectFitted = 2, kVarianceHet = 2, kAverageSimple = 2;


std::vector<Pair> TargetList() {
  const bool dep = interp::OptionOn(kDep);
  if (interp::OptionOn(kLas)) {
    if (!estimation::LastRegressionExists()) runtime::ReportError(kNoLastRegression);
    const estimation::RegressionResults& r = estimation::LastRegressionRecord();
    std::vector<Pair> out(r.Pairs(), r.Pairs() + r.regressor_count);
    if (dep && r.dependent != nullptr) out.push_back({r.dependent, 0});
    return out;
  }
  if (auto* model = static_cast<const language::MODEL*>(interp::OptionPointer(kMod))) {
    language::EquationBuilder builder;
    model->CollectTerms(&builder, dep);
    std::vector<Pair> out;
    for (const auto& e : builder.entries)
      if (e.series != nullptr) out.push_back({e.series, e.lag});
    return out;
  }
  if (auto* e = static_cast<language::EQUATION*>(interp::OptionPointer(kEqu)))
    return estimation::CopyRegressorList(e, dep && e->dependent != nullptr);
  return interp::ReadRegressorCard(interp::OptionCount(kEnt));
}

// Log determinant of the leading m x m block of a full symmetric matrix with leading
// dimension ld (of its full-rank part).
double LogDeterminant(const double* full, std::int64_t m, std::int64_t ld) {
  std::vector<double> packed(static_cast<std::size_t>(m * (m + 1) / 2));
  for (std::int64_t i = 0; i < m; ++i)
    for (std::int64_t j = 0; j <= i; ++j) packed[static_cast<std::size_t>(numerics::PackedIndex(i, j))] = full[i + j * ld];
  double log_det = 0.0;
  numerics::CholeskyFactor(packed.data(), m, numerics::kCholeskyFactorOnly, &log_det);
  return log_det;
}

}  // namespace

void InstrSWE() {
  const std::vector<Pair> targets = TargetList();
  std::vector<Pair> regressors;
  if (interp::OptionOn(kIns)) {
    regressors = estimation::InstrumentList();
    if (regressors.empty()) runtime::ReportError(kNoInstruments);
  } else {
    regressors = interp::ReadRegressorCard(0);
  }
  const auto m = static_cast<std::int64_t>(targets.size()), k = static_cast<std::int64_t>(regressors.size());
  const std::int64_t n = m + k;

  // The sample: targets, SMPL, GROUP, then regressors, SPREAD and WEIGHT.
  estimation::ESample s;
  s.start = EntryParameter(1);
  s.end = EntryParameter(2);
  s.pending = true;
  const OptionFormula smpl(kSmp), spread(kSpr), weight(kWei), group(kGro);
  estimation::ESample::IncludeSeries(s, targets);
  language::ESample::ApplySmpl(s, smpl.OrNull());
  estimation::ESample::MarkMissing(s, targets);
  const std::vector<double> groups = EntryValues(s, group.OrNull(), 1);
  estimation::ESample::IncludeSeries(s, regressors);
  estimation::ESample::MarkMissing(s, regressors);
  language::ESample::Normalize(s);
  const std::vector<double> spreads = EntryValues(s, spread.OrNull(), 3), weights = EntryValues(s, weight.OrNull(), 1);
  language::ESample::Check(s);

  // Groups: the distinct values in ascending order, or one group of the whole sample.
  std::map<double, std::int64_t> group_of;
  if (!groups.empty()) {
    for (std::int64_t t = s.start; t <= s.end; ++t)
      if (s.Included(t)) group_of.emplace(groups[static_cast<std::size_t>(t)], 0);
    std::int64_t g = 0;
    for (auto& entry : group_of) entry.second = g++;
    language::SetReservedScalar("%NGROUP", static_cast<std::int64_t>(group_of.size()));
  }
  const std::int64_t group_count = groups.empty() ? 1 : static_cast<std::int64_t>(group_of.size());
  std::vector<std::int64_t> entry_group(static_cast<std::size_t>(s.end + 1), -1);
  for (std::int64_t t = s.start; t <= s.end; ++t)
    if (s.Included(t)) entry_group[static_cast<std::size_t>(t)] = groups.empty() ? 0 : group_of[groups[static_cast<std::size_t>(t)]];

  // Cross products of [targets, regressors] per group (n x n, column-major).
  std::vector<Pair> all = targets;
  all.insert(all.end(), regressors.begin(), regressors.end());
  std::vector<estimation::ColumnReader> columns;
  for (const Pair& p : all) columns.push_back(estimation::ColumnReader::OfPair(p));
  std::vector<double> cross(static_cast<std::size_t>(group_count * n * n), 0.0), row(static_cast<std::size_t>(n));
  std::vector<std::int64_t> rows_in(static_cast<std::size_t>(group_count), 0);
  double largest = 0.0;
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    const std::int64_t g = entry_group[static_cast<std::size_t>(t)];
    if (g < 0) continue;
    const double w = (weights.empty() ? 1.0 : weights[static_cast<std::size_t>(t)]) /
                     (spreads.empty() ? 1.0 : spreads[static_cast<std::size_t>(t)]);
    for (std::int64_t i = 0; i < n; ++i) row[static_cast<std::size_t>(i)] = columns[static_cast<std::size_t>(i)].At(t);
    double* c = cross.data() + g * n * n;
    for (std::int64_t j = 0; j < n; ++j)
      for (std::int64_t i = 0; i < n; ++i) c[i + j * n] += w * row[static_cast<std::size_t>(i)] * row[static_cast<std::size_t>(j)];
    ++rows_in[static_cast<std::size_t>(g)];
    largest = estimation::LargestMagnitude(largest, row.data(), n);
  }
  estimation::RefuseOverflow(cross.data(), static_cast<std::int64_t>(cross.size()), largest);

  // Outputs of each group and the accumulators.
  const bool simple = interp::OptionWritten(kAve) && interp::OptionCount(kAve) == kAverageSimple;
  const bool het = interp::OptionWritten(kVar) && interp::OptionCount(kVar) == kVarianceHet;
  const bool fitted = interp::OptionWritten(kPrj) && interp::OptionCount(kPrj) == kProjectFitted;
  std::vector<language::SERIES*> outputs;
  if (auto* ser = interp::OptionArray(kSer)) {
    language::MATRIX::Dimension(ser, m, 1);
    for (std::int64_t j = 0; j < m; ++j)
      outputs.push_back(static_cast<language::SERIES*>(language::MATRIX::VectorElementAddress(ser, j + 1)));
  }
  std::vector<double*> output_data;
  for (language::SERIES* out : outputs) output_data.push_back(static_cast<double*>(language::SERIES::BeginWrite(out, {s.start, s.end})));
  auto* ibe = interp::OptionArray(kIbe);
  if (ibe != nullptr) language::MATRIX::Dimension(ibe, group_count, 1);
  const std::int64_t km = k * m;
  std::vector<double> sigma(static_cast<std::size_t>(m * m), 0.0), b(static_cast<std::size_t>(km), 0.0),
      v(static_cast<std::size_t>(km * (km + 1) / 2), 0.0), xacc(static_cast<std::size_t>(k * k), 0.0);
  double total = 0.0, divisor = 0.0, log_likelihood = 0.0;
  std::int64_t free = 0, slots = 0;
  for (std::int64_t g = 0; g < group_count; ++g) {
    const auto tg = static_cast<double>(rows_in[static_cast<std::size_t>(g)]);
    if (tg == 0.0) continue;
    double* c = cross.data() + g * n * n;
    for (std::int64_t p = m; p < n; ++p) language::SweepPivot(c, c, n, p);
    auto coefficient = [&](std::int64_t l, std::int64_t j) { return c[(m + l) + j * n]; };
    for (std::size_t j = 0; j < output_data.size(); ++j) {
      double* first = output_data[j];
      const std::int64_t origin = outputs[j]->StorageFirst();
      for (std::int64_t t = s.start; t <= s.end; ++t) {
        if (entry_group[static_cast<std::size_t>(t)] != g) continue;
        double fit = 0.0;
        for (std::int64_t l = 0; l < k; ++l) fit += coefficient(l, static_cast<std::int64_t>(j)) * columns[static_cast<std::size_t>(m + l)].At(t);
        first[t - origin] = fitted ? fit : columns[j].At(t) - fit;
      }
    }
    double u = simple ? 1.0 / tg : 1.0;
    for (std::int64_t j = 0; j < m; ++j)
      for (std::int64_t i = 0; i < m; ++i) sigma[static_cast<std::size_t>(i + j * m)] += u * c[i + j * n];
    u = simple ? 1.0 : tg;
    if (het) {
      for (std::int64_t a = 0; a < km; ++a)
        for (std::int64_t bb = 0; bb <= a; ++bb) {
          const std::int64_t ja = a / k, la = a % k, jb = bb / k, lb = bb % k;
          v[static_cast<std::size_t>(numerics::PackedIndex(a, bb))] +=
              u * u / tg * c[ja + jb * n] * c[(m + la) + (m + lb) * n];
        }
      free += m * (m + 1) / 2;
      log_likelihood += tg * static_cast<double>(m) / 2.0 * (std::log(tg) - kLog2PiE) - tg / 2.0 * LogDeterminant(c, m, n);
    } else {
      for (std::int64_t j = 0; j < k; ++j)
        for (std::int64_t i = 0; i < k; ++i) xacc[static_cast<std::size_t>(i + j * k)] += u * u * c[(m + i) + (m + j) * n];
    }
    if (ibe != nullptr) {
      auto* element = static_cast<language::MATRIX*>(language::MATRIX::VectorElementAddress(ibe, g + 1));
      auto* d = static_cast<double*>(language::MATRIX::Dimension(element, k, m));
      for (std::int64_t j = 0; j < m; ++j)
        for (std::int64_t l = 0; l < k; ++l) d[l + j * k] = coefficient(l, j);
    }
    for (std::int64_t j = 0; j < m; ++j)
      for (std::int64_t l = 0; l < k; ++l) b[static_cast<std::size_t>(j * k + l)] += u * coefficient(l, j);
    free += km;
    slots += km;
    total += tg;
    divisor += simple ? 1.0 : tg;
  }

  if (divisor > 0.0) {
    for (double& e : sigma) e /= divisor;
    for (double& e : b) e /= divisor;
  }
  std::vector<double> sigma_packed(static_cast<std::size_t>(m * (m + 1) / 2));
  for (std::int64_t i = 0; i < m; ++i)
    for (std::int64_t j = 0; j <= i; ++j) sigma_packed[static_cast<std::size_t>(numerics::PackedIndex(i, j))] = sigma[static_cast<std::size_t>(i + j * m)];
  language::SetReservedArray("%SIGMA", m, m, sigma_packed.data());
  if (auto* cvo = interp::OptionArray(kCvo)) {
    auto* d = static_cast<double*>(language::MATRIX::Dimension(cvo, m, m));
    for (std::int64_t i = 0; i < m; ++i)
      for (std::int64_t j = 0; j <= i; ++j) d[numerics::PackedIndex(i, j)] = sigma[static_cast<std::size_t>(i + j * m)];
  }
  if (auto* coe = interp::OptionArray(kCoe)) {
    auto* d = static_cast<double*>(language::MATRIX::Dimension(coe, k, m));
    for (std::int64_t j = 0; j < m; ++j)
      for (std::int64_t l = 0; l < k; ++l) d[l + j * k] = b[static_cast<std::size_t>(j * k + l)];
  }
  if (!het) {
    for (std::int64_t a = 0; a < km; ++a)
      for (std::int64_t bb = 0; bb <= a; ++bb) {
        const std::int64_t ja = a / k, la = a % k, jb = bb / k, lb = bb % k;
        v[static_cast<std::size_t>(numerics::PackedIndex(a, bb))] =
            sigma[static_cast<std::size_t>(ja + jb * m)] * xacc[static_cast<std::size_t>(la + lb * k)];
      }
    log_likelihood = -total / 2.0 * LogDeterminant(sigma.data(), m, m) - total * static_cast<double>(m) * kHalfLog2PiE;
    free += m * (m + 1) / 2;
  }
  if (divisor > 0.0)
    for (double& e : v) e /= divisor * divisor;

  // The results record: k m coefficients, target by target, over the regressor list.
  estimation::RegressionResults r;
  estimation::RegressionResults::Init(r);
  r.regressor_count = km;
  estimation::RegressionResults::Allocate(r, 0);
  for (std::int64_t j = 0; j < m; ++j)
    for (std::int64_t l = 0; l < k; ++l) r.Pairs()[j * k + l] = regressors[static_cast<std::size_t>(l)];
  std::copy(b.begin(), b.end(), r.coefficients);
  std::copy(v.begin(), v.end(), r.covariance);
  if (km > 0) estimation::FormatRegressorLabels(r.Pairs(), km, r.labels);
  r.state = kSweepState;
  r.covariance_switch = 1;
  r.covariance_mode = 2;
  r.sample = s;
  r.FreeParameters() = free;
  r.log_likelihood = log_likelihood;
  estimation::RegressionResults::CountObservations(r);
  r.Observations() = static_cast<std::int64_t>(total);
  estimation::RegressionResults::TakeSampleArrays(r, s.end);
  estimation::PublishRegression(r, false, kPublishSweep);
  language::SetReservedScalar("%NREGSYSTEM", slots);
  language::SetReservedScalar("%NREG", k);
  language::SetReservedScalar("%NVAR", m);
  language::SetReservedScalar("%LOGL", log_likelihood);
  language::SetReservedScalar("%NOBS", static_cast<std::int64_t>(total));
}

}  // namespace quob::regression

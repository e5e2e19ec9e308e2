// BOXJENK: a univariate ARIMA model with transfer-function inputs or a regression part by
// GLS, fitted by conditional least squares or exact maximum likelihood, with the search
// for additive outliers, level shifts and temporary changes; report, reserved variables,
// stored series and the fitted model as an equation.
#include "instructions/timeseries/arima/boxjenk_instruction.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "estimation/differencing_polynomial.h"
#include "estimation/least_squares/estimation_report.h"
#include "estimation/instruction_options.h"
#include "estimation/optimise/optimization_report.h"
#include "estimation/outlier_statistics.h"
#include "estimation/least_squares/regression_results.h"
#include "instructions/timeseries/arima/boxjenk_equation.h"
#include "instructions/timeseries/arima/boxjenk_run.h"
#include "instructions/timeseries/data_overflow.h"
#include "instructions/transform/compiled_formula.h"
#include "instructions/transform/default_range.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/regressor_card.h"
#include "interpreter/blocks/supplementary_cards.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/reader/dispatcher.h"
#include "interpreter/reader/instruction_table.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/equation.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "language/sample.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/type_table.h"
#include "language/working_calendar.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/calendar/calendar.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

using estimation::Optimizer;
using estimation::OptimizerMethod;

// Runs one BOXJENK instruction from its options to its stored results. InstrBOX reads lags, mode
// flags and inputs, settles the sample, fills the working arrays, sets starting values, and then
// lets RunBoxJenkMethod iterate through the callbacks bound to the run. The BoxJenkRun and its
// ArimaModel are the shared state: evaluations overwrite the model's residuals, so the estimates
// are evaluated once more before anything is reported. The order of the stages matters, since
// coefficient offsets, array bounds and the optimiser's size each depend on the stage before.
// InstallBoxJenkHandler ties the handler to its instruction rows.
enum Option : int {
  kPri, kVcv, kDfc, kIte, kTra, kDef, kInp, kCon, kAr, kMa, kSar, kSma, kIni, kSpa, kDif, kSdi, kApp, kCvc, kSub,
  kReg, kEnt, kMet, kPme, kPit, kMax, kDem, kDer, kSmp, kTit, kOut, kGls, kCri, kMea, kFor, kAdj, kSte, kLik, kSv, kT0,
};

constexpr int kErrCardSeries = 702;
constexpr int kErrCardLag = 4641;  // a lag of an input card below 1 or not whole
constexpr int kErrNoData = 601;
constexpr int kErrRange = 510;
constexpr int kErrGaps = 1420;
constexpr int kErrRequires = 210;
constexpr int kErrTooFewEntries = 4470;
constexpr int kErrOutOfRange = 1505;
constexpr int kBoxStatistics = 0x11E;
constexpr int kPublishBox = 119;
// METHOD choices GAU BFG SIM GEN ANN GA CG INI EVA.
constexpr std::int32_t kMethodCodes[] = {6, 1, 4, 5, 9, 10, 8, 13, 11};

bool Valid(double v) { return runtime::IsValidValue(v); }

// The lags of an AR/MA option: an integer m gives 1..m, an INTEGER or REAL array its
// elements (whole numbers from 1, each once; error 1505 otherwise); each multiplied by
// the span.
std::vector<std::int64_t> LagsOption(int option, const char* name, std::int64_t span) {
  // With span 12 a count of 2 gives 12 and 24; with span 1 the array 3, 1, 3 gives 1 and 3. An
  // option that is not set, or a count of zero, gives no lags.
  std::vector<std::int64_t> lags;
  if (!interp::OptionSet(option)) return lags;
  const std::int64_t type = interp::OptionValueType(option);
  if (type == 0 || type == language::kTypeInteger || type == language::kTypeReal) {
    for (std::int64_t i = 1; i <= estimation::OptionInteger(option); ++i) lags.push_back(i * span);
  } else if (auto* array = estimation::OptionObject<language::MATRIX>(option)) {
    const bool reals = array->ElementType() == language::kTypeReal;
    if (!reals && array->ElementType() != language::kTypeInteger)
      runtime::ReportError(kErrOutOfRange, name, 0.0, "a lag count or an INTEGER or REAL array of lags");
    const std::int64_t count = array->ElementCount();
    const void* data = array->RawData();
    for (std::int64_t i = 0; i < count && data != nullptr; ++i) {
      const double v = reals ? static_cast<const double*>(data)[i]
                             : static_cast<double>(static_cast<const std::int64_t*>(data)[i]);
      // Written as a negated range test so that NaN is refused as well; the upper bound keeps the
      // cast to an integer in range.
      if (!(v >= 1 && v < 1e9) || v != std::floor(v)) runtime::ReportError(kErrOutOfRange, name, v, "a whole number from 1");
      const std::int64_t lag = static_cast<std::int64_t>(v) * span;
      if (std::find(lags.begin(), lags.end(), lag) == lags.end()) lags.push_back(lag);
    }
  }
  // The coefficients and labels follow this sorted order, not the order the user typed, and so do
  // the values of an initial vector.
  std::sort(lags.begin(), lags.end());
  return lags;
}

// A numerator or denominator field: a count m (lags 1..m) or an array of the lags
// themselves (error 707 for a lag below 1); the numerator also has lag 0.
std::vector<std::int64_t> CardLags(const interp::CardItem& item, bool with_zero) {
  // A count of 2 gives 0, 1, 2 for a numerator and 1, 2 for a denominator. A field left out gives
  // lag 0 alone or nothing, so a numerator is never empty and back() may be taken on it.
  std::vector<std::int64_t> lags;
  if (with_zero) lags.push_back(0);
  if (item.value == nullptr) return lags;
  if (item.type == language::kTypeInteger) {
    for (std::int64_t i = 1; i <= *static_cast<std::int64_t*>(item.value); ++i) lags.push_back(i);
    return lags;
  }
  const auto* array = static_cast<const language::MATRIX*>(item.value);
  // The card's type list admits an integer or a vector of INTEGER or REAL, so elements that are
  // not integers are read as reals.
  const bool integers = array->ElementType() == language::kTypeInteger;
  const void* data = array->RawData();
  for (std::int64_t k = 0; data != nullptr && k < array->ElementCount(); ++k) {
    const double v = integers ? static_cast<double>(static_cast<const std::int64_t*>(data)[k])
                              : static_cast<const double*>(data)[k];
    if (!(v >= 1 && v < 1e9) || v != std::floor(v)) runtime::ReportError(kErrCardLag, v);
    const auto lag = static_cast<std::int64_t>(v);
    if (std::find(lags.begin(), lags.end(), lag) == lags.end()) lags.push_back(lag);
  }
  // Callers take back() as the largest lag, which holds only on a sorted list.
  std::sort(lags.begin(), lags.end());
  return lags;
}

// Delta(L) = (1 - L)^d (1 - L^s)^D as terms, lag 0 included.
std::vector<ArimaTerm> Differencing(std::int64_t d, std::int64_t sd, std::int64_t span) {
  // One regular difference gives 1 at lag 0 and -1 at lag 1.
  const estimation::FilterWeights f = estimation::DifferencingPolynomial(d, sd, span);
  std::vector<ArimaTerm> out;
  for (std::size_t i = 0; i < f.lags.size(); ++i) out.push_back({f.lags[i], f.coefficients[i]});
  return out;
}

// Delta(L) x at t; missing when a lagged value is.
double Differenced(const language::SERIES* s, std::int64_t t, std::int64_t shift, const std::vector<ArimaTerm>& delta) {
  double v = 0;
  for (const ArimaTerm& d : delta) {
    const double x = s->Value(t - shift - d.lag);
    // One missing value makes the whole difference missing, rather than a partial sum that would
    // look like data.
    if (!Valid(x)) return runtime::MissingValue();
    v += d.coefficient * x;
  }
  return v;
}

void Label(std::vector<std::string>& labels, const char* base, std::int64_t lag) {
  char text[64];
  // A lag of 12 on base AR gives AR{12}; the text is cut to 32 characters.
  std::snprintf(text, sizeof text, "%s{%ld}", base, static_cast<long>(lag));
  labels.emplace_back(std::string(text).substr(0, 32));
}

void WriteSeries(language::SERIES* target, std::int64_t first, std::int64_t last, const ArimaArray& values) {
  // Callers may pass no target or an empty range; neither touches a series.
  if (target == nullptr || last < first) return;
  language::SERIES::BeginWrite(target, {first, last});
  for (std::int64_t t = first; t <= last; ++t) *static_cast<double*>(language::SERIES::EntryAddress(target, t)) = values[t];
}

}  // namespace

void InstrBOX() {
  language::SERIES* y = transform::SeriesParameter(1);
  // The code below uses y with no further test, so it relies on ReportError not returning.
  if (y == nullptr) runtime::ReportError(403, "BOXJENK", "series");
  // The run must stay at one address: the optimiser callbacks receive a pointer to it, and
  // BindBoxJenkCallbacks stores a pointer into the record itself.
  auto run_holder = std::make_unique<BoxJenkRun>();
  BoxJenkRun& run = *run_holder;
  ArimaModel& m = run.model;
  char yname[17];
  language::SeriesNameOf(y, yname);

  // Lag lists and differencing.
  std::int64_t span = estimation::OptionInteger(kSpa);
  run.periods_per_year = language::WorkingCalendar().PeriodsPerYear();
  // Without a span the calendar decides, rounded to the nearest whole number: 52.18 periods a year
  // give 52. A calendar below one period a year gives 1.
  if (span <= 0) span = run.periods_per_year >= 1 ? static_cast<std::int64_t>(run.periods_per_year + 0.5) : 1;
  if (!(run.periods_per_year >= 1)) run.periods_per_year = 1;
  m.span = span;
  m.ar.lags = LagsOption(kAr, "AR", 1);
  m.sar.lags = LagsOption(kSar, "SAR", span);
  m.ma.lags = LagsOption(kMa, "MA", 1);
  m.sma.lags = LagsOption(kSma, "SMA", span);
  const std::int64_t d = std::max<std::int64_t>(estimation::OptionInteger(kDif), 0);
  const std::int64_t sd = std::max<std::int64_t>(estimation::OptionInteger(kSdi), 0);
  m.differencing = Differencing(d, sd, span);
  // The number of entries that differencing uses up: d = 1 and D = 1 with span 12 take 13.
  m.differencing_span = d + sd * span;
  // The largest lag of the product of the regular and seasonal AR factors. The seasonal lags
  // already include the span, so lags 1 and 12 give 13.
  const std::int64_t ar_span = m.ar.Largest() + m.sar.Largest();

  // Mode flags.
  const std::int64_t out_choice = estimation::OptionSet(kOut) ? estimation::OptionInteger(kOut) : 1;
  const bool search = out_choice > 1;
  // The flags cascade: an outlier search turns on GLS, and GLS turns on both exact likelihood and
  // differenced inputs. They have to be set in this order.
  m.gls = estimation::OptionSwitch(kGls) || search;
  const bool inputs_differenced = estimation::OptionSwitch(kApp) || m.gls;
  m.ml = estimation::OptionSwitch(kMax) || m.gls;
  const bool with_constant = estimation::OptionSwitch(kCon);
  if (estimation::OptionGiven(kAdj) && !m.gls) runtime::ReportError(kErrRequires, "BOXJENK with ADJ", "GLS or OUT");
  static constexpr int kTested[] = {0, 0, 1, 2, 4, 3, 7};
  // The choice is an index into the table: choice 5 gives 3, and values outside 1 to 6 are
  // clamped. Slot 0 just keeps the index equal to the choice.
  run.tested = kTested[std::clamp<std::int64_t>(out_choice, 1, 6)];

  // Coefficient layout.
  std::int64_t n = 0;
  // From here n is the next free slot of the parameter vector. In GLS mode the constant is a
  // regression item and takes no slot.
  if (with_constant && !m.gls) {
    m.constant = true;
    m.constant_index = n++;
    run.labels.emplace_back("CONSTANT");
  }
  // The offsets are handed out in the same order as the labels below, and the two must stay in
  // step. With a constant, AR lags 1 and 2 and MA lag 1, the offsets are 1 for AR, 3 for the empty
  // SAR, 3 for MA and 4 for SMA, and n ends at 4.
  for (ArimaLagList* list : {&m.ar, &m.sar, &m.ma, &m.sma}) {
    list->offset = n;
    n += static_cast<std::int64_t>(list->lags.size());
  }
  // Taken before the inputs add to n, so it counts the AR and MA coefficients alone; the Q
  // statistic uses it.
  m.arma_count = n - (m.constant ? 1 : 0);
  for (std::int64_t l : m.ar.lags) Label(run.labels, "AR", l);
  for (std::int64_t l : m.sar.lags) Label(run.labels, "SAR", l);
  for (std::int64_t l : m.ma.lags) Label(run.labels, "MA", l);
  for (std::int64_t l : m.sma.lags) Label(run.labels, "SMA", l);

  // Inputs: the regressor card, or the transfer cards.
  std::vector<const language::SERIES*> input_series;
  if (estimation::OptionSwitch(kReg) || estimation::OptionSwitch(kGls)) {
    const std::int64_t expected = estimation::OptionSet(kEnt) ? estimation::OptionInteger(kEnt) : 0;
    // A regressor is a transfer input with a single numerator term at lag 0 and its own lag as the
    // shift, so the code below can treat both forms alike.
    for (const transform::LaggedSeries& v : transform::ReadRegressorCard(expected)) {
      ArimaInput in;
      in.kind = 0;
      in.numerator = {0};
      in.shift = v.lag;
      m.inputs.push_back(in);
      input_series.push_back(v.series);
    }
  } else {
    const std::int64_t count = estimation::OptionInteger(kInp);
    // numerator and denominator: a lag count, or the lags as an INTEGER or REAL array
    language::TypeTable& table = language::GetTypeTable();
    const std::int64_t lag_arrays = table.Intern(language::kCatAlternative, language::kTypeVectorInteger,
                                                 language::kTypeVectorReal);
    const std::int64_t count_or_lags = table.Intern(language::kCatAlternative, language::kTypeInteger, lag_arrays);
    const std::vector<std::int64_t> types = {language::kTypeSeriesReal, count_or_lags, count_or_lags, language::kTypeInteger};
    for (std::int64_t i = 0; i < count; ++i) {
      const std::vector<interp::CardItem> card = interp::NextSupplementaryCard(i, types);
      // A card may have fewer fields than the type list; the ones left out read as empty items and
      // take their defaults.
      auto item = [&](std::size_t k) { return k < card.size() ? card[k] : interp::CardItem{}; };
      if (item(0).type == 0 || item(0).value == nullptr) runtime::ReportError(kErrCardSeries, "series", 1L);
      ArimaInput in;
      in.kind = 1;
      // A numerator count of 1 with shift 2 puts coefficients on the series at lags 2 and 3.
      in.numerator = CardLags(item(1), true);
      in.denominator = CardLags(item(2), false);
      in.shift = item(3).type == language::kTypeInteger && item(3).value != nullptr ? *static_cast<std::int64_t*>(item(3).value) : 0;
      m.inputs.push_back(in);
      input_series.push_back(static_cast<const language::SERIES*>(item(0).value));
    }
  }
  // In GLS mode the inputs become regression items further down and are estimated outside the
  // optimiser's vector, so they get neither offsets nor labels here.
  if (!m.gls) {
    for (std::size_t i = 0; i < m.inputs.size(); ++i) {
      ArimaInput& in = m.inputs[i];
      char name[17];
      language::SeriesNameOf(input_series[i], name);
      in.numerator_offset = n;
      n += static_cast<std::int64_t>(in.numerator.size());
      in.denominator_offset = n;
      n += static_cast<std::int64_t>(in.denominator.size());
      // A regressor is labelled with its plain name. For a transfer input X with numerator count
      // 1, denominator count 1 and shift 2 the labels are N_X{2}, N_X{3} and D_X{1}, matching the
      // order of the offsets.
      if (in.kind == 0) {
        if (in.shift == 0) run.labels.emplace_back(name);
        else Label(run.labels, name, in.shift);
        continue;
      }
      const std::string num = std::string("N_") + name, den = std::string("D_") + name;
      for (std::int64_t k : in.numerator) Label(run.labels, num.c_str(), in.shift + k);
      for (std::int64_t j : in.denominator) Label(run.labels, den.c_str(), j);
    }
  }

  // Estimation range. Under ML with a given start the differencing span is not needed
  // before it: the differencing moves into the model when the range has gaps.
  m.presample = m.ml ? 0 : ar_span;
  const std::int64_t dspan = m.differencing_span;
  const bool start_given = transform::EntryParameter(2) != transform::kNotGiven;
  const std::int64_t fit_span = m.ml && start_given && !m.gls ? 0 : dspan;
  estimation::ESample& s = run.sample;
  // The sample is fitted to y at lag 0 and again at the farthest lag the fit reads, and entries
  // with missing values are dropped at the same two lags. For conditional least squares with AR
  // lag 2 and one difference that lag is 2 + 1 = 3.
  s.start = transform::EntryParameter(2);
  s.end = transform::EntryParameter(3);
  s.pending = true;
  language::ESample::FitToSeries(s, y, 0);
  language::ESample::FitToSeries(s, y, m.presample + fit_span);
  const auto smpl = transform::OptionFormula(kSmp);
  language::ESample::ApplySmpl(s, smpl.OrNull());
  language::ESample::DropMissing(s, y, 0);
  language::ESample::DropMissing(s, y, m.presample + fit_span);
  for (std::size_t i = 0; i < m.inputs.size(); ++i) {
    const ArimaInput& in = m.inputs[i];
    // A constant needs no data; its values are filled in below without reading the series.
    if (language::IsConstantSeries(input_series[i])) continue;
    // The farthest entry of the input that is read: shift 1, numerator lags to 2, presample 2 and
    // one difference give 1 + 2 + 2 + 1 = 6.
    const std::int64_t far = in.shift + in.numerator.back() + m.presample + (inputs_differenced ? dspan : 0);
    language::ESample::FitToSeries(s, input_series[i], in.shift);
    language::ESample::FitToSeries(s, input_series[i], far);
    language::ESample::DropMissing(s, input_series[i], in.shift);
    language::ESample::DropMissing(s, input_series[i], far);
  }
  language::ESample::TrimExcluded(s, false);
  language::ESample::Normalize(s);
  if (s.start == -32765 || s.end == -32765) runtime::ReportError(kErrRange);
  // If either bound was a default, the user never typed a reversed range, so the general range
  // error is raised; otherwise the message quotes both bounds.
  if (s.end < s.start) {
    if (s.end_defaulted || s.start_defaulted) runtime::ReportError(kErrRange);
    runtime::ReportError(511, static_cast<long>(s.start), static_cast<long>(s.end));
  }
  if (language::ESample::Count(s) == 0) runtime::ReportError(kErrRange);
  // Without exact likelihood each entry from start to end must be usable: one exclusion in 1 to
  // 100 leaves a count of 99 against a length of 100 and is refused.
  if (!m.ml && language::ESample::Count(s) != s.end - s.start + 1) runtime::ReportError(kErrGaps, "BOXJENK without MAXL", "a sample with gaps");
  // Fewer usable entries than free parameters leave nothing to estimate them from.
  const std::int64_t free_parameters =
      n + (m.gls ? static_cast<std::int64_t>(m.inputs.size()) + (with_constant ? 1 : 0) : 0) +
      (estimation::OptionGiven(kSv) ? 0 : 1) + (estimation::OptionSwitch(kDem) ? 1 : 0);
  // A constant, one AR and one MA coefficient plus the variance make 4, so 3 usable entries are
  // refused. GLS items are not part of n and are counted separately. Outliers found by the search
  // come later and are not in this count.
  if (language::ESample::Count(s) < free_parameters)
    runtime::ReportError(kErrTooFewEntries, "BOXJENK", static_cast<long>(language::ESample::Count(s)),
                         static_cast<long>(free_parameters));
  // The bounds are final from here on; the arrays below are sized from them.
  m.start = s.start;
  m.end = s.end;
  m.mask = s.mask;
  m.mask_origin = s.mask_origin;

  // Differencing in the model: a given start under ML whose range has an exclusion mask,
  // or entries whose differences cannot be formed from the data.
  if (m.ml && start_given && !m.gls && dspan > 0) {
    // A start that was not given already leaves room for the differences, because the range was
    // fitted with the full differencing span. A given start was not, so its first differences may
    // reach entries without data.
    bool gaps = s.mask != nullptr;
    for (std::int64_t t = m.start; t <= m.end && !gaps; ++t)
      if (m.Included(t) && !Valid(Differenced(y, t, 0, m.differencing))) gaps = true;
    m.differencing_in_model = gaps;
  }
  // Working data.
  const std::int64_t ma_span = m.ma.Largest() + m.sma.Largest();
  // The arrays start before the sample to leave room for lags. With start 10, presample 2, AR lag
  // 2 and MA lag 1, w begins at 8, u at 6 and e at 8.
  m.w.Allocate(m.start - m.presample, m.end);
  m.u.Allocate(m.start - m.presample - ar_span, m.end);
  m.e.Allocate(m.start - ma_span - 1, m.end);
  double sum = 0;
  std::int64_t count = 0;
  // The loop fills the presample too, but the mean and the missing flag look at included entries
  // from start on.
  for (std::int64_t t = m.w.first; t <= m.end; ++t) {
    m.w[t] = m.differencing_in_model ? y->Value(t) : Differenced(y, t, 0, m.differencing);
    if (t >= m.start && m.Included(t) && Valid(m.w[t])) {
      sum += m.w[t];
      ++count;
    } else if (t >= m.start && m.Included(t)) {
      m.has_missing = true;
    }
  }
  // With no valid entry the mean is 0, not a division by zero.
  const double mean = count > 0 ? sum / static_cast<double>(count) : 0.0;
  const bool demean = estimation::OptionSwitch(kDem);
  if (demean)
    for (std::int64_t t = m.w.first; t <= m.end; ++t)
      if (Valid(m.w[t])) m.w[t] -= mean;
  run.critical = estimation::OptionSet(kCri) && Valid(estimation::OptionReal(kCri)) ? estimation::OptionReal(kCri)
                                                                                        : estimation::OutlierCriticalValue(count);
  // Inputs over their own ranges.
  for (std::size_t i = 0; i < m.inputs.size(); ++i) {
    ArimaInput& in = m.inputs[i];
    // The data are indexed by the input's own entries, before the shift: start 10, presample 2,
    // shift 1 and largest numerator lag 2 begin at 5. A reader at entry t has to subtract the
    // shift itself.
    in.first = m.start - m.presample - in.shift - in.numerator.back();
    in.last = m.end - in.shift;
    const std::int64_t den = in.denominator.empty() ? 0 : in.denominator.back();
    in.data.Allocate(in.first, in.last);
    // The filtered series gets extra room in front for the largest denominator lag.
    in.filtered.Allocate(in.first - den, in.last);
    const bool constant_series = language::IsConstantSeries(input_series[i]);
    for (std::int64_t t = in.first; t <= in.last; ++t) {
      // The difference of a constant is 0, so it is set directly; without differencing it is 1.
      if (constant_series) in.data[t] = inputs_differenced && dspan > 0 ? 0.0 : 1.0;
      else in.data[t] = inputs_differenced ? Differenced(input_series[i], t, 0, m.differencing) : input_series[i]->Value(t);
      // Missing input values enter the calculation as 0.
      if (!Valid(in.data[t])) in.data[t] = 0.0;
    }
  }
  // Data whose squares overflow leave no residuals and no sums to work with.
  double largest = LargestMagnitude(m.w.values.data(), static_cast<std::int64_t>(m.w.values.size()));
  for (const ArimaInput& in : m.inputs)
    largest = std::max(largest, LargestMagnitude(in.data.values.data(), static_cast<std::int64_t>(in.data.values.size())));
  CheckCrossProducts("BOXJENK", largest, static_cast<std::int64_t>(m.w.values.size()));
  // GLS mode: every input (and the constant) is a regression item over the range.
  if (m.gls) {
    // The constant is pushed first, so it leads the regression block. Items, labels, series and
    // lags grow together here, because the equation code reads them at one common index.
    if (with_constant) {
      ArimaItem item;
      item.data.Allocate(m.start, m.end);
      for (std::int64_t t = m.start; t <= m.end; ++t) item.data[t] = dspan > 0 ? 0.0 : 1.0;
      m.items.push_back(std::move(item));
      run.item_labels.emplace_back("CONSTANT");
      run.item_series.push_back(language::GetConstantSeries());
      run.item_lags.push_back(0);
    }
    for (std::size_t i = 0; i < m.inputs.size(); ++i) {
      const ArimaInput& in = m.inputs[i];
      ArimaItem item;
      item.data.Allocate(m.start, m.end);
      // This is where the shift is applied; item data are indexed by the sample entry.
      for (std::int64_t t = m.start; t <= m.end; ++t) item.data[t] = in.data[t - in.shift];
      m.items.push_back(std::move(item));
      char name[17];
      language::SeriesNameOf(input_series[i], name);
      std::vector<std::string> one;
      if (in.shift == 0) one.emplace_back(name);
      else Label(one, name, in.shift);
      run.item_labels.push_back(one[0]);
      run.item_series.push_back(input_series[i]);
      run.item_lags.push_back(in.shift);
    }
    // Once they are items the inputs must leave the list, or they would be in the model twice. The
    // count recorded next separates the regressors from the card from outliers added later.
    m.inputs.clear();
    m.card_regressors = m.RegressionCount();
  }
  // An outlier in the undifferenced series may lie in the entries that differencing uses up, so
  // the range for them begins that much earlier.
  run.outlier_first = m.start - dspan;

  // Starting values.
  m.coefficients.assign(static_cast<std::size_t>(n), 0.1);
  std::vector<double> x(static_cast<std::size_t>(n), 0.1);
  // Each total is shared equally among the lags of its list: two AR lags start at 0.4 each. An
  // empty list skips the loop and so never divides by zero. The constant and the input
  // coefficients stay at 0.1.
  auto fill = [&](const ArimaLagList& l, double total) {
    for (std::size_t i = 0; i < l.lags.size(); ++i) x[static_cast<std::size_t>(l.offset) + i] = total / static_cast<double>(l.lags.size());
  };
  fill(m.ar, 0.8);
  fill(m.sar, 0.7);
  fill(m.ma, 0.3);
  fill(m.sma, 0.2);
  // Values replace the starts from the first slot on, in the layout order set above. Surplus
  // values are ignored, and slots beyond the vector keep their defaults.
  if (auto* init = estimation::OptionObject<language::MATRIX>(kIni)) {
    if (init->RawData() == nullptr || init->ElementCount() == 0) runtime::ReportError(kErrNoData, init->Name());
    const auto* v = static_cast<const double*>(init->RawData());
    for (std::int64_t i = 0; i < std::min<std::int64_t>(init->ElementCount(), n); ++i) x[static_cast<std::size_t>(i)] = v[i];
  }
  if (estimation::OptionGiven(kSv)) {
    const auto sv = transform::OptionFormula(kSv);
    m.fixed_variance = true;
    // The formula is evaluated as of the first sample entry. The current entry is put back before
    // the error is raised, so the check on the value has to wait until after that.
    const std::int64_t saved = interp::CurrentEntry();
    interp::CurrentEntry() = m.start;
    double value = runtime::MissingValue();
    // A failed evaluation, a missing value and a value of zero or less all become missing, so a
    // single test below covers them.
    if (!sv.Evaluate(&value) || !Valid(value) || value <= 0) value = runtime::MissingValue();
    interp::CurrentEntry() = saved;
    if (!Valid(value)) runtime::ReportError(kErrOutOfRange, "SV", value, ">0");
    m.variance = value;
  }
  // The filter is set up after the orders, the range, the working data and a fixed variance are in
  // place.
  if (m.ml) KalmanSetup(m);
  m.engine_filter = m.differencing_in_model;

  // Optimisation.
  Optimizer& o = run.record;
  Optimizer::Clear(o);
  Optimizer::Init(o, n, false);
  run.trace = estimation::OptionSwitch(kTra);
  run.print = estimation::OptionSwitch(kPri);
  o.trace = run.trace ? 1 : 0;
  o.settings.subiterations = static_cast<std::int32_t>(estimation::OptionInteger(kSub));
  if (estimation::OptionSet(kCvc) && Valid(estimation::OptionReal(kCvc))) o.settings.criterion = estimation::OptionReal(kCvc);
  // Init has to come first, since it gives the record its n parameters. The callbacks are bound
  // next because binding reads both that count and the final sample.
  std::copy(x.begin(), x.end(), o.x());
  BindBoxJenkCallbacks(run);
  const std::int64_t choice = estimation::OptionGiven(kMet) ? std::clamp<std::int64_t>(estimation::OptionInteger(kMet), 1, 9) : 1;
  const std::int32_t method = kMethodCodes[choice - 1];
  const double t0 = estimation::OptionSet(kT0) ? estimation::OptionReal(kT0) : 0.0;
  // The preliminary pass leaves its point in the record, and the main method starts from there.
  // The clamp to 8 shuts out the last entry of the table, which just evaluates.
  if (estimation::OptionSet(kPme) && estimation::OptionInteger(kPit) > 0) {
    const std::int32_t pre = kMethodCodes[std::clamp<std::int64_t>(estimation::OptionInteger(kPme), 1, 8) - 1];
    RunBoxJenkMethod(run, pre, estimation::OptionInteger(kPit), t0);
  }
  const std::int64_t limit = estimation::OptionInteger(kIte);
  RunBoxJenkMethod(run, method, limit, t0);
  if (search) {
    int pass = 1;
    // Each round adds one outlier and estimates the model again from the current point, so the
    // next scan works on the refitted model. The room is checked before adding, which keeps the
    // number of added items within kOutlierRoom.
    while (ForwardAdditionScan(run, pass)) {
      if (m.RegressionCount() - m.card_regressors >= kOutlierRoom) {
        runtime::ReportWarning(4640, static_cast<long>(kOutlierRoom));
        break;
      }
      AddBestOutlier(run);
      o.status = 0;
      // RunBoxJenkMethod resets the status and the iteration count itself, but not the distance
      // scale; without this the refit would begin with the scale the last one ended on.
      o.iteration = 0;
      o.function_calls = 0;
      o.distance_scale = 1.0;
      RunBoxJenkMethod(run, method, limit, t0);
      ++pass;
    }
    // Deletion starts after the additions are finished, with a new estimation after each pass that
    // returns true.
    for (int back = 1; BackwardDeletionPass(run, back); ++back) {
      o.status = 0;
      o.iteration = 0;
      o.distance_scale = 1.0;
      RunBoxJenkMethod(run, method, limit, t0);
    }
  }
  const bool gauss = method == static_cast<std::int32_t>(OptimizerMethod::kGaussNewton);
  std::vector<double> arma_covariance;
  // RunBoxJenkMethod ends Gauss-Newton with an evaluation at the last point, so this is the
  // inverse cross product at the estimates. Other methods leave nothing here that is used as a
  // covariance.
  if (gauss && n > 0) arma_covariance.assign(o.inverse_hessian(), o.inverse_hessian() + o.PackedSize());

  // Final evaluation.
  m.final_mode = true;
  // The last evaluation may have been a numerical derivative with one coefficient moved by a small
  // step. Evaluating again at the estimates brings the residuals, the regression block and the
  // likelihood back in line with them.
  const bool final_ok = BoxJenkResiduals(o.x(), o.gn.residuals, s, &run);
  const double logl = m.ml && final_ok ? m.log_likelihood : runtime::MissingValue();

  // The reported vector: regression items first in GLS mode.
  const std::int64_t k = m.gls ? m.RegressionCount() : 0;
  // Two regression items and three model coefficients make 5, and the packed covariance then holds
  // 5 * 6 / 2 = 15 elements.
  const std::int64_t total = n + k;
  std::vector<double> coefficients(static_cast<std::size_t>(total));
  std::vector<std::string> labels;
  std::vector<double> covariance(static_cast<std::size_t>(total * (total + 1) / 2), 0.0);
  std::vector<ArimaArray> item_derivatives;
  if (m.gls) {
    for (std::int64_t j = 0; j < k; ++j) {
      coefficients[static_cast<std::size_t>(j)] = m.regression[static_cast<std::size_t>(j)];
      labels.push_back(run.item_labels[static_cast<std::size_t>(j)]);
    }
    for (std::int64_t i = 0; i < n; ++i) {
      coefficients[static_cast<std::size_t>(k + i)] = o.x()[i];
      labels.push_back(run.labels[static_cast<std::size_t>(i)]);
    }
    // GLSDerivatives adds outer products into the matrix before inverting it, so it must arrive
    // filled with zeros. It ends with an evaluation at the estimates, which leaves the model's
    // residuals valid for the code below.
    if (final_ok) GLSDerivatives(run, item_derivatives, covariance.data());
  } else {
    std::copy_n(o.x(), n, coefficients.data());
    labels = run.labels;
    if (!arma_covariance.empty()) std::copy(arma_covariance.begin(), arma_covariance.end(), covariance.begin());
  }

  // Results record and report.
  estimation::RegressionResults r;
  estimation::RegressionResults::Init(r);
  // The count has to be set before Allocate sizes the arrays. The label block is cleared for at
  // least one label, also when there are no coefficients.
  r.regressor_count = total;
  estimation::RegressionResults::Allocate(r, 0);
  std::memset(r.labels, 0, static_cast<std::size_t>(std::max<std::int64_t>(total, 1)) * estimation::kLabelSize);
  for (std::int64_t i = 0; i < total; ++i)
    std::snprintf(r.labels + i * static_cast<std::int64_t>(estimation::kLabelSize), estimation::kLabelSize, "%s",
                  labels[static_cast<std::size_t>(i)].c_str());
  std::copy(coefficients.begin(), coefficients.end(), r.coefficients);
  std::copy(covariance.begin(), covariance.end(), r.covariance);
  // The store is indexed by entry number, hence the length of end + 1. Entries before the start
  // and excluded ones stay missing.
  std::vector<double> residual_store(static_cast<std::size_t>(m.end + 1), runtime::MissingValue());
  for (std::int64_t t = m.start; t <= m.end; ++t)
    if (m.Included(t)) residual_store[static_cast<std::size_t>(t)] = m.e[t];
  std::vector<double> dependent_store(static_cast<std::size_t>(m.end + 1), runtime::MissingValue());
  for (std::int64_t t = m.start; t <= m.end; ++t) dependent_store[static_cast<std::size_t>(t)] = m.w[t];
  r.sample = s;
  // The record points into the local vectors, so they have to outlive its use.
  r.residuals = residual_store.data();
  r.dependent = y;
  r.dependent_values = dependent_store.data();
  r.state = 79;
  r.covariance_mode = 1;
  r.variance_mode = m.fixed_variance ? 1 : 0;
  r.least_squares = true;
  // For other methods outside GLS, or after a failed final evaluation, the covariance is still
  // zeros. This switch keeps those zeros from being shown as standard errors, here in the table
  // and later in %STDERRS.
  r.covariance_switch = (gauss || m.gls) && final_ok ? 1 : 0;
  r.AdjustmentA() = estimation::OptionSet(kDfc) ? estimation::OptionInteger(kDfc) : 0;
  r.AdjustmentB() = 0;
  // The variance counts as a parameter unless it is fixed, and a subtracted mean counts as one:
  // three coefficients with DEMEAN and a free variance give 5.
  r.FreeParameters() = total + (m.fixed_variance ? 0 : 1) + (demean ? 1 : 0);
  r.log_likelihood = logl;
  r.function_value = logl;
  estimation::RegressionResults::TakeSampleArrays(r, s.end);
  const bool print = run.print && method != static_cast<std::int32_t>(OptimizerMethod::kEvaluateOnly);
  estimation::REGOUT report(print);
  const bool initial = method == static_cast<std::int32_t>(OptimizerMethod::kInitialGuess);
  std::string method_text = initial ? std::string("Initial Guess")
                                    : std::string(m.ml ? "ML " : "LS ") + std::string(Optimizer::MethodName(o));
  report.Header(r, estimation::OptionText(kTit), "Box-Jenkins", method_text.c_str());
  // Convergence is reported just for methods that search, and only if there is something to search
  // for.
  if (n > 0 && !initial && method != static_cast<std::int32_t>(OptimizerMethod::kEvaluateOnly)) report.Convergence(o);
  char line[160];
  if (sd != 0) std::snprintf(line, sizeof line, "Dependent Variable %s, differenced %ld Regular/%ld Seasonal", yname, static_cast<long>(d), static_cast<long>(sd));
  else if (d != 0) std::snprintf(line, sizeof line, "Dependent Variable %s, differenced %ld times", yname, static_cast<long>(d));
  else std::snprintf(line, sizeof line, "Dependent Variable %s", yname);
  report.AddText(line);
  report.Statistics(r, residual_store.data(), dependent_store.data(), kBoxStatistics);
  report.QStatistic(residual_store.data(), s, m.arma_count);
  estimation::REGTABLEOUTPUT table = estimation::REGTABLEOUTPUT::Of(r);
  table.dependent = y;
  table.count = total;
  table.mode = 1;
  table.show_errors = r.covariance_switch != 0;
  table.untested_missing = true;
  report.CoefficientTable(table);
  report.Output();
  const bool vcv = estimation::OptionSwitch(kVcv);
  // Without a valid covariance there is nothing to print, even when it was asked for.
  if (vcv && r.covariance_switch != 0) estimation::ShowRegressionCovariance(r);
  estimation::PublishRegression(r, vcv, kPublishBox);
  {
    // The standard errors and t statistics as the table shows them: missing without a
    // covariance, and a zero standard error tests nothing.
    std::vector<double> errors(static_cast<std::size_t>(total), runtime::MissingValue()), tstats(errors);
    // Without a covariance the loop does not run and both arrays stay missing. A zero standard
    // error is stored as 0 with a missing t statistic, which avoids a division by zero.
    for (std::int64_t i = 0; i < total && r.covariance_switch != 0; ++i)
      if (r.standard_errors[i] != 0) {
        errors[static_cast<std::size_t>(i)] = r.standard_errors[i];
        tstats[static_cast<std::size_t>(i)] = r.t_statistics[i];
      } else {
        errors[static_cast<std::size_t>(i)] = 0.0;
      }
    language::SetReservedArray("%STDERRS", total, 1, errors.data());
    language::SetReservedArray("%TSTATS", total, 1, tstats.data());
  }
  estimation::PublishConvergence(o);
  double rss = 0;
  for (std::int64_t t = m.start; t <= m.end; ++t)
    if (m.Included(t) && Valid(m.e[t])) rss += m.e[t] * m.e[t];
  if (!final_ok) {
    // The final coefficients are a rejected point: no residuals, so no sums of them.
    rss = runtime::MissingValue();
    language::SetReservedScalar("%RSS", rss);
    language::SetReservedScalar("%SIGMASQ", rss);
  }
  // The value follows the criterion of the fit: the log likelihood under ML, the residual sum of
  // squares otherwise, and missing in both cases when the final evaluation failed.
  language::SetReservedScalar("%FUNCVAL", m.ml ? logl : rss);
  language::SetReservedScalar("%LOGL", logl);  // missing under least squares

  // Stored series.
  language::StoreResiduals(residual_store.data(), transform::SeriesParameter(4), {s.start, s.end}, y->Name());
  if (language::SERIES* target = transform::SeriesParameter(5)) target->SetFromArray(coefficients.data(), total);
  // The struct holds references to the run and to input_series, so it must not outlive this call.
  BoxJenkEquations equations{run, y, coefficients.data(), total, demean ? mean : 0.0, demean, inputs_differenced,
                             input_series, r.seesq};
  // Called even when no equation was asked for, because it also records the terms as the last
  // regression's equation.
  DefineBoxJenkEquation(equations, estimation::OptionObject<language::EQUATION>(kDef), residual_store.data());
  if (auto* mea = estimation::OptionObject<language::EQUATION>(kMea)) DefineBoxJenkMean(equations, mea);
  // The option was refused earlier outside GLS mode, so regression items are what this works from.
  if (auto* adj = estimation::OptionObject<language::SERIES>(kAdj)) {
    ArimaArray fitted;
    RegressionEffects(run, coefficients.data(), fitted);
    WriteSeries(adj, fitted.first, fitted.last, fitted);
  }
  // The derivative series go with Gauss-Newton. Under GLS they come from GLSDerivatives,
  // regression items first, and are 0 if the final evaluation failed; otherwise they are the ones
  // left by the optimiser's last evaluation.
  if (auto* der = estimation::OptionObject<language::MATRIX>(kDer); der != nullptr && gauss) {
    const std::vector<void*> elements = language::DimensionForOutput(der, total, 1);
    for (std::int64_t i = 0; i < total && i < static_cast<std::int64_t>(elements.size()); ++i) {
      auto* series = static_cast<language::SERIES*>(elements[static_cast<std::size_t>(i)]);
      language::SERIES::BeginWrite(series, {s.start, s.end});
      for (std::int64_t t = s.start; t <= s.end; ++t) {
        double v;
        if (m.gls) v = static_cast<std::size_t>(i) < item_derivatives.size() ? item_derivatives[static_cast<std::size_t>(i)][t] : 0.0;
        else v = o.gn.derivatives[static_cast<std::size_t>(i)][t];
        *static_cast<double*>(language::SERIES::EntryAddress(series, t)) = v;
      }
    }
  }
}

void InstallBoxJenkHandler() {
  // Row numbers start at 1 and the table at 0, hence k - 1. The loop does not stop at the first
  // match, so each dispatched row with this key gets the handler.
  const auto table = interp::InstructionTable();
  for (int k = interp::kFirstDispatchedRow; k <= interp::kInstructionCount; ++k)
    if (std::string_view(table[static_cast<std::size_t>(k - 1)].key) == "BOX") interp::RegisterInstructionHandler(k, &InstrBOX);
}

}  // namespace quob::timeseries

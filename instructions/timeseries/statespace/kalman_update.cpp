// KALMAN: updates an estimated system's coefficients by one entry with the Kalman filter of
// a regression whose coefficients follow a random walk (forward, backward, adding or
// dropping an entry, with drift covariances and discounting, or on temporary copies).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "estimation/least_squares/estimation_report.h"
#include "estimation/least_squares/regression_results.h"
#include "estimation/least_squares/regressor_list.h"
#include "estimation/least_squares/row_source.h"
#include "instructions/timeseries/data_overflow.h"
#include "instructions/timeseries/systems/system_equation_output.h"
#include "instructions/timeseries/systems/system_instructions.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/instructions/equation_handler_support.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "interpreter/reader/system_definition.h"
#include "language/equation.h"
#include "language/matrix.h"
#include "language/model.h"
#include "language/predefined_types.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "numerics/packed_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

enum KalmanOption : int {
  kPri, kFte, kBac, kRty, kSta, kSmp, kDro, kAdd, kCha, kTem, kRes, kCoe, kCoh, kTit, kY, kX, kV, kDis,
};
// RTY's values. kRecursive is not tested by name: a value other than the first three takes the
// scaled branch where the step residual is formed.
enum ResidualKind : std::int64_t { kAll = 1, kCurrent = 2, kOneStep = 3, kRecursive = 4 };

constexpr int kNoCompletedSystem = 1104;
constexpr int kNotEstimated = 1107;
constexpr int kDropAndAdd = 1109;
constexpr int kDropOutside = 1110;
constexpr int kCohManyEquations = 1111;
constexpr int kErrNoData = 601;
constexpr int kErrDimensions = 605;
constexpr int kErrNoSeries = 615;
constexpr int kNotAbove = 1505;

bool Valid(double v) { return runtime::IsValidValue(v); }

// The values of a VECTOR option (error 601 without data, 605 for fewer than needed).
const double* VectorOption(int k, std::int64_t needed, const char* name) {
  // Null means that the option was not written, and callers test for that. The steps below
  // dereference what each check tested, so they rely on ReportError not returning.
  if (!interp::OptionWritten(k)) return nullptr;
  language::MATRIX* m = interp::OptionArray(k);
  if (m == nullptr || m->RawData() == nullptr) runtime::ReportError(kErrNoData, m != nullptr ? m->Name() : name);
  if (m->ElementCount() < needed)
    runtime::ReportError(kErrDimensions, static_cast<long>(needed), 1L, static_cast<long>(m->Rows()), static_cast<long>(m->Cols()));
  return static_cast<const double*>(m->RawData());
}

// Checks the rows alone, because callers read the array as a packed lower triangle of k(k+1)/2
// elements; the row count therefore stands for both dimensions in the error.
double* CovarianceArray(language::MATRIX* m, std::int64_t k) {
  if (m == nullptr) runtime::ReportError(kErrNoSeries, 0L, 0L);
  if (m->RawData() == nullptr) runtime::ReportError(kErrNoData, m->Name());
  if (m->Rows() != k)
    runtime::ReportError(kErrDimensions, static_cast<long>(k), static_cast<long>(k), static_cast<long>(m->Rows()),
                         static_cast<long>(m->Rows()));
  return static_cast<double*>(m->RawData());
}

language::SERIES* NumberedSeries(std::int64_t number) {
  const std::int64_t have = language::RealSeriesCount() - 1;
  // Creates just the shortfall: with 12 series present and number 14, two are added.
  if (number > have) language::CreateNumberedSeries(number - have, language::kTypeReal);
  return language::GetSeriesByNumber(number);
}

// A null target or a negative entry stores nothing, so callers may pass an unresolved series.
// StorageFirst is read after BeginWrite, in case preparing the write changes the storage.
void StoreAt(language::SERIES* target, std::int64_t t, double value) {
  if (target == nullptr || t < 0) return;
  auto* data = static_cast<double*>(language::SERIES::BeginWrite(target, {t, t}));
  data[t - target->StorageFirst()] = value;
}

// The state of one step of one equation with its own covariance array.
struct StepState {
  // One StepState outlives the loop over equations. An equation without its own covariance array
  // takes sigma, s, P and x_usable as the last equation with one left them, so these must not be
  // cleared at the top of each pass.
  std::vector<double> sigma_copy, s;
  double* sigma = nullptr;
  double P = 0;
  bool x_usable = false;
};

}  // namespace

// Works in four stages: it resolves the entry a and the new range, builds a temporary record r for
// the report, updates and shows each equation in turn, and last records the range in the model and
// the last regression. With X there is no entry, so the data come from the options and the last
// stage is left out.
void InstrKAL() {
  interp::SystemDefinition& s = interp::GetSystemDefinition();
  if (s.state != 3 || s.numEquations <= 0) runtime::ReportError(kNoCompletedSystem);
  const bool has_x = interp::OptionWritten(kX), has_add = interp::OptionWritten(kAdd),
             has_drop = interp::OptionWritten(kDro), has_start = interp::OptionWritten(kSta);
  // In state 1 there is no estimated range to continue from, so the call must name its entry with
  // START or ADD or bring its own X.
  if (s.kalmanState == 1 && !has_start && !has_add && !has_x) runtime::ReportError(kNotEstimated);
  const std::int64_t n = s.numEquations;
  std::vector<language::SERIES*> resids;
  if (language::MATRIX* m = interp::OptionArray(kRes)) {
    language::MATRIX::Dimension(m, n, 1);
    for (std::int64_t i = 1; i <= n; ++i)
      resids.push_back(static_cast<language::SERIES*>(language::MATRIX::VectorElementAddress(m, i)));
  }
  language::MATRIX* coh = interp::OptionArray(kCoh);
  if (coh != nullptr && n > 1) {
    runtime::ReportWarning(kCohManyEquations);
    coh = nullptr;
  }
  const interp::ParameterBlock& block = interp::CurrentParameters();
  // A parameter that is missing or has type 0 reads as 0, which leaves its switch off.
  auto integer_parameter = [&](int k) {
    return block.Count() >= k && block.Record(k).type != 0 ? block.Record(k).Integer() : 0;
  };
  language::SERIES* first_residual = transform::SeriesParameter(1);
  language::SERIES* first_coefficient = transform::SeriesParameter(2);
  const bool print = interp::OptionOn(kPri) || integer_parameter(3) != 0;
  const bool tests = (interp::OptionOn(kFte) || integer_parameter(4) != 0) && s.varForm != 0;
  const bool output = print || tests || first_residual != nullptr || !resids.empty();
  if (has_drop && has_add) runtime::ReportError(kDropAndAdd);
  const bool temporary = interp::OptionOn(kTem);
  const std::int64_t rtype = interp::OptionWritten(kRty) ? interp::OptionCount(kRty) : kAll;
  const double discount = interp::OptionWritten(kDis) ? interp::OptionRealValue(kDis) : 1.0;
  // Written as a negation so that a NaN is refused too; the covariance is divided by this value
  // below.
  if (!(discount > 0)) runtime::ReportError(kNotAbove, "DISCOUNT option", discount, ">0");

  // The entry and the range.
  estimation::RegressionResults* last = estimation::LastRegressionExists() ? &estimation::MutableLastRegressionRecord() : nullptr;
  std::int64_t start = last != nullptr ? last->sample.start : 0, end = last != nullptr ? last->sample.end : 0;
  // The old range is kept because start and end move below, while the old mask and the copies in
  // the last record still describe the old one.
  const std::int64_t old_start = start, old_end = end;
  bool entry = !has_x;
  std::int64_t a = 0;
  std::int32_t kalman_state = s.kalmanState;
  if (has_x) {
    if (has_add) {
      a = interp::OptionCount(kAdd);
      entry = false;
    }
  } else if (has_drop) {
    a = interp::OptionCount(kDro);
    if (a < start || a > end)
      runtime::ReportError(kDropOutside, static_cast<long>(a), static_cast<long>(start), static_cast<long>(end));
  } else if (has_add) {
    a = interp::OptionCount(kAdd);
  } else if (has_start) {
    a = interp::OptionCount(kSta);
    // Changes the local copy only; s.kalmanState is written at the very end, so an error on the
    // way leaves the system's state as it was.
    kalman_state = 1;
  } else if (interp::OptionOn(kBac)) {
    a = start - 1;
    start = a;
  } else {
    a = end + 1;
    end = a;
  }
  if (entry) {
    // State 1 collapses the range to the single entry a, whatever the last regression covered.
    if (kalman_state == 1) start = end = a;
    end = std::max(end, a);
    // Dropping the first entry shortens the range; another one stays inside it and is masked out
    // instead. From 10 to 50, dropping 10 gives 11 to 50, while dropping 50 keeps 10 to 50 with a
    // zero in the mask at 50.
    if (has_drop && a == start) start = a + 1;
  }

  // The per-step residual series (only without RTY=ALL and with an entry).
  std::int64_t step_series = 0;
  // The per-step residuals go to consecutive series, one for each equation, from the first
  // residual parameter or else the first RESIDS element. Zero means that none are stored.
  if (rtype != kAll && entry) {
    if (first_residual != nullptr && first_residual->Number() >= 1) step_series = first_residual->Number();
    else if (!resids.empty() && resids[0] != nullptr && resids[0]->Number() >= 1) step_series = resids[0]->Number();
  }

  const double* x_values = nullptr;
  std::int64_t largest = 0;
  for (const language::EQUATION* eq : s.equations) largest = std::max(largest, eq->size);
  // One X vector serves all equations, so it must be as long as the largest of them; each reads
  // its first k values.
  if (has_x) x_values = VectorOption(kX, largest, "X");
  const double* y_values = VectorOption(kY, n, "Y");
  const double* v_values = VectorOption(kV, n, "V");

  // The updated range as a sample for the output and the last regression.
  estimation::RegressionResults r;
  estimation::RegressionResults::Init(r);
  std::vector<std::int16_t> mask;
  if (last != nullptr) r.sample = last->sample;
  r.sample.start = start;
  r.sample.end = end;
  r.sample.weight = nullptr;
  r.sample.spread = nullptr;
  r.sample.entry_map = nullptr;
  // Tested after start has moved, so a dropped first entry does not count as inside and needs no
  // mask of its own.
  const bool dropped_inside = has_drop && a >= start && a <= end;
  if (last != nullptr && (last->sample.mask != nullptr || dropped_inside) && end >= start) {
    for (std::int64_t t = start; t <= end; ++t) {
      const bool inside = t >= old_start && t <= old_end;
      // Entries outside the old range count as included, since the old mask says nothing about
      // them.
      mask.push_back(inside && !last->sample.Included(t) ? 0 : 1);
    }
    // A dropped entry inside the range is no longer part of it.
    if (dropped_inside) mask[static_cast<std::size_t>(a - start)] = 0;
    // The pointer is taken once the vector has its full length, because a later push_back could
    // move the elements. mask must also outlive the uses of r.
    r.sample.mask = mask.data();
    r.sample.mask_origin = start;
  } else {
    r.sample.mask = nullptr;
  }
  r.regressor_count = largest;
  estimation::RegressionResults::Allocate(r, 0);
  r.variance_mode = s.variancesFitted != 0 ? 1 : 2;
  r.least_squares = true;
  r.covariance_switch = 1;
  r.covariance_mode = 1;
  estimation::REGOUT report(print || tests);
  if (print || tests) {
    report.Header(r, interp::OptionString(kTit), "VAR/System", "Kalman Filter");
    estimation::RegressionResults::CountObservations(r);
    report.Statistics(r, nullptr, nullptr, estimation::kStatObservations | estimation::kStatNoDegrees);
  }

  StepState st;
  std::vector<double> x(static_cast<std::size_t>(largest), 0.0), b_copy;
  std::vector<std::vector<double>> updated;  // TEM: each equation's updated coefficients, for COE
  if (temporary) updated.resize(static_cast<std::size_t>(n));
  std::vector<char> labels;
  estimation::ColumnRows rows;
  for (std::int64_t j = 0; j < n; ++j) {
    language::EQUATION* eq = s.equations[static_cast<std::size_t>(j)];
    const std::int64_t k = eq->size;
    // The first numKfset equations have their own covariance arrays and run the covariance step;
    // the others reuse the last one's x and gain. With 3 equations and one array, equations 1 and
    // 2 take s and P from equation 0.
    const bool own = j < s.numKfset;
    double* D = nullptr;
    if (own) {
      st.sigma = CovarianceArray(s.kfsetArrays[static_cast<std::size_t>(j)], k);
      if (s.numTvarying > 0 && entry && j < static_cast<std::int64_t>(s.tvaryingArrays.size()))
        D = CovarianceArray(s.tvaryingArrays[static_cast<std::size_t>(j)], k);
    }
    // The measurement variance, by precedence: the V option, then 1 for fitted variances, then the
    // constant value, and last the variance series at the entry. Without an entry there is no
    // place in a series to read, so 1 is used.
    double f = 1.0;
    if (v_values != nullptr) f = v_values[j];
    else if (s.variancesFitted != 0) f = 1.0;
    else if (s.variancesConstant != 0 && j < static_cast<std::int64_t>(s.varianceValues.size())) f = s.varianceValues[static_cast<std::size_t>(j)];
    else if (!entry) f = 1.0;
    else if (j < static_cast<std::int64_t>(s.varianceSeries.size()))
      f = estimation::PairValue({s.varianceSeries[static_cast<std::size_t>(j)], 0}, a);

    // y and x.
    double y = runtime::MissingValue();
    bool y_usable = false;
    if (has_x) {
      if (own) std::copy_n(x_values, k, x.data());
      st.x_usable = true;
      if (y_values != nullptr && Valid(y_values[j])) {
        y = y_values[j];
        y_usable = true;
      }
    } else {
      if (eq->dependent == nullptr) runtime::ReportError(kErrNoSeries, 0L, 0L);
      y = estimation::PairValue({eq->dependent, 0}, a);
      if (own) {
        st.x_usable = true;
        for (std::int64_t i = 0; i < k; ++i) {
          if (eq->terms[i].series == nullptr) runtime::ReportError(kErrNoSeries, 0L, 0L);
          x[static_cast<std::size_t>(i)] = estimation::PairValue(eq->terms[i], a);
          if (!Valid(x[static_cast<std::size_t>(i)])) st.x_usable = false;
        }
      }
      // For an equation without its own array, x_usable is the one found when the shared x was
      // read, so a missing regressor there also stops this equation's update.
      y_usable = Valid(y) && st.x_usable;
    }

    if (own) {
      const std::int64_t packed = k * (k + 1) / 2;
      // TEM points sigma at a copy before anything is changed, so the steps below need no further
      // test to spare the stored array. Later equations that share the covariance go on using this
      // copy.
      if (temporary) {
        st.sigma_copy.assign(st.sigma, st.sigma + packed);
        st.sigma = st.sigma_copy.data();
      }
      // Drift is added before the discount divides, so it is scaled as well: 4 with drift 1 and
      // discount 0.5 gives 10. Both steps run even when x is unusable, since time passes whether
      // or not the entry is observed.
      if (D != nullptr)
        for (std::int64_t i = 0; i < packed; ++i) st.sigma[i] += D[i];
      if (discount != 1.0)
        for (std::int64_t i = 0; i < packed; ++i) st.sigma[i] /= discount;
      // Clears the previous equation's P; if x is unusable, it stays 0 and no gain is formed.
      st.P = 0;
      if (st.x_usable) {
        // Values whose products overflow give no usable gain: refuse them.
        double magnitude = LargestMagnitude(x.data(), k);
        if (y_usable) magnitude = std::max(magnitude, std::fabs(y));
        CheckCrossProducts("KALMAN", magnitude, k + 1);
        // s takes sigma times x from the covariance before its update, so the loop below can
        // change sigma in place.
        st.s.assign(static_cast<std::size_t>(k), 0.0);
        numerics::MultiplySymVector(st.sigma, x.data(), st.s.data(), k);
        double d = 0;
        for (std::int64_t i = 0; i < k; ++i) d += x[static_cast<std::size_t>(i)] * st.s[static_cast<std::size_t>(i)];
        // Adding uses f + x'Sx and dropping f - x'Sx, which makes a drop undo an add. With sigma
        // 2, x 1 and f 1, adding gives s = 2, P = 3 and sigma 2 - 4/3 = 2/3; dropping then gives s
        // = 2/3, P = 1/3 and sigma 2/3 + 3 * 4/9 = 2. A P that is not positive leaves sigma as it
        // stands.
        st.P = has_drop ? f - d : f + d;
        if (st.P > 0) {
          const double scale = (has_drop ? 1.0 : -1.0) / st.P;
          for (std::int64_t i = 0; i < k; ++i)
            for (std::int64_t l = 0; l <= i; ++l)
              st.sigma[numerics::PackedIndex(i, l)] += scale * st.s[static_cast<std::size_t>(i)] * st.s[static_cast<std::size_t>(l)];
        }
      }
    }

    // The coefficients.
    double* b = eq->Coefficients();
    if (temporary) {
      b_copy.assign(b, b + k);
      b = b_copy.data();
    }
    double e = runtime::MissingValue(), g = 0;
    // e uses the coefficients from before the step. Going on from the example above with b = 0 and
    // y = 3, adding gives e = 3, g = 1 and b = 2; dropping then gives e = 1, g = -3 and b = 0
    // again. When P is not positive, g is 0 and b does not move.
    if (y_usable) {
      double fit = 0;
      for (std::int64_t i = 0; i < k; ++i) fit += x[static_cast<std::size_t>(i)] * b[i];
      e = y - fit;
      g = st.P > 0 ? (has_drop ? -e / st.P : e / st.P) : 0.0;
      for (std::int64_t i = 0; i < k; ++i) b[i] += g * st.s[static_cast<std::size_t>(i)];
    }
    if (temporary) updated[static_cast<std::size_t>(j)].assign(b, b + k);
    if (language::MATRIX* cha = interp::OptionArray(kCha)) {
      auto* data = static_cast<double*>(language::MATRIX::Dimension(cha, k, 1));
      for (std::int64_t i = 0; i < k; ++i) data[i] = y_usable ? g * st.s[static_cast<std::size_t>(i)] : 0.0;
    }
    // Column j gathers the sum of log P in its first row and that of e * e / P in its second. TEM
    // and X runs add nothing, and P must be positive for the logarithm and the division.
    if (s.likelihoodMatrix != nullptr && entry && y_usable && !temporary && st.P > 0) {
      auto* lik = static_cast<double*>(s.likelihoodMatrix->RawData());
      if (lik != nullptr && s.likelihoodMatrix->Cols() > j) {
        lik[2 * j] += std::log(st.P);
        lik[2 * j + 1] += e * e / st.P;
      }
    }
    if (step_series > 0) {
      double value = runtime::MissingValue();
      if (y_usable) {
        // b has been updated by now, so this fit uses the new coefficients while e still refers to
        // the old ones. In the example's add, the current residual is 1, the one-step residual 3
        // and the scaled one 3 / sqrt(3), about 1.73.
        if (rtype == kCurrent) {
          double fit = 0;
          for (std::int64_t i = 0; i < k; ++i) fit += x[static_cast<std::size_t>(i)] * b[i];
          value = y - fit;
        } else if (rtype == kOneStep) {
          value = e;
        } else if (st.P > 0) {
          value = e / std::sqrt(st.P);
        }
      }
      StoreAt(NumberedSeries(step_series + j), a, value);
    }
    if (output && !has_x) {
      // Room for at least one label even when k is 0, plus one closing zero.
      labels.assign(static_cast<std::size_t>(std::max<std::int64_t>(k, 1)) * estimation::kLabelSize + 1, '\0');
      if (k > 0) estimation::FormatRegressorLabels(eq->terms, k, labels.data());
      estimation::ColumnRows::Build(rows, std::vector<estimation::Pair>(eq->terms, eq->terms + k), &r.sample);
      // The equation's own coefficients are those the report shows; TEM restores them.
      std::vector<double> kept;
      if (temporary) {
        kept.assign(eq->Coefficients(), eq->Coefficients() + k);
      }
      SystemEquationInput in;
      in.index = j;
      in.equation = eq;
      in.covariance = st.sigma;
      in.coefficients = b;
      in.labels = labels.data();
      in.rows = &rows.source;
      in.rank = k;
      in.ncoef = k;
      // The residual series are handed to the report only for RTY=ALL; for the other types the
      // step above has stored a single value, which a full set of residuals would overwrite.
      in.first_residual_series = rtype == kAll && first_residual != nullptr ? first_residual->Number() : 0;
      in.first_coefficient_series = first_coefficient != nullptr ? first_coefficient->Number() : 0;
      in.resids = rtype == kAll && !resids.empty() ? &resids : nullptr;
      in.method = "Kalman Filter";
      in.print = print;
      in.tests = tests;
      ShowSystemEquation(s, report, r, in);
      if (temporary) std::copy(kept.begin(), kept.end(), eq->Coefficients());
    }
    if (coh != nullptr && !temporary) {
      language::MATRIX::Dimension(coh, k, 1);
      for (std::int64_t i = 0; i < k; ++i)
        StoreAt(static_cast<language::SERIES*>(language::MATRIX::VectorElementAddress(coh, i + 1)), end, b[i]);
    }
  }
  report.Output();
  if (s.varForm != 0 && !temporary) {
    ComputeVarLagSums(s);
    StoreSystemCoefficients(s, interp::OptionArray(kCoe));
  } else if (s.varForm != 0) {
    // TEM: COE takes the updated coefficients; the equations keep their own.
    std::vector<std::vector<double>> kept(static_cast<std::size_t>(n));
    // StoreSystemCoefficients is given the system, not an array of coefficients, so the updated
    // ones stand in the equations during that call and the originals are put back straight after.
    for (std::int64_t j = 0; j < n; ++j) {
      language::EQUATION* eq = s.equations[static_cast<std::size_t>(j)];
      const std::vector<double>& u = updated[static_cast<std::size_t>(j)];
      kept[static_cast<std::size_t>(j)].assign(eq->Coefficients(), eq->Coefficients() + eq->size);
      std::copy(u.begin(), u.end(), eq->Coefficients());
    }
    StoreSystemCoefficients(s, interp::OptionArray(kCoe));
    for (std::int64_t j = 0; j < n; ++j) {
      const std::vector<double>& original = kept[static_cast<std::size_t>(j)];
      std::copy(original.begin(), original.end(), s.equations[static_cast<std::size_t>(j)]->Coefficients());
    }
  }
  // TEM and X runs end here, so the range and state are unchanged and the next call starts from
  // the same place.
  if (temporary || !entry) return;
  if (s.model != nullptr) {
    s.model->first_entry = start;
    s.model->last_entry = end;
  }
  if (last != nullptr) {
    if (end > old_end || start < old_start) {
      // The SPREAD, WEIGHT and entry-map copies cover the old range only.
      last->sample.spread = last->sample.weight = nullptr;
      last->sample.entry_map = nullptr;
      last->spread_copy.clear();
      last->weight_copy.clear();
      last->map_copy.clear();
    }
    last->sample.start = start;
    last->sample.end = end;
    // The record gets its own copy because mask ends with this call; the pointer is set after the
    // assignment, which may move the copy's storage.
    last->mask_copy = mask;
    last->sample.mask = last->mask_copy.empty() ? nullptr : last->mask_copy.data();
    last->sample.mask_origin = start;
    // Counts again only now, once the range and mask that it depends on are both in place.
    estimation::RegressionResults::CountObservations(*last);
  }
  // From state 2 the next call extends the recorded range instead of collapsing it to one entry.
  s.kalmanState = 2;
}

}  // namespace quob::timeseries

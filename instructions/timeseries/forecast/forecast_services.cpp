// The range, equation cards, shocks, outputs, response runs and the report of the
// forecasting instructions.
#include "instructions/timeseries/forecast/forecast_services.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "estimation/least_squares/regression_results.h"
#include "instructions/transform/report_output.h"
#include "interpreter/blocks/supplementary_cards.h"
#include "interpreter/instructions/equation_handler_support.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/matrix.h"
#include "language/model.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "language/sample.h"
#include "language/spreadreport.h"
#include "language/working_calendar.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/calendar/calendar.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

using language::MATRIX;
using language::SERIES;
using runtime::IsValidValue;
using runtime::MissingValue;

constexpr int kErrNoParameter = 403;
constexpr int kErrNegativeRange = 511;
constexpr int kErrNoData = 601;
constexpr int kErrShape = 605;
constexpr int kErrCardWithoutEquation = 1302;
constexpr int kErrIdentityFirst = 1304;
constexpr int kErrFactorShape = 1305;
constexpr int kErrNotLinear = 1311;
constexpr int kErrColumnRange = 1501;
constexpr int kErrCount = 1502;
constexpr std::int64_t kSeriesTarget = 49;  // a SERIES[REAL] target: the name may be new

// The length of a vector: its rows, or its columns when it has one row.
std::int64_t VectorLength(const MATRIX* m) { return m->Rows() == 1 ? m->Cols() : m->Rows(); }

}  // namespace

// Returns kNotGiven for a parameter that is absent, is not a number, or is a real that is not
// finite. Reals are cut towards zero, so 3.7 gives 3.
std::int64_t ForecastParameter(int k) {
  const interp::ParameterBlock& block = interp::CurrentParameters();
  if (k > block.Count()) return kNotGiven;
  const interp::ParameterRecord& r = block.Record(k);
  if (r.type == language::kTypeInteger) return r.Integer();
  if (r.type == language::kTypeReal && std::isfinite(r.Real())) return static_cast<std::int64_t>(r.Real());
  return kNotGiven;
}

// Defaults are taken first and then overridden. The SMPL range comes before the work area's
// default range, which comes before the end of the last regression. FROM and TO replace those, and
// a number of steps replaces the end. From 101 with 12 steps the range is 101 to 112.
void SetForecastRange(ForecastWork& w, const char* instruction, std::int64_t steps, std::int64_t from,
                      std::int64_t to, bool steps_parameter) {
  if (steps == kNotGiven && steps_parameter) steps = ForecastParameter(2);
  std::int64_t start = kNotGiven, end = kNotGiven;
  const language::SampleState& smpl = language::GetSampleState();
  if (smpl.smpl_set) {
    start = smpl.smpl_start;
    end = smpl.smpl_end;
  } else if (w.default_range != nullptr) {
    start = w.default_range->first;
    end = w.default_range->last;
  } else if (estimation::LastRegressionExists() && estimation::LastRegressionRecord().total_coefficients > 0) {
    // The last regression supplies only a start, the entry after its sample. The end still has to
    // come from TO or a number of steps.
    start = estimation::LastRegressionRecord().sample.end + 1;
  }
  if (from != kNotGiven) start = from;
  if (to != kNotGiven) end = to;
  if (steps != kNotGiven && start != kNotGiven) end = start + steps - 1;
  if (start == kNotGiven) runtime::ReportError(kErrNoParameter, instruction, "FROM option or start parameter");
  if (end == kNotGiven) runtime::ReportError(kErrNoParameter, instruction, "TO or STEPS option or steps parameter");
  w.start = w.first = start;
  w.last = end;
  w.steps = end - start + 1;
  // Zero steps are allowed: the end is then one before the start, and the routines that follow
  // treat the range as empty. Only a longer way back is an error.
  if (w.steps < 0) runtime::ReportError(kErrNegativeRange, static_cast<long>(start), static_cast<long>(end));
  w.skip = 0;
  language::SetReservedScalar("%FSTART", start);
  language::SetReservedScalar("%FEND", end);
}

// Does nothing for a null series or an empty range, so callers can pass optional outputs without
// testing them.
void ReserveOutput(SERIES* s, const ForecastWork& w, std::int64_t shift) {
  if (s == nullptr || w.last < w.first) return;
  SERIES::BeginWrite(s, {w.first + shift, w.last + shift});
}

// Reads one card per equation, with the number of cards taken from the first parameter, or 1 if it
// is absent. The range must be set first, since it is used for the shifts and for reserving the
// outputs.
void ReadEquationCards(ForecastWork& w, int mode, bool vcv_item) {
  std::int64_t n = 1;
  if (ForecastParameter(1) != kNotGiven) {
    n = ForecastParameter(1);
    if (n < 1) runtime::ReportError(kErrCount, "equations", static_cast<long>(n), ">0");
  }
  // The order of the types fixes the item numbers used below: 0 is the equation, 1 the output
  // series, 2 its first entry, and 3 the error series for STEPS or the covariance column
  // otherwise.
  std::vector<std::int64_t> types = {language::kTypeEquation, kSeriesTarget, language::kTypeInteger};
  if (mode == kCardsSteps) types.push_back(kSeriesTarget);
  else if (vcv_item || mode != kCardsForecast) types.push_back(language::kTypeInteger);
  w.count = n;
  w.equations.assign(static_cast<std::size_t>(n), ForecastEquation{});
  for (std::int64_t i = 0; i < n; ++i) {
    const std::vector<interp::CardItem> items = interp::NextSupplementaryCard(i, types);
    // Items left off the end of a card read as empty ones, so the tests on type need no separate
    // length check.
    auto item = [&](std::size_t k) { return k < items.size() ? items[k] : interp::CardItem{}; };
    if (item(0).type == 0 || item(0).value == nullptr) runtime::ReportError(kErrCardWithoutEquation);
    ForecastEquation& e = w.Eq(i);
    LoadSingleEquation(e, static_cast<language::EQUATION*>(item(0).value), w);
    // With a range from 101 and 201 on the card the shift is 100, and entry 101 is written to 201.
    // Without an entry on the card the shift is 0.
    const std::int64_t shift =
        item(2).type != 0 && item(2).value != nullptr ? *static_cast<std::int64_t*>(item(2).value) - w.first : 0;
    e.card_series = item(1).type != 0 ? static_cast<SERIES*>(item(1).value) : nullptr;
    if (e.card_series != nullptr) {
      if (mode == kCardsImpulse || mode == kCardsErrors) {
        if (w.last >= w.first) SERIES::BeginOverwrite(e.card_series, {w.first + shift, w.last + shift});
      } else {
        ReserveOutput(e.card_series, w, shift);
      }
      e.output = e.card_series;
      e.output_shift = shift;
    }
    if (mode == kCardsSteps) {
      if (item(3).type != 0 && item(3).value != nullptr) {
        e.errors_out = static_cast<SERIES*>(item(3).value);
        e.errors_shift = shift;
        ReserveOutput(e.errors_out, w, shift);
      }
    } else {
      const std::int64_t column =
          item(3).type != 0 && item(3).value != nullptr ? *static_cast<std::int64_t*>(item(3).value) : 0;
      // Columns count from 1 on the card and from 0 here. An omitted column, or 0, means the
      // equation's own position.
      e.vcv_column = column != 0 ? column - 1 : i;
    }
  }
}

void LoadEquationList(ForecastWork& w, const std::vector<language::EQUATION*>& equations) {
  w.count = static_cast<std::int64_t>(equations.size());
  w.equations.assign(equations.size(), ForecastEquation{});
  for (std::int64_t i = 0; i < w.count; ++i) {
    LoadSingleEquation(w.Eq(i), equations[static_cast<std::size_t>(i)], w);
    w.Eq(i).vcv_column = i;
  }
}

namespace {

// Copies the covariance into packed form in the order of the equations, factors it, and stores the
// lower triangle. If two equations name columns 2 and 1, the matrix is rearranged to match before
// factoring.
void FactorCovariance(ForecastWork& w, MATRIX* covariance) {
  const std::int64_t n = w.behavioural;
  MATRIX::Data(covariance, n, n);
  std::vector<double> p(static_cast<std::size_t>(n * (n + 1) / 2));
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int64_t gi = w.Eq(i).vcv_column;
    // All the columns are tested before the first element is read, since the loop below uses them
    // as positions in the matrix.
    if (gi < 0 || gi >= n) runtime::ReportError(kErrColumnRange, "column for VCV", static_cast<long>(gi + 1), 1L, static_cast<long>(n));
  }
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j <= i; ++j) {
      const auto* v = static_cast<const double*>(
          MATRIX::SymmetricElementAddress(covariance, w.Eq(i).vcv_column + 1, w.Eq(j).vcv_column + 1));
      p[static_cast<std::size_t>(numerics::PackedIndex(i, j))] = v != nullptr ? *v : 0.0;
    }
  if (n > 0) numerics::CholeskyFactor(p.data(), n, numerics::kCholeskyFactorOnly);
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j <= i; ++j) w.Factor(i, j) = p[static_cast<std::size_t>(numerics::PackedIndex(i, j))];
}

}  // namespace

// Fills the matrix that maps independent shocks to the behavioural equations. A given factor is
// used first, then a given covariance, then the model's covariance, and last the separate
// variances. It needs the counts from CheckModelEquations.
void BuildShockFactor(ForecastWork& w, MATRIX* covariance, MATRIX* factor) {
  const std::int64_t n = w.behavioural;
  // The zeros matter, because the covariance and variance cases write only the lower triangle or
  // the diagonal.
  w.shock_factor.assign(static_cast<std::size_t>(n * n), 0.0);
  if (factor != nullptr) {
    if (factor->RawData() == nullptr) runtime::ReportError(kErrNoData, factor->Name());
    if (factor->Rows() != n)
      runtime::ReportError(kErrFactorShape, "FACTOR", static_cast<long>(factor->Rows()), "rows", static_cast<long>(n));
    // A factor may have fewer columns than there are equations, which gives fewer shocks. Columns
    // beyond the number of equations are not used.
    w.shock_columns = std::min(factor->Cols(), n);
    for (std::int64_t i = 0; i < w.shock_columns; ++i) {
      const std::int64_t g = w.Eq(i).vcv_column;
      if (g < 0 || g >= w.shock_columns)
        runtime::ReportError(kErrColumnRange, "column for VCV", static_cast<long>(g + 1), 1L, static_cast<long>(w.shock_columns));
      for (std::int64_t j = 0; j < n; ++j) {
        // A row index outside the factor would read beyond it: the same range test holds.
        const std::int64_t r = w.Eq(j).vcv_column;
        if (r < 0 || r >= factor->Rows())
          runtime::ReportError(kErrColumnRange, "column for VCV", static_cast<long>(r + 1), 1L, static_cast<long>(factor->Rows()));
        w.Factor(j, i) = *static_cast<const double*>(MATRIX::RectElementAddress(factor, r + 1, g + 1));
      }
    }
    return;
  }
  MATRIX* cv = covariance;
  if (cv == nullptr && w.model != nullptr && w.model->covariance != nullptr) cv = w.model->covariance->Clone(false);
  w.shock_columns = n;
  if (cv != nullptr) {
    FactorCovariance(w, cv);
    return;
  }
  for (std::int64_t k = 0; k < n; ++k) {
    const double v = w.Eq(k).variance;
    // A variance of 4 gives a shock size of 2. A missing, zero or negative variance gives 0, so
    // that equation gets no shock of its own.
    w.Factor(k, k) = IsValidValue(v) && v > 0 ? std::sqrt(v) : 0.0;
  }
}

// Gives each behavioural equation a shock array over the range, filled with zeros. Identities must
// come last: in the order equation, identity, equation, behavioural is 3 and identities is 1, and
// their sum exceeds the count of 3, which raises the error.
void PrepareShockArrays(ForecastWork& w) {
  if (w.count < w.behavioural + w.identities) runtime::ReportError(kErrIdentityFirst);
  for (std::int64_t k = 0; k < w.behavioural; ++k) {
    ForecastEquation& e = w.Eq(k);
    // Arrays made by LoadPresample are kept, because they hold the presample shocks and moving
    // average terms may already be bound to them.
    if (!e.has_shocks) {
      e.shocks.Assign(w.first, w.last, 0.0);
      e.has_shocks = true;
    }
  }
}

namespace {

// The entries of a shock vector of the expected length (error 601, 605).
const double* ShockVector(MATRIX* v, std::int64_t expected) {
  if (v->RawData() == nullptr) runtime::ReportError(kErrNoData, v->Name());
  const bool ok = (v->Rows() == 1 && v->Cols() == expected) || (v->Rows() == expected && v->Cols() <= 1);
  if (!ok) runtime::ReportError(kErrShape, static_cast<long>(expected), 1L, static_cast<long>(v->Rows()), static_cast<long>(v->Cols()));
  return static_cast<const double*>(v->RawData());
}

}  // namespace

// Takes shocks from the first source present, in the order card, vector, list of series, matrix.
// The return value says whether shocks were read. The first two sources set shocks at the first
// entry only, while the others give a path over the range.
bool ReadShockPaths(ForecastWork& w, MATRIX* sho, bool inp, bool pat, MATRIX* paths, std::int64_t paths_start,
                    bool ensure) {
  // Without any source the arrays are still created if the caller asks for them, so that it can
  // fill them itself.
  if (sho == nullptr && !inp && !pat && paths == nullptr) {
    if (ensure) PrepareShockArrays(w);
    return false;
  }
  PrepareShockArrays(w);
  const std::int64_t n = w.behavioural;
  if (w.last < w.first) return false;
  if (inp) {
    const interp::CardValues card = interp::ReadSupplementaryCard(language::kTypeReal, n, false);
    w.shock_columns = 1;
    if (card.count == 0) return false;
    for (std::int64_t k = 0; k < n && k < card.count; ++k)
      w.Eq(k).shocks[w.first] = std::bit_cast<double>(card.words[static_cast<std::size_t>(k)]);
    return true;
  }
  if (sho != nullptr) {
    const double* v = ShockVector(sho, n);
    for (std::int64_t k = 0; k < n; ++k) w.Eq(k).shocks[w.first] = v[k];
    w.shock_columns = 1;
    return true;
  }
  if (pat) {
    const std::vector<std::int64_t> list = interp::ReadSeriesListCard(language::kTypeSeriesReal, false);
    // With paths that begin at 201 and a range from 101 the shift is 100, so the shock at 101 is
    // read from entry 201.
    const std::int64_t shift = paths_start != kNotGiven ? paths_start - w.first : 0;
    for (std::int64_t k = 0; k < n; ++k) {
      ForecastEquation& e = w.Eq(k);
      if (k >= static_cast<std::int64_t>(list.size()) || list[static_cast<std::size_t>(k)] == 0) {
        e.has_shocks = false;
        e.shocks = EntryArray{};
        continue;
      }
      auto* s = reinterpret_cast<SERIES*>(list[static_cast<std::size_t>(k)]);
      SERIES::Reserve(s, {w.first + shift, w.last + shift}, "Using");
      for (std::int64_t t = w.first; t <= w.last; ++t) e.shocks[t] = s->Value(t + shift);
    }
    w.shock_columns = 1;
    return true;
  }
  if (paths->RawData() == nullptr) runtime::ReportError(kErrNoData, paths->Name());
  if (paths->Cols() < n)
    runtime::ReportError(kErrFactorShape, "MATRIX", static_cast<long>(paths->Cols()), "cols", static_cast<long>(n));
  // Extra rows of the matrix are ignored. When it has fewer rows than steps, the shocks at the
  // later entries are left as they were.
  const std::int64_t m = std::min(paths->Rows(), w.steps);
  for (std::int64_t k = 0; k < n; ++k)
    for (std::int64_t j = 0; j < m; ++j)
      w.Eq(k).shocks[w.first + j] = *static_cast<const double*>(MATRIX::RectElementAddress(paths, j + 1, k + 1));
  w.shock_columns = paths->Cols();
  return true;
}

void ReadAccumulateList(ForecastWork& w, MATRIX* list) {
  if (list == nullptr) return;
  if (list->RawData() == nullptr) runtime::ReportError(kErrNoData, list->Name());
  const std::int64_t n = VectorLength(list);
  const auto* v = static_cast<const std::int64_t*>(list->RawData());
  for (std::int64_t k = 0; k < n; ++k)
    if (v[k] >= 1 && v[k] <= w.count) w.accumulate.push_back(v[k] - 1);
}

// Sizes the array and lists its series column by column, so a 2 by 3 array gives (1,1), (2,1),
// (1,2) and so on. InstrSTE depends on this order. No array gives an empty list.
std::vector<SERIES*> DimensionOutputs(MATRIX* array, std::int64_t rows, std::int64_t cols) {
  std::vector<SERIES*> out;
  if (array == nullptr) return out;
  MATRIX::Dimension(array, rows, cols);
  for (std::int64_t j = 1; j <= std::max<std::int64_t>(cols, 1); ++j)
    for (std::int64_t i = 1; i <= rows; ++i)
      out.push_back(static_cast<SERIES*>(array->Shape() == language::kShapeVector ? MATRIX::VectorElementAddress(array, i)
                                                                          : MATRIX::RectElementAddress(array, i, j)));
  return out;
}

// Directs the solutions to the listed series in the order of the equations. An empty list leaves
// the outputs already chosen in place.
void BindResultSeries(ForecastWork& w, bool clear) {
  if (w.result_list.empty()) return;
  for (std::int64_t i = 0; i < w.count && i < static_cast<std::int64_t>(w.result_list.size()); ++i) {
    ForecastEquation& e = w.Eq(i);
    e.output = w.result_list[static_cast<std::size_t>(i)];
    e.output_shift = 0;
    if (clear && w.last >= w.first) SERIES::BeginOverwrite(e.output, {w.first, w.last});
    else ReserveOutput(e.output, w);
  }
}

// Copies the solutions, and actual less forecast where an error series is set, into their shifted
// entries. The first w.skip entries are not written.
void WriteForecastOutputs(ForecastWork& w) {
  for (std::int64_t i = 0; i < w.count; ++i) {
    ForecastEquation& e = w.Eq(i);
    e.actual.Refresh();
    if (e.output != nullptr) {
      SeriesView out{e.output};
      // The view is made after the outputs were reserved, so its address is current. Entries that
      // the series does not hold are passed over.
      out.Refresh();
      for (std::int64_t t = w.first + w.skip; t <= w.last; ++t)
        if (out.Holds(t + e.output_shift)) out.data[t + e.output_shift - out.lo] = e.solution[t];
    }
    if (e.errors_out != nullptr) {
      SeriesView out{e.errors_out};
      out.Refresh();
      e.actual.Refresh();
      for (std::int64_t t = w.first + w.skip; t <= w.last; ++t) {
        const double a = e.actual.Get(t), f = e.solution[t];
        if (out.Holds(t + e.errors_shift))
          out.data[t + e.errors_shift - out.lo] = IsValidValue(a) && IsValidValue(f) ? a - f : MissingValue();
      }
    }
  }
}

// Each run holds the responses of all equations to one shock. The variance at an entry is the sum
// over runs of the squared responses up to that entry, and its root is written. One run with
// responses 1 and 0.5 gives sums 1 and 1.25, and so standard errors 1 and about 1.118.
void WriteStandardErrors(ForecastWork& w, const std::vector<std::vector<EntryArray>>& responses) {
  for (std::int64_t k = 0; k < w.count; ++k) {
    ForecastEquation& e = w.Eq(k);
    if (e.output == nullptr) continue;
    ReserveOutput(e.output, w);
    SeriesView out{e.output};
    out.Refresh();
    // The sums run over shocks within each entry and then over entries, in this fixed order.
    std::vector<double> v(static_cast<std::size_t>(std::max<std::int64_t>(w.steps, 0)), 0.0);
    for (const auto& run : responses) {
      const EntryArray& r = run[static_cast<std::size_t>(k)];
      double sum = 0.0;
      for (std::int64_t t = w.first; t <= w.last; ++t) {
        const double x = r[t];
        // A missing response makes this run's sum missing from that entry on, and with it the
        // standard errors for the rest of the range.
        sum = IsValidValue(sum) && IsValidValue(x) ? sum + x * x : MissingValue();
        double& slot = v[static_cast<std::size_t>(t - w.first)];
        slot = IsValidValue(slot) && IsValidValue(sum) ? slot + sum : MissingValue();
      }
    }
    for (std::int64_t t = w.first; t <= w.last; ++t) {
      const double s = v[static_cast<std::size_t>(t - w.first)];
      if (out.Holds(t)) out.data[t - out.lo] = IsValidValue(s) ? std::sqrt(s) : MissingValue();
    }
  }
}

// Builds a table with one column per equation and one row per entry, or two rows when actual
// values are asked for. The actual values come from the views that WriteForecastOutputs refreshes,
// so it is called after that.
void ShowForecastReport(ForecastWork& w, int flags, const char* window, const char* title) {
  language::SPREADREPORT* r = transform::NewTemporaryReport();
  r->SetTitle("Forecasts");
  const bool dates = (flags & kReportDates) != 0;
  const runtime::ECalendar& cal = language::WorkingCalendar();
  char label[96];
  std::int64_t width = 7;
  // The label of entry 999 serves as a sample for the width of the date column, with one space
  // added and a minimum of 5.
  if (dates) width = std::max<std::int64_t>(static_cast<std::int64_t>(std::strlen(cal.EntryLabel(999, label, true))) + 1, 5);
  r->SetMinColumnWidth(0, 0, width);
  std::int64_t name_width = 8;
  for (std::int64_t j = 0; j < w.count; ++j)
    name_width = std::max<std::int64_t>(name_width, static_cast<std::int64_t>(std::min<std::size_t>(std::strlen(w.Eq(j).dependent->Name()), 16)));
  if (w.count > 0) r->SetMinColumnWidth(1, w.count, name_width);
  std::int64_t row = 0;
  r->PutText(row, 0, language::kFlagRight, "Entry");
  for (std::int64_t j = 0; j < w.count; ++j) r->PutText(row, j + 1, language::kFlagRight, w.Eq(j).dependent->Name());
  for (std::int64_t t = w.first; t <= w.last; ++t) {
    ++row;
    r->PutText(row, 0, language::kFlagLeft, cal.EntryLabel(t, label, dates));
    for (std::int64_t j = 0; j < w.count; ++j) r->PutReal(row, j + 1, language::kFlagDecimal, w.Eq(j).solution[t]);
    // The actual values go in a row of their own under the forecasts, and its label column stays
    // empty.
    if ((flags & kReportActual) != 0) {
      ++row;
      for (std::int64_t j = 0; j < w.count; ++j) r->PutReal(row, j + 1, language::kFlagDecimal, w.Eq(j).actual.Get(t));
    }
  }
  for (std::int64_t j = 1; j <= w.count; ++j) r->AutoFormatColumns(j, j, 11);
  r->FitColumnWidth(language::kReportAllColumns);
  if (title != nullptr) {
    r->SetTitle(title);
    r->SetPrintTitle(true);
  }
  transform::OutputReport(r, window);
}

// Depends on the kind set by LoadModel, so it must be called after it. Equations read from cards
// pass, and so do formulas that were converted to equations.
void RequireLinearModel(const ForecastWork& w, const char* instruction) {
  if (w.solver_kind != kAllLinear) runtime::ReportError(kErrNotLinear, instruction);
}

}  // namespace quob::timeseries

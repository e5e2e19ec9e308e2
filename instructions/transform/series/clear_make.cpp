// CLEAR and MAKE.
#include "instructions/transform/series/clear_make.h"

#include <cmath>

#include "instructions/transform/default_range.h"
#include "instructions/transform/entry_scope.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/regressor_card.h"
#include "instructions/transform/series/series_access.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/equation.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/working_calendar.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::transform {
namespace {

// Empties or zeroes series for CLEAR, and builds a data matrix from lagged series for MAKE. For
// MAKE the handler settles the variable list and compiles the formulas, then MakeMatrix finds the
// common range, computes one weight per entry and copies the weighted values into the matrix. One
// sample record passes through these steps and loses entries on the way, so the matrix may be
// sized only once the weights are known. The counts go out twice, as reserved scalars and through
// the optional parameters.
constexpr int kNoMatrix = 403;
constexpr int kNoRegression = 1401;

// Options of CLEAR and of MAKE, in the order of their option lists.
enum ClearOption { kAll = 0, kZer = 1, kLen = 2 };
enum MakeOption { kEnt = 0, kSmp = 1, kSpr = 2, kMul = 3, kEqu = 4, kSca = 5, kTra = 6, kLas = 7, kDep = 8, kPan = 9 };

// The entries where every variable is defined, masked and without missing values.
language::ESample CommonRange(std::int64_t start, std::int64_t end, const std::vector<LaggedSeries>& variables,
                              const language::EntryFormula* sample) {
  language::ESample s;
  s.start = start;
  s.end = end;
  // While pending is set no series has shaped the range yet. It is still set after the loop when
  // nothing narrowed the range, for example with an empty variable list, and the default range is
  // used then.
  s.pending = true;
  for (const LaggedSeries& v : variables) language::ESample::FitToSeries(s, v.series, v.lag);
  const bool start_defaulted = start == kNotGiven, end_defaulted = end == kNotGiven;
  if (s.pending || s.start == kNotGiven || s.end == kNotGiven) {
    // An empty mark at either end is turned into "not given" at both, so that DefaultRange looks
    // for a whole range instead of completing half of one.
    if (s.start == kEmpty || s.end == kEmpty) s.start = s.end = kNotGiven;
    s = DefaultRange(s.start, s.end, RangeRules{true, false, false, false});
  }
  // DefaultRange may have replaced the whole record, so the flags are set after it, from the
  // caller's own arguments.
  s.start_defaulted = start_defaulted;
  s.end_defaulted = end_defaulted;
  // An empty or reversed range goes back unmasked. The caller's CheckRange deals with it, and
  // neither the sample formula nor the missing value pass runs on it.
  if (s.start == kEmpty || s.end == kEmpty || s.end < s.start) return s;
  language::ESample::ApplySmpl(s, sample);
  for (const LaggedSeries& v : variables) language::ESample::DropMissing(s, v.series, v.lag);
  return s;
}

// Weights by position: SPR 1/sqrt(value) (missing or non-positive dropped), MUL the value
// (missing dropped), else the scale.
std::vector<double> Weights(language::ESample& s, const MakeOptions& o) {
  // There is one weight for each entry of the range, excluded ones too, so a weight is found by i
  // - s.start and not by observation number. The range must have passed CheckRange, or n could be
  // zero or negative.
  const std::int64_t n = s.end - s.start + 1;
  std::vector<double> w(static_cast<std::size_t>(n), o.scale);
  const bool spread = o.spread != nullptr;
  // SPR wins when both formulas are given. The scale is used only when no values come back; it is
  // not multiplied into SPR or MUL weights.
  const double* values = language::ESample::EvaluateSeries(s, spread ? o.spread : o.multiplier, spread ? 3 : 1);
  if (values == nullptr) return w;
  for (std::int64_t k = 0; k < n; ++k) {
    const double v = values[k];
    // A spread value of 4 gives the weight 0.5. Zero, negative and missing values give a missing
    // weight, which keeps them out of the division and the square root.
    if (spread) w[static_cast<std::size_t>(k)] = runtime::IsValidValue(v) && v > 0 ? 1.0 / std::sqrt(v) : runtime::MissingValue();
    else w[static_cast<std::size_t>(k)] = v;
  }
  return w;
}

// The dependent variable goes last, so it becomes the last variable of the matrix, after all
// regressors.
std::vector<LaggedSeries> EquationVariables(const language::EQUATION* equation, bool dependent) {
  std::vector<LaggedSeries> list;
  for (std::int64_t k = 0; k < equation->size; ++k) list.push_back({equation->terms[k].series, equation->terms[k].lag});
  if (dependent) list.push_back({equation->dependent, 0});
  return list;
}

}  // namespace

void ClearSeries(language::SERIES* series, bool zero, std::int64_t length) {
  if (series == nullptr) return;
  std::int64_t first = 1, last = length;
  if (length <= 0) {
    if (series->HasStorage()) {
      first = series->StorageFirst();
      last = series->StorageLast();
    } else {
      const language::ESample s = DefaultRange(kNotGiven, kNotGiven, RangeRules{true, false, false, false});
      first = s.start;
      last = s.end;
    }
  }
  // The range is made writable in both modes, before the choice between zeroing and clearing.
  // data[0] belongs to entry first, not to entry 1.
  double* data = WritableRange(series, first, last);
  if (zero) {
    for (std::int64_t k = 0; k <= last - first; ++k) data[k] = 0.0;
    return;
  }
  // Clear takes no range: without zero, the length does not limit which entries are cleared.
  series->Clear();
}

MakeCounts MakeMatrix(language::MATRIX* matrix, std::int64_t start, std::int64_t end,
                      const std::vector<LaggedSeries>& variables, const MakeOptions& options) {
  for (const LaggedSeries& v : variables)
    if (v.series == nullptr) runtime::ReportError(506);
  EntryScope scope;
  language::ESample s = CommonRange(start, end, variables, options.sample);
  CheckRange(s);
  const std::vector<double> w = Weights(s, options);
  // The check is repeated because Weights takes the sample by reference and can exclude further
  // entries, perhaps the last ones left.
  CheckRange(s);
  const auto n = static_cast<std::int64_t>(variables.size());
  // Counted after the weights, since m sets the matrix size and must match the entries the loop
  // below will visit.
  const std::int64_t m = language::ESample::Count(s);
  const std::int64_t r = language::PanelPeriods();
  if (matrix == nullptr) runtime::ReportError(kNoMatrix, "MAKE", "matrix");
  const bool panel = options.panel && r > 0;
  // The panel layout wins over transpose. With 4 periods, 12 observations and 2 variables it is 4
  // x 6: one column per individual, with the 3 columns of the first variable before those of the
  // second.
  const std::int64_t rows = panel ? r : options.transpose ? n : m;
  const std::int64_t cols = panel ? n * (m / r) : options.transpose ? m : n;
  auto* data = static_cast<double*>(language::MATRIX::Dimension(matrix, rows, cols));
  std::int64_t obs = 0;
  for (std::int64_t i = s.start; i <= s.end; ++i) {
    if (!s.Included(i)) continue;
    const double weight = w[static_cast<std::size_t>(i - s.start)];
    for (std::int64_t k = 0; k < n; ++k) {
      const LaggedSeries& v = variables[static_cast<std::size_t>(k)];
      // A lag of 1 at entry 5 reads entry 4. The constant is filled in as 1.0 without reading its
      // series.
      const double x = IsConstantVariable(v) ? 1.0 : v.series->Value(i - v.lag);
      const double value = runtime::IsValidValue(weight) ? weight * x : runtime::MissingValue();
      std::int64_t row = obs, col = k;
      // With r = 4 and m / r = 3, observation 5 goes to row 1, in column 1 for variable 0 and
      // column 4 for variable 1.
      if (panel) row = obs % r, col = obs / r + k * (m / r);
      else if (options.transpose) row = k, col = obs;
      // The matrix is stored column by column, so row 1 of column 4 with 4 rows is element 17.
      if (row < rows && col < cols) data[row + col * rows] = value;
    }
    ++obs;
  }
  language::SetReservedScalar("%NVAR", n);
  language::SetReservedScalar("%NOBS", m);
  return {m, n};
}

void InstrCLE() {
  std::vector<language::SERIES*> list;
  if (OptionSwitch(kAll)) {
    list = WrittenWorkspaceSeries();
  } else {
    for (std::int64_t k = 1; k <= interp::CurrentParameters().Count(); ++k)
      if (language::SERIES* s = SeriesParameter(static_cast<int>(k))) list.push_back(s);
  }
  // The list is complete before the first series is changed, so clearing cannot affect which
  // series are collected.
  for (language::SERIES* s : list) ClearSeries(s, OptionSwitch(kZer), OptionInteger(kLen));
}

void InstrMAK() {
  std::vector<LaggedSeries> variables;
  LastRegressionVariables last;
  if (OptionSwitch(kLas)) {
    if (!LastRegression(OptionSwitch(kDep), &last)) runtime::ReportError(kNoRegression);
    variables = last.variables;
  } else if (const auto* equation = static_cast<const language::EQUATION*>(OptionObject(kEqu))) {
    equation->Validate(false);
    variables = EquationVariables(equation, OptionSwitch(kDep));
  } else {
    // The card is read only when neither LAS nor EQU supplies the list. DEP has no effect on this
    // path.
    variables = ReadRegressorCard(OptionInteger(kEnt));
  }
  // The options hold pointers taken from these three objects, so the objects have to stay alive
  // until MakeMatrix returns.
  const CompiledFormula sample = OptionFormula(kSmp), spread = OptionFormula(kSpr), multiplier = OptionFormula(kMul);
  MakeOptions options;
  options.sample = sample.OrNull();
  options.spread = spread.OrNull();
  options.multiplier = multiplier.OrNull();
  options.scale = OptionReal(kSca);
  options.transpose = OptionSwitch(kTra);
  options.panel = OptionSwitch(kPan);
  const MakeCounts counts = MakeMatrix(MatrixParameter(1), EntryParameter(2), EntryParameter(3), variables, options);
  if (std::int64_t* p = IntegerVariableParameter(4)) *p = counts.observations;
  if (std::int64_t* p = IntegerVariableParameter(5)) *p = counts.variables;
}

}  // namespace quob::transform

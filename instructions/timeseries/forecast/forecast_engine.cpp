// The model solution engine: loading and checking the equations, the recursive and
// simultaneous parts, presample values, term bindings, the linear and Gauss-Seidel
// solvers and accumulation.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "instructions/timeseries/forecast/forecast_work.h"
#include "estimation/formula_value.h"
#include "interpreter/machine/expression_machine.h"
#include "language/frml.h"
#include "language/model.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "language/working_calendar.h"
#include "numerics/lu.h"
#include "runtime/calendar/calendar.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

using language::SERIES;
using runtime::IsValidValue;
using runtime::MissingValue;

constexpr int kErrNoSeriesInTerm = 810;
constexpr int kErrNoCode = 903;
constexpr int kErrNoDependent = 905;
constexpr int kErrDuplicate = 1301;
constexpr int kErrBadValue = 1505;
constexpr int kErrSingularBlock = 1309;
constexpr int kWarnMissingStart = 1318;
constexpr int kWarnMissingValue = 1319;
constexpr int kWarnDiverged = 1307;
constexpr int kWarnNotConverged = 1308;
constexpr double kDivergence = 1e100;

// A term without a series is not a moving average term, so callers may test any term here before
// they check its series.
bool IsMovingAverage(const language::EquationTerm& t) {
  return t.series != nullptr && t.series->Number() == language::kSeriesMovingAverage;
}

std::string Label16(const char* text) { return std::string(text != nullptr ? text : "").substr(0, 16); }

// Copies the terms and coefficients out of the equation, so that the solvers read only the work
// area. The links to other equations start at -1 and the bindings start empty; AnalyseModel fills
// the first and BindTerms the second. A negative size counts as no terms.
void LoadEquationTerms(ForecastEquation& e, const language::EQUATION& source, const char* own_name) {
  const std::int64_t n = std::max<std::int64_t>(source.size, 0);
  e.terms.assign(source.terms, source.terms + n);
  const double* c = source.Coefficients();
  e.coefficients.assign(c, c + n);
  e.bindings.assign(static_cast<std::size_t>(n), Binding{});
  e.endogenous.assign(static_cast<std::size_t>(n), -1);
  e.shock_label = Label16(e.dependent != nullptr ? e.dependent->Name() : own_name);
}

// The value the solution starts from: the dependent's value at the start, or its nearest
// defined value; 0 when it has none.
double StartingValue(const SERIES* s, std::int64_t start) {
  std::int64_t a = 0, b = 0;
  s->DefinedRange(&a, &b);
  double v = MissingValue();
  // For a series defined over 10 to 50, a start of 60 gives the value at 50, a start of 5 gives
  // the value at 10, and a start of 30 gives the value at 30 itself.
  if (a != language::kSeriesNone && b != language::kSeriesNone) {
    if (a > start) v = s->Value(a);
    else if (b < start) v = s->Value(b);
    else v = s->Value(start);
  }
  // The result is still missing when the series has no defined range or when the entry chosen
  // holds a missing value. LoadModel is the caller that turns this into 0.
  return v;
}

// Finds the equation whose dependent is this series, by comparing pointers. The result is -1 for a
// null series and for one that no equation explains. CheckModelEquations has refused duplicates
// before AnalyseModel asks, so at most one equation can match.
std::int64_t EndogenousIndex(const ForecastWork& w, const SERIES* s) {
  if (s == nullptr) return -1;
  for (std::int64_t j = 0; j < w.count; ++j)
    if (w.equations[static_cast<std::size_t>(j)].dependent == s) return j;
  return -1;
}

void Reserve(SERIES* s, std::int64_t a, std::int64_t b) { SERIES::Reserve(s, {a, b}, "Using"); }

// Binds a term to its series' data shifted by the lag (the constant series reads ones).
Binding SeriesBinding(const ForecastWork& w, SERIES* s, std::int64_t lag) {
  // The lag is dropped here because the array of ones covers only the solution range. With a lag
  // of 1 the first entry would otherwise fall outside it and read as missing.
  if (language::IsConstantSeries(s)) return Binding{w.ones.values.data(), w.ones.first, w.ones.Last(), 0};
  SeriesView v{s};
  v.Refresh();
  return v.Bind(lag);
}

// The binding points into the array's own values, so it holds only until the array is assigned
// again. LoadPresample assigns these arrays and therefore has to run before BindTerms.
Binding ArrayBinding(const EntryArray& a, std::int64_t lag) {
  return Binding{a.values.data(), a.first, a.Last(), lag};
}

}  // namespace

// An entry outside the bound range reads as missing. With lag 2 and lo 5, entry 10 reads entry 8
// of the series, which is data[3].
double Binding::At(std::int64_t t) const {
  const std::int64_t s = t - lag;
  return s < lo || s > hi ? MissingValue() : data[s - lo];
}

// Takes the storage address and range afresh. A view made before the series was reserved or
// extended must be refreshed before use. A null series or one without storage leaves the range 0
// to -1, in which no entry falls, so Get returns missing.
void SeriesView::Refresh() {
  data = nullptr;
  lo = 0;
  hi = -1;
  if (series == nullptr || !series->HasStorage()) return;
  lo = series->StorageFirst();
  hi = series->StorageLast();
  data = static_cast<double*>(SERIES::EntryAddress(series, lo));
  if (data == nullptr) hi = -1;
}

double SeriesView::Get(std::int64_t t) const { return Holds(t) ? data[t - lo] : MissingValue(); }

// An option that was not given passes, and so does 0, which means that no sweeps are run at all.
void RequireIterations(std::int64_t iters) {
  if (iters != kNotGiven && iters < 0) runtime::ReportError(kErrBadValue, "ITERS", static_cast<double>(iters), ">= 0");
}

// Missing values for the criterion or the damping factor count as not given. The criterion
// defaults to 1e-5 and is held at 1e-10 or above.
void ApplySolverSettings(ForecastWork& w, std::int64_t iters, bool damp_given, double damp, bool cvcrit_given,
                         double cvcrit) {
  RequireIterations(iters);
  w.iters = iters == kNotGiven ? 50 : iters;
  w.cvcrit = cvcrit_given && IsValidValue(cvcrit) ? std::max(cvcrit, 1e-10) : 1e-5;
  if (damp_given && IsValidValue(damp)) {
    // A factor of 0 becomes 0.01, so that each damped step still moves. A factor above 1 is stored
    // but leaves damping off, so the sweeps then take the full step.
    w.damp = std::max(damp, 0.01);
    w.damp_on = damp <= 1.0;
  }
}

// Fills one equation slot from a linear equation. It is used for model members, for supplementary
// cards and for equation lists alike. The work area's range and solver kind are not touched.
void LoadSingleEquation(ForecastEquation& e, language::EQUATION* equation, const ForecastWork& w) {
  if (equation == nullptr) runtime::ReportError(803, "");
  equation->Validate(true);
  e.kind = kLinear;
  e.code = nullptr;
  e.equation = equation;
  e.residuals = equation->residuals;
  e.variance = equation->variance;
  e.identity = equation->identity;
  e.dependent = equation->dependent;
  e.name = equation->Label();
  LoadEquationTerms(e, *equation, equation->Label());
  // The view is only attached to the series here. Its data pointer is filled by a later Refresh,
  // which BindTerms does for every equation.
  e.actual = SeriesView{e.dependent};
  (void)w;
}

// Turns each model member into an equation slot, classifies the model for the choice of solver,
// and prepares starting values and storage over the range. The range must be set before the call.
void LoadModel(ForecastWork& w, language::MODEL* model, bool member_series) {
  w.model = model;
  if (model == nullptr) {
    // Without a model the equations already come from the cards, so the slots are left as they
    // are. Those equations are linear, which is why the kind can be set without looking at them.
    w.solver_kind = kAllLinear;
    return;
  }
  // Both the local pointer and w.model move to the substituted model, so that later steps such as
  // BuildShockFactor work from the same model as the equations loaded here.
  if (model->error_correction) w.model = model = model->SubstituteECT();
  w.count = model->count;
  w.equations.assign(static_cast<std::size_t>(w.count), ForecastEquation{});
  w.solver_kind = kNothingLoaded;
  for (std::int64_t i = 0; i < w.count; ++i) {
    const language::ModelMember& m = model->members[i];
    ForecastEquation& e = w.Eq(i);
    const bool linear_member = !m.formula;
    if (linear_member) {
      LoadSingleEquation(e, m.Equation(), w);
    } else {
      auto* f = static_cast<language::FRML*>(m.object);
      if (f == nullptr || !f->HasCode()) runtime::ReportError(kErrNoCode, f != nullptr ? f->Name() : "", "");
      e.name = f->Name();
      e.variance = f->variance;
      e.identity = f->identity;
      e.dependent = f->dependent;
      e.residuals = f->residuals;
      // A formula that can be written as an equation is loaded with terms and coefficients and
      // counts as linear below. Only a formula that cannot be converted keeps its code and forces
      // the Gauss-Seidel solver.
      if (language::EQUATION* converted = f->ToEquation()) {
        e.kind = kConvertedFormula;
        e.equation = converted;
        LoadEquationTerms(e, *converted, f->Name());
      } else {
        e.kind = kFormula;
        e.code = language::FRML::Code(f, "");
        e.shock_label = Label16(e.dependent != nullptr ? e.dependent->Name() : f->Name());
      }
    }
    // The kind builds up member by member. A linear member followed by a formula goes from
    // kNothingLoaded to kAllLinear and then to kMixed, and kMixed stays whatever follows.
    if (e.kind == kFormula)
      w.solver_kind = w.solver_kind == kAllLinear ? kMixed : (w.solver_kind == kNothingLoaded ? kAllFormulas : w.solver_kind);
    else
      w.solver_kind = w.solver_kind == kAllFormulas ? kMixed : (w.solver_kind == kNothingLoaded ? kAllLinear : w.solver_kind);
    if (e.dependent == nullptr) runtime::ReportError(kErrNoDependent, e.name);
    e.vcv_column = i;
    double v = StartingValue(e.dependent, w.start);
    if (!IsValidValue(v)) {
      // The kind tested is the one reached so far, so the warning appears only when a formula has
      // been loaded at this member or before it. Purely linear models do not iterate and need no
      // starting value.
      if (w.warn_missing_start && w.solver_kind != kAllLinear) runtime::ReportWarning(kWarnMissingStart, e.dependent->Name());
      v = 0.0;
    }
    // The same starting value fills the whole range. The Gauss-Seidel solver starts from it at the
    // first entry, while LoadPresample replaces the array for a purely linear model.
    e.solution.Assign(w.first, w.last, v);
    e.saved.Assign(w.first, w.last, 0.0);
    auto* result = static_cast<SERIES*>(m.attached);
    // The series attached to the member becomes the default output. BindResultSeries may replace
    // it later when the instruction names its own results.
    if (member_series && result != nullptr && w.last >= w.first) {
      SERIES::BeginWrite(result, {w.first, w.last});
      e.output = result;
      e.output_shift = 0;
    }
    // The dependent needs storage over the whole range because the Gauss-Seidel solver writes its
    // trial values straight into that series.
    if (w.last >= w.first) Reserve(e.dependent, w.first, w.last);
    e.actual = SeriesView{e.dependent};
    e.errors_out = nullptr;
  }
}

// Refuses two equations with the same dependent, reporting both positions counted from 1, and
// counts the equations. It also clears the two lag maxima, which AnalyseModel only ever raises, so
// it has to run first.
void CheckModelEquations(ForecastWork& w) {
  w.identities = 0;
  w.behavioural = 0;
  for (std::int64_t i = 0; i < w.count; ++i) {
    ForecastEquation& e = w.Eq(i);
    for (std::int64_t j = 0; j < i; ++j)
      if (w.Eq(j).dependent == e.dependent)
        runtime::ReportError(kErrDuplicate, static_cast<long>(j + 1), static_cast<long>(i + 1),
                             e.dependent != nullptr ? e.dependent->Name() : "");
    if (e.identity) ++w.identities;
    else w.behavioural = i + 1;
    e.max_lag_used = 0;
    e.max_ma_lag = 0;
  }
}

// Links each term to the equation that explains its series, finds how far back presample values
// are needed, and splits a linear model into a recursive part and a simultaneous block that starts
// at block_start.
void AnalyseModel(ForecastWork& w, int mode) {
  // The ones must exist before BindTerms, since terms in the constant series are bound to this
  // array.
  if (mode != kResponse) w.ones.Assign(w.first, w.last, 1.0);
  w.block_start = w.count;
  for (std::int64_t i = 0; i < w.count; ++i) {
    ForecastEquation& e = w.Eq(i);
    if (e.kind == kFormula) continue;
    std::int64_t m = 0;
    for (std::size_t k = 0; k < e.terms.size(); ++k) {
      const language::EquationTerm& term = e.terms[k];
      if (IsMovingAverage(term)) {
        m = std::max(m, term.lag);
        // Moving average terms read the equation's own shocks and have no explaining equation, so
        // they skip the series checks below.
        e.endogenous[k] = -1;
        continue;
      }
      if (mode != kResponse && term.series == nullptr) runtime::ReportError(kErrNoSeriesInTerm, e.name);
      const std::int64_t x = EndogenousIndex(w, term.series);
      e.endogenous[k] = x;
      if (x >= 0) {
        ForecastEquation& target = w.Eq(x);
        // The lag is recorded on the equation being referred to, not on the one that holds the
        // term, because it is that equation's solution which needs the earlier entries.
        target.max_lag_used = std::max(target.max_lag_used, term.lag);
        if (term.lag == 0) {
          // Static terms are bound to actual data, so a current value taken from another equation
          // could not be read from its solution. Putting every equation in the block solves such
          // terms through the inverse instead.
          if (mode == kStatic) w.block_start = 0;
          else if (i < x) w.block_start = std::min(w.block_start, i);
        }
      } else if (mode != kResponse && !language::IsConstantSeries(term.series) && w.last >= w.first) {
        // A term with lag 2 over entries 101 to 120 needs its series from 99 to 118.
        Reserve(term.series, w.first - term.lag, w.last - term.lag);
      }
    }
    e.max_ma_lag = m;
  }
  // Only the linear solver uses the block matrix. Models with formulas pick up current values
  // through the sweeps.
  if (w.solver_kind != kAllLinear) return;
  w.block_size = w.count - w.block_start;
  const std::int64_t b = w.block_size;
  w.block_rhs.assign(static_cast<std::size_t>(b), 0.0);
  w.block_inverse.assign(static_cast<std::size_t>(b * b), 0.0);
  if (b == 0) return;
  for (std::int64_t r = 0; r < b; ++r) {
    // Builds the identity matrix less the current-entry coefficients within the block. For y1 =
    // 0.5*y2 and y2 = 0.2*y1 the rows are 1, -0.5 and -0.2, 1. The coefficients do not change over
    // the range, so one inversion serves every entry.
    w.block_inverse[static_cast<std::size_t>(r * b + r)] = 1.0;
    const ForecastEquation& e = w.Eq(w.block_start + r);
    for (std::size_t k = 0; k < e.terms.size(); ++k)
      if (e.terms[k].lag == 0 && e.endogenous[k] >= w.block_start)
        w.block_inverse[static_cast<std::size_t>(r * b + (e.endogenous[k] - w.block_start))] -= e.coefficients[k];
  }
  std::vector<std::int64_t> perm(static_cast<std::size_t>(b));
  std::vector<double> work(static_cast<std::size_t>(2 * b));
  if (numerics::GaussJordanInvert(w.block_inverse.data(), b, perm.data(), work.data()) != 0)
    runtime::ReportError(kErrSingularBlock);
}

// Fills the entries before the range that lagged terms look back to. It uses the maxima found by
// AnalyseModel and must come before BindTerms, because it assigns the arrays that terms are bound
// to.
void LoadPresample(ForecastWork& w, int mode) {
  for (std::int64_t i = 0; i < w.count; ++i) {
    ForecastEquation& e = w.Eq(i);
    if (e.kind == kFormula) continue;
    const std::int64_t m = e.max_ma_lag;
    if (m > 0) {
      // The shocks reach back by the longest moving average lag. They stay 0 when the equation has
      // no residual series, and in response mode, where there is no history.
      e.shocks.Assign(w.first - m, w.last, 0.0);
      e.has_shocks = true;
      if (mode != kResponse && e.residuals != nullptr) {
        Reserve(e.residuals, w.first - m, w.first - 1);
        for (std::int64_t t = w.first - m; t < w.first; ++t) e.shocks[t] = e.residuals->Value(t);
      }
    }
    // Only a linear model gets a new solution array with presample entries. For the others this
    // would wipe out the starting values set by LoadModel, and their lags read the series
    // directly.
    if (w.solver_kind == kAllLinear) {
      const std::int64_t lag = e.max_lag_used;
      e.solution.Assign(w.first - lag, w.last, 0.0);
      if (lag > 0 && mode != kResponse) {
        Reserve(e.dependent, w.first - lag, w.first - 1);
        for (std::int64_t t = w.first - lag; t < w.first; ++t) e.solution[t] = e.dependent->Value(t);
      }
    }
  }
}

// Gives every term a pointer to the data it reads, according to mode and solver, and then sorts
// the terms by whether they need a range check. All reserving and assigning of the bound arrays
// must be done by now.
void BindTerms(ForecastWork& w, int mode) {
  // All the views are refreshed before any term is bound, since a term may refer to an equation
  // further down the list.
  for (std::int64_t i = 0; i < w.count; ++i) w.Eq(i).actual.Refresh();
  for (std::int64_t i = 0; i < w.count; ++i) {
    ForecastEquation& e = w.Eq(i);
    if (e.kind == kFormula) continue;
    for (std::size_t k = 0; k < e.terms.size(); ++k) {
      const language::EquationTerm& term = e.terms[k];
      const std::int64_t x = e.endogenous[k];
      Binding& b = e.bindings[k];
      b = Binding{};
      if (IsMovingAverage(term)) {
        if (e.has_shocks) b = ArrayBinding(e.shocks, term.lag);
      } else if (w.solver_kind == kAllLinear && x >= 0) {
        // A current value within the block stays unbound. Its coefficient is already in the
        // inverted matrix and would count twice if it were also summed.
        if (term.lag == 0 && x >= w.block_start) continue;
        // Static solutions read the actual lagged values, while dynamic ones read the values
        // solved at earlier entries.
        if (mode == kStatic) b = w.Eq(x).actual.Bind(term.lag);
        else b = ArrayBinding(w.Eq(x).solution, term.lag);
      } else if (w.solver_kind != kAllLinear && x >= 0) {
        // These terms read the dependent's own storage, into which SolveGaussSeidel writes its
        // trial values, so they see the latest sweep without being bound again.
        b = w.Eq(x).actual.Bind(term.lag);
      } else if (mode != kResponse) {
        // In response mode other series stay unbound and add nothing, so only shocks and the
        // model's own dynamics drive the result.
        b = SeriesBinding(w, term.series, term.lag);
      }
      // True when every entry of the range, after the lag, lies inside the data. Such a term can
      // be read without testing each entry.
      b.covers = b.data != nullptr && w.first - b.lag >= b.lo && w.last - b.lag <= b.hi;
    }
    e.direct.clear();
    e.checked.clear();
    for (std::size_t k = 0; k < e.terms.size(); ++k) {
      const Binding& b = e.bindings[k];
      if (b.data == nullptr) continue;
      // The offset joins the lag and the first stored entry. With lag 1 and lo 1 it is 2, so entry
      // 10 reads data[8], which holds entry 9.
      if (b.covers) e.direct.push_back(DirectTerm{b.data, b.lag + b.lo, e.coefficients[k]});
      else e.checked.push_back(k);
    }
  }
}

double EvaluateLinearEquation(const ForecastEquation& e, std::int64_t t) {
  // A missing value is a NaN: it carries through the sum, which is tested once at the end.
  // The terms are summed in a fixed order of our own: the covered ones in four lanes
  // (term k in lane k mod 4, the lanes added pairwise), then the others one by one.
  double lane[4] = {0.0, 0.0, 0.0, 0.0};
  const DirectTerm* d = e.direct.data();
  const std::size_t n = e.direct.size(), blocks = n / 4 * 4;
  for (std::size_t k = 0; k < blocks; k += 4)
    for (std::size_t j = 0; j < 4; ++j) lane[j] += d[k + j].coefficient * d[k + j].data[t - d[k + j].offset];
  // With six covered terms the loop above takes terms 0 to 3, and terms 4 and 5 go to lanes 0 and
  // 1 here.
  for (std::size_t k = blocks; k < n; ++k) lane[k - blocks] += d[k].coefficient * d[k].data[t - d[k].offset];
  double sum = (lane[0] + lane[1]) + (lane[2] + lane[3]);
  for (const std::size_t k : e.checked) sum += e.coefficients[k] * e.bindings[k].At(t);
  return IsValidValue(sum) ? sum : MissingValue();
}

namespace {

// Stores an equation's value at t: its solution, its error and, in static mode, its shock.
void StoreValue(ForecastWork& w, ForecastEquation& e, std::int64_t t, double v) {
  e.solution[t] = v;
  if (w.static_mode && e.has_shocks) {
    const double a = e.actual.Get(t);
    e.shocks[t] = IsValidValue(a) && IsValidValue(v) ? a - v : MissingValue();
  }
}

// Adds the shock at t, if the equation has one there. A missing shock makes the value missing. In
// static mode StoreValue then overwrites that shock with the error, so this has to be applied
// first.
double WithShock(const ForecastEquation& e, std::int64_t t, double v) {
  if (!e.has_shocks || !e.shocks.Holds(t)) return v;
  const double s = e.shocks[t];
  return IsValidValue(v) && IsValidValue(s) ? v + s : MissingValue();
}

// Solves entry by entry, so that lagged terms find the earlier solutions in place. Within an entry
// the recursive equations come first and the block last.
void SolveLinear(ForecastWork& w) {
  const std::int64_t b = w.block_size;
  for (std::int64_t t = w.first; t <= w.last; ++t) {
    for (std::int64_t j = 0; j < w.count; ++j) {
      ForecastEquation& e = w.Eq(j);
      const double v = WithShock(e, t, EvaluateLinearEquation(e, t));
      // A recursive value is stored at once because later equations may read it at this same
      // entry. Block values are only collected, since each depends on the others.
      if (j < w.block_start) StoreValue(w, e, t, v);
      else w.block_rhs[static_cast<std::size_t>(j - w.block_start)] = v;
    }
    for (std::int64_t r = 0; r < b; ++r) {
      double v = 0.0;
      const double* row = w.block_inverse.data() + r * b;
      // One missing right-hand side makes the whole block missing at this entry, because a NaN
      // carries through the sum even where its weight is 0.
      for (std::int64_t c = 0; c < b; ++c) v += row[c] * w.block_rhs[static_cast<std::size_t>(c)];
      if (!IsValidValue(v)) v = MissingValue();
      StoreValue(w, w.Eq(w.block_start + r), t, v);
    }
  }
}

double FormulaValue(std::int64_t* code, std::int64_t t) { return estimation::FormulaValueAt(code, t); }

// Sets the model-solution flag and the current entry, and puts both back on every exit.
class SolutionScope {
 public:
  SolutionScope()
      : entry_(interp::CurrentEntry()), cell_(language::GetInterpreterCells().current_entry),
        confined_(interp::GetMachineState().panel_confined) {
    interp::GetMachineState().panel_confined = true;
  }
  ~SolutionScope() {
    interp::CurrentEntry() = entry_;
    language::GetInterpreterCells().current_entry = cell_;
    interp::GetMachineState().panel_confined = confined_;
  }
  SolutionScope(const SolutionScope&) = delete;
  SolutionScope& operator=(const SolutionScope&) = delete;

 private:
  std::int64_t entry_, cell_;
  bool confined_;
};

}  // namespace

// Formulas read their series directly, so the solver works inside the dependents' own storage. At
// each entry it saves the actual values, puts starting values in their place, sweeps over the
// equations until they settle, and copies the result to the solution. The actual values are put
// back before it returns.
void SolveGaussSeidel(ForecastWork& w) {
  SolutionScope scope;
  for (std::int64_t i = 0; i < w.count; ++i) w.Eq(i).actual.Refresh();
  double overall = 0.0;
  std::int64_t touched = w.first - 1;  // the last entry whose actual values were replaced
  auto restore = [&](std::int64_t upto) {
    for (std::int64_t i = 0; i < w.count; ++i) {
      ForecastEquation& e = w.Eq(i);
      for (std::int64_t t = w.first; t <= upto; ++t)
        if (e.actual.Holds(t)) e.actual.data[t - e.actual.lo] = e.saved[t];
    }
  };
  char label[64];
  for (std::int64_t t = w.first; t <= w.last; ++t) {
    for (std::int64_t i = 0; i < w.count; ++i) {
      ForecastEquation& e = w.Eq(i);
      e.saved[t] = e.actual.Get(t);
      if (e.actual.Holds(t)) e.actual.data[t - e.actual.lo] = e.solution[t];
    }
    touched = t;
    double maxrel = 0.0;
    for (std::int64_t k = 1; k <= w.iters; ++k) {
      maxrel = 0.0;
      for (std::int64_t i = 0; i < w.count; ++i) {
        ForecastEquation& e = w.Eq(i);
        double value = e.kind == kFormula ? FormulaValue(e.code, t) : EvaluateLinearEquation(e, t);
        if (!IsValidValue(value)) {
          // Each equation warns once, however many sweeps or entries give a missing value. The
          // sweeps go on.
          if (!e.warned) {
            e.warned = true;
            runtime::ReportWarning(kWarnMissingValue, e.dependent->Name(),
                                   language::WorkingCalendar().EntryLabel(t, label, true), static_cast<long>(k));
          }
        } else if (std::fabs(value) > kDivergence) {
          // On divergence the data are restored up to the entry being worked on. Entries after it
          // were not yet replaced and have no saved values.
          runtime::ReportWarning(kWarnDiverged);
          restore(touched);
          // Entry t keeps the previous entry's solution, later entries their starting values.
          for (std::int64_t j = 0; j < w.count; ++j) {
            ForecastEquation& q = w.Eq(j);
            if (t > w.first) q.solution[t] = q.solution[t - 1];
          }
          language::SetReservedScalar("%CVCRIT", MissingValue());
          language::SetReservedScalar("%CONVERGED", std::int64_t{0});
          return;
        }
        value = WithShock(e, t, value);
        const double x = e.actual.Get(t);
        if (IsValidValue(value) && IsValidValue(x)) {
          // The change is relative to the sum of both sizes. Going from 2 to 3 gives 1/5 = 0.2.
          // The floor of 1e-8 prevents a division by zero when both are 0.
          const double rel = std::fabs(value - x) / std::max(std::fabs(value) + std::fabs(x), 1e-8);
          maxrel = std::max(maxrel, rel);
          // The change is measured before damping, so a small factor cannot pass for convergence.
          // With a factor of 0.5, a step from 2 to 3 ends at 2.5.
          if (w.damp_on) value = x + w.damp * (value - x);
        }
        // Written at once, so the equations after this one use the new value in the same sweep.
        if (e.actual.Holds(t)) e.actual.data[t - e.actual.lo] = value;
      }
      if (maxrel < w.cvcrit) break;
    }
    overall = std::max(overall, maxrel);
    for (std::int64_t i = 0; i < w.count; ++i) {
      ForecastEquation& e = w.Eq(i);
      e.solution[t] = e.actual.Get(t);
      if (w.static_mode) {
        if (e.has_shocks && e.shocks.Holds(t)) {
          const double a = e.saved[t], v = e.solution[t];
          e.shocks[t] = IsValidValue(a) && IsValidValue(v) ? a - v : MissingValue();
        }
        // Static solutions give the actual value back straight away, so that lags at the next
        // entry read data. Dynamic ones leave the solved value in the series until the final
        // restore.
        if (e.actual.Holds(t)) e.actual.data[t - e.actual.lo] = e.saved[t];
      }
      // The next entry starts its sweeps from this entry's solution instead of the value set by
      // LoadModel.
      if (t < w.last) e.solution[t + 1] = e.solution[t];
    }
  }
  restore(w.last);
  // Without a single sweep nothing was tested: the run is not reported as converged.
  if (w.iters <= 0) {
    language::SetReservedScalar("%CVCRIT", MissingValue());
    language::SetReservedScalar("%CONVERGED", std::int64_t{0});
    return;
  }
  if (overall > w.cvcrit) runtime::ReportWarning(kWarnNotConverged, static_cast<long>(w.iters), overall);
  language::SetReservedScalar("%CVCRIT", overall);
  language::SetReservedScalar("%CONVERGED", std::int64_t{overall < w.cvcrit ? 1 : 0});
}

void SolveModel(ForecastWork& w) {
  // A model solved through its linear blocks (or over no entries) is solved exactly; the
  // Gauss-Seidel solver sets the two from its sweeps.
  if (w.last < w.first || w.solver_kind == kAllLinear) {
    if (w.last >= w.first) SolveLinear(w);
    language::SetReservedScalar("%CVCRIT", 0.0);
    language::SetReservedScalar("%CONVERGED", std::int64_t{1});
    return;
  }
  SolveGaussSeidel(w);
}

// Replaces the solution by its running sum, so 1, 2, 3 becomes 1, 3, 6. After a missing value the
// rest of the range is missing. It must follow SolveModel, whose lagged terms need the values
// before summing. An equation listed twice is summed twice.
void Accumulate(ForecastWork& w) {
  for (const std::int64_t i : w.accumulate) {
    ForecastEquation& e = w.Eq(i);
    double sum = 0.0;
    for (std::int64_t t = w.first; t <= w.last; ++t) {
      const double v = e.solution[t];
      sum = IsValidValue(sum) && IsValidValue(v) ? sum + v : MissingValue();
      e.solution[t] = sum;
    }
  }
}

}  // namespace quob::timeseries

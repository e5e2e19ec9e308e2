// The state of one model solution: the equations with their bound terms, the range, the
// simultaneous block's inverse, the shock factor and the solver settings.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "language/equation.h"
#include "language/series.h"

namespace quob::language {
class MODEL;
class MATRIX;
class SPREADREPORT;
}  // namespace quob::language

namespace quob::timeseries {

inline constexpr std::int64_t kNotGiven = language::kSeriesNotGiven;

//! Values over an interval of entries, addressed by entry number.
struct EntryArray {
  std::vector<double> values;
  std::int64_t first = 0;

  void Assign(std::int64_t a, std::int64_t b, double v) {
    first = a;
    values.assign(static_cast<std::size_t>(b >= a ? b - a + 1 : 0), v);
  }
  bool Empty() const { return values.empty(); }
  std::int64_t Last() const { return first + static_cast<std::int64_t>(values.size()) - 1; }
  bool Holds(std::int64_t t) const { return t >= first && t <= Last(); }
  double& operator[](std::int64_t t) { return values[static_cast<std::size_t>(t - first)]; }
  double operator[](std::int64_t t) const { return values[static_cast<std::size_t>(t - first)]; }
};

//! What one term reads: a block of source values over [lo, hi], read at t − lag; an entry
//! outside the block reads as missing. No data: the term has no binding.
struct Binding {
  const double* data = nullptr;
  std::int64_t lo = 0, hi = -1, lag = 0;
  bool covers = false;  //!< the block holds every entry the run reads: no range test needed
  double At(std::int64_t t) const;
};

//! A term whose block covers the run: its value at t is coefficient × data[t − offset].
struct DirectTerm {
  const double* data;
  std::int64_t offset;
  double coefficient;
};

//! A series' storage as seen now (taken again after anything that may move it).
struct SeriesView {
  language::SERIES* series = nullptr;
  double* data = nullptr;
  std::int64_t lo = 0, hi = -1;
  void Refresh();
  bool Holds(std::int64_t t) const { return data != nullptr && t >= lo && t <= hi; }
  double Get(std::int64_t t) const;
  Binding Bind(std::int64_t lag) const { return Binding{data, lo, hi, lag}; }
};

//! Kinds of equation.
enum EquationKind : int { kLinear = 0, kFormula = 1, kConvertedFormula = 2 };

//! One equation of a run.
struct ForecastEquation {
  double variance = 0.0;
  language::SERIES* dependent = nullptr;
  language::SERIES* card_series = nullptr;
  const char* name = "";               //!< the equation's or formula's name, for messages
  SeriesView actual;                   //!< the dependent series' data
  bool has_shocks = false;
  EntryArray shocks, solution, saved;
  language::SERIES* output = nullptr;  //!< receives the forecasts, or none
  std::int64_t output_shift = 0;       //!< the value of entry t goes to entry t + shift
  language::SERIES* errors_out = nullptr;
  std::int64_t errors_shift = 0;
  int kind = kLinear;
  std::int64_t* code = nullptr;        //!< a formula's code (kind 1)
  language::EQUATION* equation = nullptr;
  language::SERIES* residuals = nullptr;
  std::vector<language::EquationTerm> terms;
  std::vector<double> coefficients;
  std::vector<Binding> bindings;
  std::vector<DirectTerm> direct;       //!< the covered bindings, read without a range test
  std::vector<std::size_t> checked;     //!< indexes of the other bound terms
  std::vector<std::int64_t> endogenous;
  std::int64_t max_lag_used = 0;
  std::int64_t max_ma_lag = 0;
  std::int64_t vcv_column = 0;
  bool identity = false;
  std::string shock_label, var_label;
  bool warned = false;
};

//! Solver kinds.
enum SolverKind : int { kNothingLoaded = -1, kAllLinear = 0, kAllFormulas = 1, kMixed = 2 };

//! Modes of the analysis, presample and binding.
enum SolveMode : int { kDynamic = 0, kStatic = 1, kResponse = 2 };

//! The state of one run.
struct ForecastWork {
  std::vector<ForecastEquation> equations;
  std::int64_t count = 0;
  std::int64_t block_start = 0, block_size = 0;
  std::int64_t behavioural = 0, identities = 0;
  std::int64_t shock_columns = 0;
  std::int64_t steps = 0, skip = 0, start = 0, first = 0, last = 0;
  const language::EntryRange* default_range = nullptr;
  std::vector<double> block_inverse, block_rhs;
  std::vector<language::SERIES*> result_list;
  double damp = 0.0, cvcrit = 1e-6;
  std::int64_t iters = 0;
  bool damp_on = false;
  EntryArray ones;
  int solver_kind = kNothingLoaded;
  bool static_mode = false;
  language::MODEL* model = nullptr;
  std::vector<double> shock_factor;  //!< behavioural x behavioural, column-major
  bool warn_missing_start = false;
  std::vector<std::int64_t> accumulate;

  double& Factor(std::int64_t row, std::int64_t column) {
    return shock_factor[static_cast<std::size_t>(row + column * behavioural)];
  }
  ForecastEquation& Eq(std::int64_t i) { return equations[static_cast<std::size_t>(i)]; }
};

//! The engine, in its calling order.
void LoadModel(ForecastWork& w, language::MODEL* model, bool member_series);
void LoadSingleEquation(ForecastEquation& e, language::EQUATION* equation, const ForecastWork& w);
void CheckModelEquations(ForecastWork& w);
void AnalyseModel(ForecastWork& w, int mode);
void LoadPresample(ForecastWork& w, int mode);
void BindTerms(ForecastWork& w, int mode);
double EvaluateLinearEquation(const ForecastEquation& e, std::int64_t t);
void SolveModel(ForecastWork& w);
void SolveGaussSeidel(ForecastWork& w);
void Accumulate(ForecastWork& w);

//! Refuses a negative ITERS (error 1505); kNotGiven passes.
void RequireIterations(std::int64_t iters);

//! ITERS, DAM and CVC as written (a value not given: kNotGiven for ITERS, NA for the reals).
void ApplySolverSettings(ForecastWork& w, std::int64_t iters, bool damp_given, double damp, bool cvcrit_given,
                         double cvcrit);

}  // namespace quob::timeseries

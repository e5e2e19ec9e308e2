// Equation built-ins (%EQN...), the equation operators and assignment, the
// equation-by-number conversion, formulas at an entry and the term collector
// that turns a linear formula back into an equation.
#include <bit>
#include <cstring>

#include "interpreter/expression/builtin_table.h"
#include "interpreter/machine/eval_stack.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/machine/builtin_frame.h"
#include "interpreter/builtins/equation_instructions.h"
#include "language/equation_builder.h"
#include "language/equation_last_regression.h"
#include "language/equation_tables.h"
#include "language/frml.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "language/series_tables.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"

namespace quob::interp {

using language::EQUATION;
using language::EquationBuilder;
using language::FRML;
using language::MATRIX;
using language::SERIES;

namespace {

// Evaluates the equation built-ins on the interpreter's stack and rebuilds equations from linear
// formulas. A key's body lowers the stack to its first argument, reads the others just above it
// and writes the result over the first. Readers accept a missing equation and fall back on the
// last regression, while constructors and operators refuse it; arithmetic on equations goes
// through an EquationBuilder and yields a new one. The term collector instead runs a formula in
// trace mode, gathering terms into the builder named by the shared collecting pointer, which is
// put back after each run.
constexpr int kNoData = 601;
constexpr int kWrongSize = 605;
constexpr int kNoRegression = 1401;
constexpr int kLeadInPolynomial = 1512;
constexpr int kLockedOwner = -2;

// Lowers the top to the first of k arguments and returns it.
EvalSlot* TakeArguments(int k) { return EvalStackPopN(k - 1); }

// An absent equation comes in two forms, a null address or the shared NoEquationGiven marker, and
// neither may be dereferenced as an operand.
bool NoEquation(const EvalSlot* slot) {
  return slot->address == nullptr || slot->address == language::NoEquationGiven();
}

// The equation of a slot for the constructors and operators, which need one.
EQUATION* EquationOf(const EvalSlot* slot) {
  if (NoEquation(slot)) runtime::ReportError(kNoRegression);
  return static_cast<EQUATION*>(slot->address);
}

// For the readers no equation stands for the last regression (error 1401 when none can
// give an equation). It is loaded into one locked scratch equation, so that a reader called
// entry by entry allocates nothing once the scratch lists are large enough.
EQUATION* ReadEquationOf(const EvalSlot* slot) {
  if (!NoEquation(slot)) return static_cast<EQUATION*>(slot->address);
  const language::LastRegressionView r = language::RequireLastRegression(language::kRegressionMakesEquation);
  // The one scratch equation is refilled on each such call, so the returned pointer describes the
  // last regression only until the next call and must not be kept.
  static EQUATION* scratch = EQUATION::Create(kLockedOwner);
  language::LoadRegressionTerms(scratch, r);
  return scratch;
}

// %EQNDEPVAR of no equation: the last regression's dependent variable, 0 when there is none.
std::int64_t LastDependentNumber() {
  language::LastRegressionView r;
  if (!language::FindLastRegression(&r) || r.dependent == nullptr) return 0;
  return r.dependent->Number();
}

void SetInteger(EvalSlot* s, std::int64_t v) { s->type = language::kTypeInteger; s->integer = v; }
void SetReal(EvalSlot* s, double v) { s->type = language::kTypeReal; s->real = v; }
void SetEquation(EvalSlot* s, EQUATION* e) { s->type = language::kTypeEquation; s->address = e; }

MATRIX* NewArray(std::int64_t shape, std::int64_t element, std::int64_t rows, std::int64_t cols) {
  MATRIX* m = MATRIX::Create(0);
  m->SetType(shape, element);
  MATRIX::Dimension(m, rows, cols);
  return m;
}

void SetArray(EvalSlot* s, MATRIX* m) {
  s->type = ArrayTypeId(m->Shape(), m->ElementType());
  s->address = m;
}

// The data of a coefficient vector that must hold n values in one row or one column.
const double* VectorOfSize(MATRIX* v, std::int64_t n) {
  if (v == nullptr || v->RawData() == nullptr) runtime::ReportError(kNoData, v != nullptr ? v->Name() : "");
  // For n = 3 this accepts 3x1, 1x3, or a VECTOR holding three elements whatever its stated
  // dimensions. Callers then index the data from 0 to n - 1 without further checks.
  const bool fits = (v->Rows() == n && v->Cols() <= 1) || (v->Rows() == 1 && v->Cols() == n) ||
                    (v->Shape() == language::kShapeVector && v->ElementCount() == n);
  if (!fits) runtime::ReportError(kWrongSize, static_cast<long>(n), 1L, static_cast<long>(v->Rows()), static_cast<long>(v->Cols()));
  return static_cast<const double*>(v->RawData());
}

// Value of term j's series at entry t - lag: 1 for the constant, no value without storage.
bool TermValue(const EQUATION& e, std::int64_t j, std::int64_t t, double* x) {
  // j counts from 0. A lag is subtracted from the entry: at t = 10, lag 2 reads entry 8 and lag
  // -1, a lead, reads entry 11.
  const language::EquationTerm& term = e.terms[j];
  if (language::IsConstantSeries(term.series)) {
    *x = 1.0;
    return true;
  }
  const void* p = term.series != nullptr ? SERIES::EntryAddress(term.series, t - term.lag) : nullptr;
  // Only the address is tested; a missing value that is stored in the series is still passed on as
  // the term's value.
  if (p == nullptr) return false;
  *x = *static_cast<const double*>(p);
  return true;
}

// b must hold e.size values in term order. One term without storage makes the whole sum missing,
// and an equation with no terms gives 0.
double Combination(const EQUATION& e, std::int64_t t, const double* b) {
  double sum = 0.0;
  for (std::int64_t j = 0; j < e.size; ++j) {
    double x = 0.0;
    if (!TermValue(e, j, t, &x)) return runtime::MissingValue();
    sum += b[j] * x;
  }
  return sum;
}

double Residual(const EQUATION& e, std::int64_t t, const double* b) {
  const double fit = Combination(e, t, b);
  // Without a dependent variable there is nothing to subtract from, so the combination itself is
  // returned with its sign unchanged. Otherwise the result is actual minus fit: 5 against a fit of
  // 3 gives 2.
  if (e.dependent == nullptr) return fit;
  const void* y = SERIES::EntryAddress(e.dependent, t);
  if (y == nullptr || !runtime::IsValidValue(fit)) return runtime::MissingValue();
  return *static_cast<const double*>(y) - fit;
}

MATRIX* TableOf(const EQUATION& e) {
  MATRIX* m = NewArray(language::kShapeRectangular, language::kTypeInteger, 2, e.size);
  auto* d = static_cast<std::int64_t*>(m->RawData());
  for (std::int64_t j = 0; j < e.size; ++j) {
    // Storage is column-major with two rows, so each term fills one column: the third term (j =
    // 2), series 7 at lag 2, puts 7 in d[4] and 2 in d[5].
    d[2 * j] = e.terms[j].series != nullptr ? e.terms[j].series->Number() : language::kSeriesNone;
    d[2 * j + 1] = e.terms[j].lag;
  }
  return m;
}

MATRIX* LabelsOf(const EQUATION& e) {
  MATRIX* m = NewArray(language::kShapeVector, language::kTypeString, e.size, 1);
  for (std::int64_t j = 0; j < e.size; ++j) {
    char name[17];
    language::SeriesNameOf(e.terms[j].series, name);
    auto* cell = static_cast<char*>(MATRIX::VectorElementAddress(m, j + 1));
    // The lag is shown in braces unless it is 0, so X stays X, lag 2 becomes X{2} and a lead of
    // one becomes X{-1}.
    if (e.terms[j].lag == 0) runtime::FormatString(cell, 256, "%s", name);
    else runtime::FormatString(cell, 256, "%s{%ld}", name, static_cast<long>(e.terms[j].lag));
  }
  return m;
}

// Returns the polynomial with element i holding the coefficient at lag i. For the dependent
// variable the terms move to the left-hand side: lags 1 and 2 with 0.5 and 0.3 give h = 2, n = 3
// and the result 1, -0.5, -0.3. Any other series keeps its coefficients' signs.
MATRIX* LagPolynomialOf(const EQUATION& e, std::int64_t series) {
  // The start values stand for a series not found: g = 999 passes the lead check, and h = -999
  // gives a single element.
  std::int64_t h = -999, g = 999;
  auto on = [&](std::int64_t j) { return e.terms[j].series != nullptr && e.terms[j].series->Number() == series; };
  for (std::int64_t j = 0; j < e.size; ++j)
    if (on(j)) {
      h = std::max(h, e.terms[j].lag);
      g = std::min(g, e.terms[j].lag);
    }
  // Lags index the result directly below, so a lead would write before its first element; it must
  // be rejected before the array is made.
  if (g < 0) runtime::ReportError(kLeadInPolynomial, static_cast<long>(h), static_cast<long>(g));
  const std::int64_t n = h < 0 ? 1 : h + 1;
  MATRIX* m = NewArray(language::kShapeVector, language::kTypeReal, n, 1);
  auto* d = static_cast<double*>(m->RawData());
  std::fill(d, d + n, 0.0);
  const double* c = e.Coefficients();
  for (std::int64_t j = 0; j < e.size; ++j)
    if (on(j)) d[e.terms[j].lag] = c[j];
  if (e.dependent != nullptr && e.dependent->Number() == series) {
    for (std::int64_t i = 0; i < n; ++i) d[i] = -d[i];
    // Set after the negation, so the leading 1 replaces whatever the loop left at lag 0.
    d[0] = 1.0;
  } else if (series == language::kSeriesMovingAverage) {
    d[0] = 1.0;
  }
  return m;
}

MATRIX* CoefficientVector(const EQUATION& e) {
  MATRIX* m = NewArray(language::kShapeVector, language::kTypeReal, e.size, 1);
  // The guard keeps memcpy away from the data pointers of an equation with no terms.
  if (e.size > 0) std::memcpy(m->RawData(), e.Coefficients(), static_cast<std::size_t>(e.size) * sizeof(double));
  return m;
}

MATRIX* XVector(const EQUATION& e, std::int64_t t) {
  MATRIX* m = NewArray(language::kShapeVector, language::kTypeReal, e.size, 1);
  auto* d = static_cast<double*>(m->RawData());
  for (std::int64_t j = 0; j < e.size; ++j)
    if (!TermValue(e, j, t, &d[j])) d[j] = 0.0;
  return m;
}

// Keys 338 to 349 and 357: readers, which never change the equation.
void EquationReader(int key) {
  // Keys 347 and 348 take equation, entry and coefficient vector; 344 to 346 and 349 take an
  // equation and one integer; the rest take the equation alone. The arity must match the key, or
  // the stack is left unbalanced.
  const int arity = key == 347 || key == 348 ? 3 : (key >= 344 && key <= 349 ? 2 : 1);
  EvalSlot* a = TakeArguments(arity);
  // Handled before ReadEquationOf, which would raise 1401 where this key has to answer 0 when no
  // regression exists.
  if (key == 338 && NoEquation(a)) return SetInteger(a, LastDependentNumber());
  const EQUATION& e = *ReadEquationOf(a);
  e.Validate(key == 340);
  switch (key) {
    case 338: return SetInteger(a, e.dependent != nullptr ? e.dependent->Number() : 0);
    case 339: return SetArray(a, TableOf(e));
    case 340: return SetArray(a, CoefficientVector(e));
    case 341: return SetInteger(a, e.size);
    case 342: return SetReal(a, e.variance);
    case 343: return SetArray(a, LabelsOf(e));
    case 344: return SetArray(a, XVector(e, a[1].integer));
    case 345: return SetReal(a, Combination(e, a[1].integer, e.Coefficients()));
    case 346: return SetReal(a, Residual(e, a[1].integer, e.Coefficients()));
    case 347: return SetReal(a, Combination(e, a[1].integer, VectorOfSize(static_cast<MATRIX*>(a[2].address), e.size)));
    case 348: return SetReal(a, Residual(e, a[1].integer, VectorOfSize(static_cast<MATRIX*>(a[2].address), e.size)));
    case 349: return SetArray(a, LagPolynomialOf(e, a[1].integer));
    // Of the keys registered for this body only 357 reaches the default.
    default: return SetInteger(a, e.identity ? 1 : 0);
  }
}

// Adds k to each term's lag and keeps the coefficients: k = 1 moves lag 2 to lag 3, and a negative
// k moves terms towards leads. The result has no dependent variable.
EQUATION* Lagged(const EQUATION& e, std::int64_t k) {
  EquationBuilder b;
  b.Reset();
  const double* c = e.Coefficients();
  for (std::int64_t j = 0; j < e.size; ++j) b.AddTerm(e.terms[j].series, e.terms[j].lag + k, c[j]);
  return b.Build(nullptr, true);
}

EQUATION* SeriesLag(std::int64_t series, std::int64_t lag) {
  EquationBuilder b;
  b.Reset();
  b.AddTerm(language::GetSeriesByNumber(series), lag, 1.0);
  return b.Build(nullptr, true);
}

// With two operands the builder starts from e1 and x times e2 is added, so x = -1 gives the
// difference. With e2 null it starts empty and the result is x times e1; x = 1 makes a plain copy
// of the terms.
EQUATION* Combined(const EQUATION& e1, const EQUATION* e2, double x) {
  EquationBuilder b;
  b.Reset(e2 != nullptr ? &e1 : nullptr);
  b.AddEquation(e2 != nullptr ? *e2 : e1, x, 0);
  return b.Build(nullptr, true);
}

void AssignEquation() {
  // The target lies below the value. The pop makes the target's slot current, and the value is
  // still readable one slot above it.
  EvalSlot* target = EvalStackPop();
  if (target->address == nullptr) SubscriptRangeError();
  EvalSlot* value = target + 1;
  auto* to = static_cast<EQUATION*>(target->address);
  // The contents are copied into the target's own object, so other references to the target see
  // the new equation. A value that is no equation raises 1401 before anything is copied.
  to->CopyFrom(*EquationOf(value));
  value->address = to;
  SetEquation(target, to);
}

// Key 592: the equation of a number, on top in place.
void EquationByNumber() {
  EvalSlot* s = CurrentSlot();
  SetEquation(s, language::GetEquationByNumber(s->integer));
}

// Key 617: the formula (below) evaluated at the entry (top).
void FormulaAtEntry() {
  EvalSlot* f = EvalStackPop();
  // No formula at all: an element outside its array (the popped slot is the current one).
  if (f->address == nullptr) SubscriptRangeError();
  std::int64_t* code = FRML::Code(static_cast<FRML*>(f->address), "");
  // T inside the formula reads the interpreter's entry cell: both cells take the entry.
  std::int64_t& cell = language::GetInterpreterCells().current_entry;
  // The two cells are saved separately because they need not agree on entry.
  const std::int64_t saved = CurrentEntry();
  const std::int64_t saved_cell = cell;
  // The entry has to be read before the next pop, as evaluating the formula reuses these slots.
  CurrentEntry() = cell = (f + 1)->integer;
  EvalStackPop();
  std::int64_t type = 0;
  try {
    EvalExpr(&type, code);
  } catch (...) {
    // A failing formula must not leave the interpreter at the borrowed entry, so both cells are
    // put back before the error travels on.
    CurrentEntry() = saved;
    cell = saved_cell;
    throw;
  }
  CurrentEntry() = saved;
  cell = saved_cell;
  // Only the type is written: the push takes back the slot in which the evaluation left its value.
  EvalStackPush()->type = type;
}

// Keys 337, 350 to 356, operators 476, 487, 504, 505, 523 and key 592.
void EquationBuilderBody(int key) {
  // These two handle the stack themselves, so they must branch off before TakeArguments lowers it.
  if (key == 523) return AssignEquation();
  if (key == 592) return EquationByNumber();
  const int arity = key == 337 || key == 350 ? 1 : 2;
  EvalSlot* a = TakeArguments(arity);
  switch (key) {
    case 337: return SetEquation(a, Combined(*EquationOf(a), nullptr, 1.0));
    case 350: return SetInteger(a, EquationOf(a)->table_number);
    case 351: return SetEquation(a, Lagged(*EquationOf(a), a[1].integer));
    case 352: return SetEquation(a, SeriesLag(a[0].integer, a[1].integer));
    case 476: return SetEquation(a, Combined(*EquationOf(a), EquationOf(a + 1), 1.0));
    case 487: return SetEquation(a, Combined(*EquationOf(a), EquationOf(a + 1), -1.0));
    // Here the number comes first and the equation second; key 505 has them the other way round.
    case 504: return SetEquation(a, Combined(*EquationOf(a + 1), nullptr, a[0].real));
    case 505: return SetEquation(a, Combined(*EquationOf(a), nullptr, a[1].real));
    default: break;
  }
  // The remaining keys, 353 to 356, alter the operand itself and return that same equation, so the
  // change is seen wherever it is used.
  EQUATION* e = EquationOf(a);
  if (key == 353) {
    // Validation comes before e->size is used to check and copy the vector.
    e->Validate(false);
    const double* v = VectorOfSize(static_cast<MATRIX*>(a[1].address), e->size);
    std::copy(v, v + e->size, e->Coefficients());
  } else if (key == 354) {
    e->variance = a[1].real;
  } else if (key == 355) {
    e->CopyResiduals(static_cast<SERIES*>(a[1].address));
  } else {
    e->identity = a[1].integer != 0;
  }
  SetEquation(a, e);
}

// The term collector of a linear formula (trace mode): each series element
// becomes a pending term, products with REAL values scale it, sums and
// differences flush it into the builder.
EquationBuilder* collecting = nullptr;
// A slot of this type means that its value has gone to the builder as a term or a finished sum;
// the slot's own contents are no longer a number to read.
constexpr std::int64_t kTermMarker = language::kTypeSeriesReal;

bool IsTerm(const EvalSlot* s) { return s->type == kTermMarker; }
bool IsReal(const EvalSlot* s) { return s->type == language::kTypeReal; }
void AddConstant(double x) { collecting->AddTerm(nullptr, 0, x); }
void Flush() { if (collecting->pending) collecting->FlushPending(); }

bool CollectSeriesElement() {
  // The builder has room for one pending term, so the earlier one is flushed before a new series
  // element takes its place.
  Flush();
  EvalSlot* lag = CurrentSlot();
  EvalSlot* series = EvalStackPop();
  collecting->pending = true;
  collecting->pending_series = static_cast<SERIES*>(series->address);
  collecting->pending_lag = lag->integer;
  collecting->pending_coefficient = 1.0;
  series->type = kTermMarker;
  // The element's value is not wanted, only its series and lag, so the word that would load it is
  // stepped over.
  ++ProgramCounter();  // the load that follows
  return true;
}

bool CollectProduct() {
  EvalSlot* b = CurrentSlot();
  EvalSlot* a = b - 1;
  // Scales the pending term from either side: for 2*X the coefficient goes from 1 to 2. A product
  // of any other pair returns false and is not collected.
  if (IsTerm(a) && IsReal(b)) collecting->pending_coefficient *= b->real;
  else if (IsReal(a) && IsTerm(b)) collecting->pending_coefficient *= a->real;
  else return false;
  EvalStackPop()->type = kTermMarker;
  return true;
}

bool CollectSum(bool subtract) {
  EvalSlot* b = CurrentSlot();
  EvalSlot* a = b - 1;
  const double sign = subtract ? -1.0 : 1.0;
  if (IsTerm(a) && IsTerm(b)) {
    // The left term was already flushed when the right one began, so the sign applies to the right
    // one alone. In X - 3*Y, X goes in with 1, Y is pending with 3, and the subtraction turns that
    // into -3.
    collecting->pending_coefficient *= sign;
    Flush();
  } else if (IsTerm(a) && IsReal(b)) {
    Flush();
    AddConstant(sign * b->real);
  } else if (IsReal(a) && IsTerm(b)) {
    collecting->pending_coefficient *= sign;
    const double x = a->real;
    // The order decides the order of terms in the equation: 5 + X adds the constant first, while 5
    // - X adds X with -1 and then the constant 5.
    if (subtract) {
      Flush();
      AddConstant(x);
    } else {
      AddConstant(x);
      Flush();
    }
  } else {
    return false;
  }
  EvalStackPop()->type = kTermMarker;
  return true;
}

// Called with the opcode of a code word; returns true when the collector has dealt with the word
// itself and false when it has not.
bool CollectTerm(std::int64_t opcode) {
  switch (opcode) {
    case 12: SetInteger(EvalStackPush(), 0); return true;
    case 545: return true;
    case 616: return CollectSeriesElement();
    case 494: return CollectProduct();
    case 468: return CollectSum(false);
    case 483: return CollectSum(true);
    case 0:
      // A formula made of a single term never meets a sum, so its term is still pending here. A
      // formula that reduces to a number leaves a REAL on the stack, which becomes the constant;
      // the check on the top guards against an empty stack.
      if (collecting->pending) collecting->FlushPending();
      else if (EvalStackTop() >= 0 && IsReal(CurrentSlot())) AddConstant(CurrentSlot()->real);
      return false;
    default: return false;
  }
}

void CollectFormulaTerms(std::int64_t* code, EquationBuilder* builder) {
  // The previous builder is kept so that a collection started inside another one gives the outer
  // one its builder back, also when the evaluation throws.
  EquationBuilder* previous = collecting;
  collecting = builder;
  code[kCodeWordMode] = kModeTrace;
  // The callback travels as an integer code word; bit_cast compiles only where a function pointer
  // is 64 bits wide.
  code[kCodeWordTrace] = std::bit_cast<std::int64_t>(&CollectTerm);
  std::int64_t type = 0;
  try {
    EvalExpr(&type, code);
  } catch (...) {
    collecting = previous;
    throw;
  }
  collecting = previous;
}

}  // namespace

void InstallEquationBodies() {
  // The keys registered here must agree with the arity tests and switches of the two bodies, which
  // tell their keys apart by number and send unlisted ones to a default branch.
  RegisterBuiltinBodies(338, 349, EquationReader);
  RegisterBuiltinBody(357, EquationReader);
  RegisterBuiltinBody(337, EquationBuilderBody);
  RegisterBuiltinBodies(350, 356, EquationBuilderBody);
  for (int key : {476, 487, 504, 505, 523, 592}) RegisterBuiltinBody(key, EquationBuilderBody);
  RegisterBuiltinBody(617, [](int) { FormulaAtEntry(); });
  // Lets the language layer turn formulas into equations through this hook, without calling the
  // interpreter by name.
  language::SetFormulaTermCollector(CollectFormulaTerms);
  language::InstallEquationValueHooks();
}

void InstallEquationModelBodies() {
  InstallEquationBodies();
  InstallModelBodies();
}

}  // namespace quob::interp

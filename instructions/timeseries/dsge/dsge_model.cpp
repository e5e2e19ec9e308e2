// Taking a MODEL of formulas apart, stacking lags and leads into states, and the
// first-order expansion of every formula around the expansion point.
#include "instructions/timeseries/dsge/dsge_model.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "instructions/timeseries/dsge/dsge_element_hooks.h"
#include "instructions/timeseries/dsge/dsge_evaluation.h"
#include "interpreter/expression/opcodes.h"
#include "interpreter/machine/expression_machine.h"
#include "language/equation.h"
#include "language/frml.h"
#include "language/model.h"
#include "language/predefined_types.h"
#include "language/series.h"
#include "runtime/errors/cleanup_handlers.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

// Turns a model's formulas into the arrays of G0 X(t) = G1 X(t-1) + Lead X(t+1) + Psi W(t) + Pi
// eta(t) + C. ReadEquations, TakeApart, BuildStateVector and Linearise must run in that order on
// one DsgeModel, since each uses what the earlier ones stored. The reference list links the last
// two: it gives the matrix and column for the derivative by each (variable, lag) pair. Equation i
// takes the row of variable i, so the formulas must match the listed series in number.
constexpr int kNoCode = 903;
constexpr int kNotListed = 1315;
constexpr int kMissingValue = 1313;
constexpr std::int64_t kExcludedLag = 999;

// Opcodes of a series element reference: push (address, type), then the entry T or
// T minus an integer lag, then the element read.
constexpr std::int32_t kOpTyped = 6, kOpInteger = 4, kOpEntry = 12, kOpLag = 545, kOpSeriesElement = 616;

struct SeriesReference {
  language::SERIES* series;
  std::int64_t lag;
};

// Every element reference to a REAL series in the code, with its lag.
std::vector<SeriesReference> ReferencesIn(const std::int64_t* code) {
  std::vector<SeriesReference> out;
  const std::int64_t end = code[interp::kCodeWordEnd];
  // Gives -1 past the end, so the look-ahead below fails to match instead of reading beyond the
  // code.
  auto op_at = [&](std::int64_t i) { return i < end ? interp::OpcodeOf(code[i]) : -1; };
  for (std::int64_t i = interp::kCodeWordFirst; i < end;) {
    const std::int32_t op = op_at(i);
    // Stepping by whole records keeps an operand that happens to equal an opcode number from being
    // taken for an instruction; a string record's length depends on its operand.
    const std::int64_t next = i + interp::RecordWords(op, op == interp::kOpPushString ? code[i + 1] : 0);
    if (op == kOpTyped && code[i + 2] == language::kTypeSeriesReal && code[i + 1] != 0) {
      auto* series = reinterpret_cast<language::SERIES*>(code[i + 1]);
      // Only these two index shapes are collected. The integer is the lag itself, so an operand of
      // -1 is recorded as lag -1, a lead of one period.
      if (op_at(next) == kOpEntry && op_at(next + 1) == kOpSeriesElement) {
        out.push_back({series, 0});
      } else if (op_at(next) == kOpInteger && op_at(next + 2) == kOpLag && op_at(next + 3) == kOpSeriesElement) {
        out.push_back({series, code[next + 1]});
      }
    }
    i = next;
  }
  return out;
}

// Compares addresses, not names; the first match wins and -1 means not listed.
std::int64_t ListPosition(language::SERIES* const* listed, std::int64_t count, const language::SERIES* series) {
  for (std::int64_t j = 0; j < count; ++j)
    if (listed[j] == series) return j;
  return -1;
}

// The argument is the address of the caller's pointer, so one push serves a whole loop over
// formulas; a null pointer prints nothing.
void FormulaContext(void* argument) {
  const DsgeEquation* current = *static_cast<const DsgeEquation**>(argument);
  if (current != nullptr) runtime::FormatOutput("Error was in FRML %s\n", current->formula->Name());
}

struct ReferenceContext {
  const language::SERIES* series = nullptr;
  std::int64_t lag = 0;
};

void DerivativeContext(void* argument) {
  const auto* c = static_cast<const ReferenceContext*>(argument);
  if (c->series == nullptr) return;
  char name[17];
  std::snprintf(name, sizeof name, "%.16s", c->series->Name());
  runtime::FormatOutput("Taking derivative with respect to %s{%d}\n", name, static_cast<int>(c->lag));
}

// Allocates at least one element, so a block without columns (no shocks or no errors) still gets a
// usable pointer.
double* Zeroed(std::int64_t count) {
  const std::int64_t size = std::max<std::int64_t>(count, 1);
  auto* p = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(size)));
  std::fill(p, p + size, 0.0);
  return p;
}

}  // namespace

void PushFormulaContext(const DsgeEquation** current) { runtime::PushCleanupHandler(&FormulaContext, current); }

void ReadEquations(const language::MODEL& model, DsgeModel* out) {
  out->equations.assign(static_cast<std::size_t>(model.count), DsgeEquation{});
  for (std::int64_t i = 0; i < model.count; ++i) {
    const language::ModelMember& member = model.members[i];
    // Must come before the cast below, which is valid only for a member that is a formula.
    if (!member.formula) runtime::ReportError(kNoCode, member.object->Name(), "as a FRML");
    auto* formula = static_cast<language::FRML*>(member.object);
    DsgeEquation& e = out->equations[static_cast<std::size_t>(i)];
    e.formula = formula;
    e.code = language::FRML::Code(formula, "");
    e.dependent = formula->dependent;
    e.identity = formula->identity;
  }
}

void TakeApart(language::SERIES* const* listed, std::int64_t count, DsgeModel* model) {
  model->variables.assign(static_cast<std::size_t>(count), DsgeVariable{});
  for (std::int64_t j = 0; j < count; ++j) model->variables[static_cast<std::size_t>(j)].series = listed[j];
  const DsgeEquation* current = nullptr;
  ReferenceContext reference;
  PushFormulaContext(&current);
  runtime::PushCleanupHandler(&DerivativeContext, &reference);
  model->shocks = 0;
  for (DsgeEquation& e : model->equations) {
    current = &e;
    // Clears the reference of the previous formula, so an unlisted dependent is not reported with
    // a stale derivative line.
    reference.series = nullptr;
    if (e.dependent != nullptr) {
      e.dependent_index = ListPosition(listed, count, e.dependent);
      if (e.dependent_index < 0) runtime::ReportError(kNotListed);
    }
    // Non-identities are numbered in model order: for formula, identity, formula the shocks are 0,
    // -1, 1 and k becomes 2.
    e.shock = e.identity ? -1 : model->shocks++;
    for (const SeriesReference& r : ReferencesIn(e.code)) {
      if (language::IsConstantSeries(r.series)) continue;
      reference.series = r.series;
      reference.lag = r.lag;
      const std::int64_t j = ListPosition(listed, count, r.series);
      if (j < 0) runtime::ReportError(kNotListed);
      // Such a reference must still be to a listed series but leaves the range alone; otherwise
      // max_lag would grow to 999, with about as many extra states.
      if (r.lag == kExcludedLag) continue;
      DsgeVariable& v = model->variables[static_cast<std::size_t>(j)];
      // Both bounds start at 0, so max_lag >= 0 >= min_lag holds even for a series used only with
      // a lead.
      v.max_lag = std::max(v.max_lag, r.lag);
      v.min_lag = std::min(v.min_lag, r.lag);
    }
  }
  // Both handlers point at locals of this function, so they have to be off the stack before it
  // returns.
  runtime::PopCleanupHandler();
  runtime::PopCleanupHandler();
}

// The form decides how many states a variable needs. With max_lag 2 and min_lag -1, the
// simultaneous form adds one lag state, one lead state and one error; the first-order form adds
// two lag states; the remaining case adds one lag state, its outermost lag and lead entering
// through G1 and Lead.
void BuildStateVector(DsgeModel* model, std::int32_t form, std::int64_t trailing, const double* x0,
                      numerics::LinearSystem* system) {
  const bool first_order = form == numerics::kFormFirstOrder, simultaneous = form == numerics::kFormSimultaneous;
  const auto nv = static_cast<std::int64_t>(model->variables.size());
  auto lag_states = [&](const DsgeVariable& v) { return v.max_lag > 0 ? (first_order ? v.max_lag : v.max_lag - 1) : 0; };
  auto lead_states = [&](const DsgeVariable& v) {
    if (simultaneous) return -v.min_lag;
    return v.min_lag < 0 ? -v.min_lag - 1 : std::int64_t{0};
  };
  std::int64_t n = nv, m = 0;
  for (const DsgeVariable& v : model->variables) {
    n += lag_states(v) + lead_states(v);
    if (simultaneous) m += -v.min_lag;
  }
  model->states = n;
  model->errors = m;
  const std::int64_t k = model->shocks;
  trailing = std::clamp<std::int64_t>(trailing, 0, nv);
  // The last trailing variables go to the end of the vector, with the auxiliary states in between:
  // nv = 3, n = 5 and trailing = 1 give positions 0, 1, 4 and auxiliary states 2 and 3.
  for (std::int64_t j = 0; j < nv; ++j)
    model->variables[static_cast<std::size_t>(j)].position = j < nv - trailing ? j : j + n - nv;

  system->n = n, system->k = k, system->m = m, system->form = form;
  system->G0 = Zeroed(n * n);
  system->G1 = Zeroed(n * n);
  system->Lead = Zeroed(n * n);
  system->Psi = Zeroed(n * k);
  system->Pi = Zeroed(n * m);
  system->C = Zeroed(n);
  auto at = [n](double* matrix, std::int64_t i, std::int64_t j) -> double& { return matrix[i + j * n]; };

  model->references.clear();
  std::int64_t next_state = nv - trailing, next_error = 0;
  for (std::int64_t j = 0; j < nv; ++j) {
    const DsgeVariable& v = model->variables[static_cast<std::size_t>(j)];
    const std::int64_t b = v.position;
    auto add = [&](std::int64_t lag, DsgeMatrix matrix, std::int64_t column) {
      model->references.push_back({j, lag, matrix, column, x0[j]});
    };
    // Every variable gets a lag 0 reference, used or not; Linearise needs it to subtract the
    // dependent.
    add(0, DsgeMatrix::kG0, b);
    std::int64_t prev = b;
    for (std::int64_t lag = 1; lag <= lag_states(v); ++lag) {
      const std::int64_t d = next_state++;
      add(lag, DsgeMatrix::kG0, d);
      if (first_order) {
        // Row d reads X_prev(t) = X_d(t+1), so state d holds the variable one period further back
        // than prev without using G1.
        at(system->G0, d, prev) = 1.0;
        at(system->Lead, d, d) = 1.0;
      } else {
        // Row d reads X_d(t) = X_prev(t-1), the same chain written through G1.
        at(system->G0, d, d) = 1.0;
        at(system->G1, d, prev) = 1.0;
      }
      prev = d;
    }
    // The longest lag needs no state of its own: prev already holds lag max_lag - 1, and G1 shifts
    // it by one more period.
    if (!first_order && v.max_lag > 0) add(v.max_lag, DsgeMatrix::kG1, prev);
    prev = b;
    for (std::int64_t lead = 1; lead <= lead_states(v); ++lead) {
      const std::int64_t d = next_state++;
      add(-lead, DsgeMatrix::kG0, d);
      if (simultaneous) {
        // Row d reads X_prev(t) = X_d(t-1) + eta(t): state d is the expectation of prev one period
        // ahead, and each such state has its own error column in Pi.
        at(system->G0, d, prev) = 1.0;
        at(system->G1, d, d) = 1.0;
        system->Pi[d + next_error++ * n] = 1.0;
      } else {
        // Row d reads X_d(t) = X_prev(t+1), so only the leads short of the furthest need states;
        // the furthest enters through Lead.
        at(system->G0, d, d) = 1.0;
        at(system->Lead, d, prev) = 1.0;
      }
      prev = d;
    }
    if (!simultaneous && v.min_lag < 0) add(v.min_lag, DsgeMatrix::kLead, prev);
  }
}

// Expands residual = formula - dependent around x0. For y = 0.5*y{1} + 1 at 2 the derivatives are
// -1 and 0.5 and the residual is 0, so G0 gets -1, G1 gets -0.5 and C gets -2 + 1 = -1, which is
// the formula again.
void Linearise(DsgeModel* model, bool logs, numerics::LinearSystem* system) {
  const std::int64_t n = system->n;
  const auto refs = static_cast<std::int64_t>(model->references.size());
  // Cells of every variable: cell L - lag holds series{lag}; the formula runs at entry 1.
  std::vector<std::int64_t> first_reference(model->variables.size(), 0);
  std::vector<double*> cells(model->variables.size(), nullptr);
  for (std::size_t j = 0; j < model->variables.size(); ++j) {
    const DsgeVariable& v = model->variables[j];
    const std::int64_t size = v.max_lag - v.min_lag + 1;
    cells[j] = Zeroed(size);
  }
  auto** parameters = static_cast<const void**>(runtime::MemAllocTemp8(static_cast<std::size_t>(std::max<std::int64_t>(refs, 1))));
  for (std::int64_t r = refs - 1; r >= 0; --r) {
    const DsgeReference& ref = model->references[static_cast<std::size_t>(r)];
    const DsgeVariable& v = model->variables[static_cast<std::size_t>(ref.variable)];
    // With max_lag 2 and min_lag -1 there are four cells: lag 2 is cell 0, lag 0 is cell 2 and the
    // lead is cell 3.
    double* cell = cells[static_cast<std::size_t>(ref.variable)] + (v.max_lag - ref.lag);
    *cell = ref.value;
    parameters[r] = cell;
    if (ref.lag == 0) first_reference[static_cast<std::size_t>(ref.variable)] = r;
  }
  const HookScope hooks;
  for (std::size_t j = 0; j < model->variables.size(); ++j) {
    const DsgeVariable& v = model->variables[j];
    // The offset makes this pointer plus entry 1 land on the lag 0 cell, and a larger lag on an
    // earlier cell.
    HookLinearisationCells(v.series, cells[j] + (v.max_lag - 1));
  }
  const DsgeEquation* current = nullptr;
  ReferenceContext reference;
  FormulaEvaluator evaluator(parameters, refs);
  const EntryScope entry(1);
  PushFormulaContext(&current);
  for (std::size_t i = 0; i < model->equations.size(); ++i) {
    DsgeEquation& e = model->equations[i];
    current = &e;
    const std::int64_t row = model->variables[i].position;
    if (e.shock >= 0) system->Psi[row + e.shock * n] = 1.0;
    const double value = evaluator.Evaluate(e.code);
    double* d = evaluator.Gradient();
    double c = -value;
    if (e.dependent_index >= 0) {
      const std::int64_t base = first_reference[static_cast<std::size_t>(e.dependent_index)];
      c += model->references[static_cast<std::size_t>(base)].value;
      // The dependent's -1 is added to any derivative the formula already has by its own current
      // value, so a dependent on both sides is handled.
      d[base] -= 1.0;
    }
    runtime::PushCleanupHandler(&DerivativeContext, &reference);
    for (std::int64_t r = 0; r < refs; ++r) {
      const DsgeReference& ref = model->references[static_cast<std::size_t>(r)];
      reference.series = model->variables[static_cast<std::size_t>(ref.variable)].series;
      reference.lag = ref.lag;
      double dr = d[r];
      if (!runtime::IsValidValue(dr)) runtime::ReportError(kMissingValue);
      // In logarithms the derivative is scaled by the value and the states are log deviations, so
      // C stays at minus the residual; in levels the expansion point moves into C.
      if (logs) dr *= ref.value;
      else c += dr * ref.value;
      if (dr == 0.0) continue;
      // Lags in G1 and leads in Lead stand on the right-hand side, hence the sign change. No two
      // references share a matrix and column, so plain assignment loses nothing.
      if (ref.matrix == DsgeMatrix::kG0) system->G0[row + ref.column * n] = dr;
      else if (ref.matrix == DsgeMatrix::kG1) system->G1[row + ref.column * n] = -dr;
      else system->Lead[row + ref.column * n] = -dr;
    }
    runtime::PopCleanupHandler();
    system->C[row] = c;
  }
  runtime::PopCleanupHandler();
}

}  // namespace quob::timeseries

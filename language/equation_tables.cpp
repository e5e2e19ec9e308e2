// The equation and model tables and the value hooks of EQUATION, MODEL and FRML.
#include "language/equation_tables.h"

#include <vector>

#include "language/frml.h"
#include "language/language_hooks.h"
#include "language/model.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"

namespace quob::language {

namespace {

// Keeps the process-wide lists of equations and models and supplies the hooks that construct and
// register such values. An object gets its number when it is registered, as its 1-based position
// in the list. GetEquationByNumber fills the list up to the number asked for, and the equations
// made that way are also kept in a second list, through which ResetEquationTables deletes them.
constexpr int kNegativeNumber = 801;
constexpr int kTooManyEquations = 4204;
constexpr std::int64_t kMaxEquations = 100000;

struct EquationTables {
  std::vector<EQUATION*> equations;  // entry k - 1 holds equation k
  std::vector<MODEL*> models;
  std::vector<EQUATION*> numbered;  // made by number: owned by the table alone
};

EquationTables& Tables() {
  static EquationTables tables;
  return tables;
}

void ConstructEquation(void* place, int owner) { PlaceObject<EQUATION>(place, owner, owner); }
// The owner goes in twice: once for the placement and once as the argument of the FRML
// constructor.
void ConstructFrml(void* place, int owner) { PlaceObject<FRML>(place, owner, owner); }
void ConstructModel(void* place, int owner) { PlaceObject<MODEL>(place, owner); }
void RegisterEquationValue(void* value) { RegisterEquation(static_cast<EQUATION*>(value)); }
void RegisterModelValue(void* value) { RegisterModel(static_cast<MODEL*>(value)); }

}  // namespace

// The marker is a pointer value with no object behind it: compare against it, never dereference
// it. It differs from null, which GetEquationByNumber returns for number 0.
EQUATION* NoEquationGiven() { return reinterpret_cast<EQUATION*>(~std::uintptr_t{0}); }

void ResetEquationTables() {
  // Equations made by number belong to no variable: they go with the table.
  for (EQUATION* e : Tables().numbered) DeleteObject(e);
  Tables().numbered.clear();
  Tables().equations.clear();
  Tables().models.clear();
}

void RegisterEquation(EQUATION* equation) {
  // The flag makes a second registration harmless: the equation keeps its first number and gets no
  // second entry.
  if (equation == nullptr || equation->in_table) return;
  Tables().equations.push_back(equation);
  // Counted after the push, so the first equation gets number 1 and sits at index 0.
  equation->table_number = EquationTableCount();
  equation->in_table = true;
}

void RegisterModel(MODEL* model) {
  if (model == nullptr || model->registered) return;
  Tables().models.push_back(model);
  model->number = ModelTableCount();
  model->registered = true;
}

std::int64_t EquationTableCount() { return static_cast<std::int64_t>(Tables().equations.size()); }
std::int64_t ModelTableCount() { return static_cast<std::int64_t>(Tables().models.size()); }

EQUATION* EquationInTable(std::int64_t k) {
  return k >= 1 && k <= EquationTableCount() ? Tables().equations[static_cast<std::size_t>(k - 1)] : nullptr;
}

MODEL* ModelInTable(std::int64_t k) {
  return k >= 1 && k <= ModelTableCount() ? Tables().models[static_cast<std::size_t>(k - 1)] : nullptr;
}

void CreateNumberedEquations(std::int64_t n) {
  // Every number up to n becomes an equation: a number beyond any use is refused first.
  if (n > kMaxEquations)
    runtime::ReportError(kTooManyEquations, static_cast<double>(n), static_cast<double>(kMaxEquations));
  // With 3 entries and n = 5 this makes equations 4 and 5; when n is not above the current count,
  // nothing happens.
  for (std::int64_t number = EquationTableCount() + 1; number <= n; ++number) {
    EQUATION* e = EQUATION::Create(runtime::kPermanentKind);
    char label[33];
    runtime::FormatString(label, sizeof label, "No Label(%d)", static_cast<int>(number));
    e->SetName(label);
    RegisterEquation(e);
    Tables().numbered.push_back(e);
  }
}

EQUATION* GetEquationByNumber(std::int64_t m) {
  // Tested before the sign, because the "not given" value is itself negative and would otherwise
  // raise error 801.
  if (m == kSeriesNotGiven) return NoEquationGiven();
  if (m < 0) runtime::ReportError(kNegativeNumber, static_cast<long>(m));
  if (m == 0) return nullptr;
  CreateNumberedEquations(m);
  return Tables().equations[static_cast<std::size_t>(m - 1)];
}

void InstallEquationValueHooks() {
  ForeignValueHooks& equation = ForeignHooks(ForeignValue::kEquation);
  equation.size = PlacedSize<EQUATION>();
  equation.construct = ConstructEquation;
  equation.register_value = RegisterEquationValue;
  ForeignValueHooks& model = ForeignHooks(ForeignValue::kModel);
  model.size = PlacedSize<MODEL>();
  model.construct = ConstructModel;
  model.register_value = RegisterModelValue;
  ForeignValueHooks& frml = ForeignHooks(ForeignValue::kFrml);
  frml.size = PlacedSize<FRML>();
  // Formulas get no register hook, as there is no table for them here.
  frml.construct = ConstructFrml;
}

}  // namespace quob::language

// END(SYSTEM): turns the system definition into equations (for a VAR, one per variable
// with the same list of lagged variables and deterministic regressors), optionally
// collected in a MODEL.
#include <algorithm>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "estimation/least_squares/regressor_list.h"
#include "instructions/timeseries/systems/system_instructions.h"
#include "instructions/timeseries/systems/var_prior.h"
#include "interpreter/reader/system_definition.h"
#include "language/equation.h"
#include "language/equation_tables.h"
#include "language/matrix.h"
#include "language/model.h"
#include "language/predefined_types.h"
#include "runtime/errors/error_report.h"

namespace quob::timeseries {
namespace {

constexpr int kNegativeEquation = 801;
constexpr int kUndefinedEquation = 803;
constexpr int kNoSystem = 1101;
constexpr int kNoVariables = 1102;
constexpr int kTvaryingCount = 1105;
// Used for both KFSET and TVARYING: the arguments are the keyword, the count given and the count
// required, in that order.
constexpr int kArrayCount = 1106;
constexpr int kEquationCount = 1108;
constexpr int kTooManyEct = 1115;

// The numbered equations first .. first + n - 1, created when absent.
std::vector<language::EQUATION*> NumberedEquations(std::int64_t first, std::int64_t n) {
  if (first < 0) runtime::ReportError(kNegativeEquation, static_cast<long>(first));
  // Creation runs up to the last number first, so that each lookup below has an equation to find.
  language::CreateNumberedEquations(first + n - 1);
  std::vector<language::EQUATION*> out;
  for (std::int64_t k = 0; k < n; ++k) out.push_back(language::GetEquationByNumber(first + k));
  return out;
}

// Runs before ChooseEquations, so the equation and variable counts may still differ; the larger
// one decides. One listed equation with three variables asks for three arrays.
void CheckCovarianceArrays(interp::SystemDefinition& s) {
  std::int64_t required = std::max(s.numEquations, s.numVariables);
  // A VAR without a prior and with at most one TVARYING array needs a single KFSET array, however
  // many equations it has.
  if (s.priorType == 0 && s.varForm != 0 && s.numTvarying <= 1) required = 1;
  // Without KFSET the arrays are created here and counted in numKfset, so the TVARYING check below
  // compares against the filled-in number: one TVARYING array where three were created is an
  // error.
  if (s.numKfset == 0) {
    s.kfsetArrays.clear();
    for (std::int64_t k = 0; k < required; ++k) {
      language::MATRIX* m = language::MATRIX::Create(-1);
      m->SetType(language::kShapeSymmetric, language::kTypeReal);
      s.kfsetArrays.push_back(m);
    }
    s.numKfset = required;
  }
  if (s.numTvarying != 0 && s.numTvarying != s.numKfset)
    runtime::ReportError(kTvaryingCount, static_cast<long>(s.numKfset), static_cast<long>(s.numTvarying));
  if (s.numKfset >= 1 && s.numKfset != required)
    runtime::ReportError(kArrayCount, "KFSET", static_cast<long>(s.numKfset), static_cast<long>(required));
  if (s.numTvarying > 1 && s.numTvarying != required)
    runtime::ReportError(kArrayCount, "TVARYING", static_cast<long>(s.numTvarying), static_cast<long>(required));
}

// The system's equations when VARIABLES gave more (or fewer) variables than equations listed.
void ChooseEquations(interp::SystemDefinition& s) {
  // With a MODEL the list is left alone, because InstrENDSYS replaces it with newly created
  // equations.
  if (s.model != nullptr || s.numEquations == s.numVariables) return;
  if (s.numEquations == 0) {
    s.equations = NumberedEquations(1, s.numVariables);
  } else if (s.numEquations == 1) {
    const language::EQUATION* first = s.equations[0];
    // The listed equation gives the starting number: equation 5 with three variables yields 5, 6
    // and 7. An equation without a positive table number passes -1, which NumberedEquations
    // reports as an error.
    const std::int64_t number = first != nullptr && first->table_number > 0 ? first->table_number : -1;
    s.equations = NumberedEquations(number, s.numVariables);
  } else {
    runtime::ReportError(kEquationCount, static_cast<long>(s.numEquations), static_cast<long>(s.numVariables));
  }
  s.numEquations = s.numVariables;
}

// Needs s.equations to hold one equation per variable already, since members are taken from it by
// position.
void NameModelMembers(interp::SystemDefinition& s) {
  language::MODEL* model = s.model;
  const std::string name(model->Name(), std::min<std::size_t>(16, std::char_traits<char>::length(model->Name())));
  model->SetSize(s.numVariables);
  for (std::int64_t i = 0; i < s.numVariables; ++i) {
    char label[64];
    std::snprintf(label, sizeof label, "%%M(%s,%ld)", name.c_str(), static_cast<long>(i + 1));
    // Labels end at 16 characters; a shorter one, such as %M(VARMODEL,1), has its terminator
    // earlier and is unchanged.
    label[16] = '\0';
    language::EQUATION* e = s.equations[static_cast<std::size_t>(i)];
    e->SetName(label);
    model->SetMember(i, e, nullptr);
  }
  // The model carries the error-correction equations (a permanent copy of the list).
  model->error_correction = s.ectFlag != 0;
  model->ect_count = s.ectFlag != 0 ? s.numEct : 0;
  // The list from an earlier definition is released before the new one is allocated; with no
  // error-correction equations the pointer stays null and the count zero.
  model->ReleaseStorage(model->ect);
  model->ect = nullptr;
  if (model->ect_count > 0) {
    model->ect = static_cast<language::EQUATION**>(model->Allocate(static_cast<std::size_t>(s.numEct) * sizeof(language::EQUATION*)));
    std::copy(s.ectEquations.begin(), s.ectEquations.end(), model->ect);
  }
}

}  // namespace

void InstrENDSYS() {
  interp::SystemDefinition& s = interp::GetSystemDefinition();
  if (s.state < 1) runtime::ReportError(kNoSystem);
  if (s.ectFlag != 0) {
    if (s.state < 2) runtime::ReportError(kNoVariables);
    if (s.numVariables < s.numEct)
      runtime::ReportError(kTooManyEct, static_cast<long>(s.numVariables), static_cast<long>(s.numEct));
    // Error correction takes every lag from 1 to the largest one given, so lags 1 and 4 become 1,
    // 2, 3, 4; an empty list becomes lag 1.
    std::int64_t largest = 1;
    for (std::int64_t lag : s.lags) largest = std::max(largest, lag);
    s.lags.clear();
    for (std::int64_t lag = 1; lag <= largest; ++lag) s.lags.push_back(lag);
    s.numLags = largest;
  }
  CheckCovarianceArrays(s);
  // Equations given directly are only validated; the regressor list, model naming and prior
  // summary below apply to the VAR form.
  if (s.varForm == 0) {
    for (const language::EQUATION* e : s.equations) {
      if (e == nullptr) runtime::ReportError(kUndefinedEquation, "");
      e->Validate(false);
    }
    s.state = 3;
    return;
  }
  ChooseEquations(s);
  const std::span<const std::int64_t> items(s.deterministicItems.data(), s.deterministicItems.size());
  s.numDeterministic = items.empty() ? 0 : estimation::CountRegressorList(items);
  // Two variables with four lags and a constant give 2 * 4 + 1 = 9 coefficients per equation.
  s.numCoefficients = s.numLags * s.numVariables + s.numDeterministic;
  if (s.model != nullptr) {
    s.equations.clear();
    for (std::int64_t i = 0; i < s.numVariables; ++i) s.equations.push_back(language::EQUATION::Create(-1));
    s.numEquations = s.numVariables;
  }
  std::vector<estimation::Pair> regressors;
  regressors.reserve(static_cast<std::size_t>(s.numCoefficients));
  // Lags run fastest: variables X and Y with lags 1 and 2 give X{1}, X{2}, Y{1}, Y{2}, then the
  // deterministic terms. Coefficient positions follow this order in every equation.
  for (language::SERIES* v : s.variables)
    for (std::int64_t lag : s.lags) regressors.push_back({v, lag});
  if (!items.empty()) estimation::ExpandRegressorListAppend(regressors, items);
  for (std::int64_t i = 0; i < s.numEquations; ++i) {
    language::EQUATION* e = s.equations[static_cast<std::size_t>(i)];
    // A numbered equation may hold an earlier definition, so its size, terms, dependent variable,
    // identity flag and residuals are all set anew.
    e->SetSize(static_cast<std::int64_t>(regressors.size()));
    std::copy(regressors.begin(), regressors.end(), e->terms);
    e->dependent = s.variables[static_cast<std::size_t>(i)];
    e->identity = false;
    e->SetResiduals(nullptr, {});
  }
  s.state = 3;
  if (s.model != nullptr) NameModelMembers(s);
  PrintPriorSummary(s);
}

}  // namespace quob::timeseries

// The system definition record, the equation being modified and the binding of the
// covariance arrays of recursive coefficient updating.
#include "interpreter/reader/system_definition.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "language/predefined_types.h"
#include "language/symbol_table.h"

namespace quob::interp {

void SystemDefinition::Reset(SystemDefinition& r, int memory_kind) {
  (void)memory_kind;  // the lists are owned by the record whichever memory it stands for
  r.equations.clear();
  r.variables.clear();
  r.lags.clear();
  r.deterministicItems.clear();
  r.kfsetArrays.clear();
  r.tvaryingArrays.clear();
  r.ectEquations.clear();
  r.priorWeights.clear();
  r.varianceValues.clear();
  r.varianceSeries.clear();
  r.state = 1;
  r.kalmanState = 1;
  r.variancesFitted = 1;
  r.numVariables = r.numLags = r.numDeterministicItems = r.numKfset = r.numTvarying = r.numEct = 0;
  r.ectFlag = 0;
  r.likelihoodMatrix = nullptr;
  r.priorType = 0;
  r.varForm = 0;
}

SystemDefinition& GetSystemDefinition() {
  static SystemDefinition record;
  return record;
}

EquationModification& GetEquationModification() {
  static EquationModification state;
  return state;
}

void ResetSystemState() {
  GetSystemDefinition() = SystemDefinition{};
  GetEquationModification() = EquationModification{};
}

void BindSystemMatrices(const char* label, const std::vector<language::MATRIX*>& listed,
                        std::vector<language::MATRIX*>& arrays, std::int64_t& count) {
  const SystemDefinition& s = GetSystemDefinition();
  const std::int64_t n = std::max(s.numEquations, s.numVariables);
  arrays.clear();
  if (label == nullptr || label[0] == '\0') {
    for (language::MATRIX* m : listed)
      if (static_cast<std::int64_t>(arrays.size()) < n) arrays.push_back(m);
    count = static_cast<std::int64_t>(arrays.size());
    return;
  }
  // The label upper-cased, cut to 16 characters and stripped of trailing blanks; the number
  // goes after it within the 16 characters.
  std::string base;
  for (const char* c = label; *c != '\0' && base.size() < 16; ++c)
    base += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (std::int64_t i = 1; i <= n; ++i) {
    const std::string number = std::to_string(i);
    std::string name = base.substr(0, std::min(base.size(), 16 - std::min<std::size_t>(16, number.size()))) + number;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    arrays.push_back(static_cast<language::MATRIX*>(language::DeclareGlobalVariable(name.c_str(), language::kTypeSymReal)));
  }
  count = n;
}

}  // namespace quob::interp

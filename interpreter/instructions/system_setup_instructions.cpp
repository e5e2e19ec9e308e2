// The set-up instructions the dispatcher carries out itself: the equation to modify, and
// the pieces of a system definition (SYSTEM, VARIABLES, LAGS, DET, TVARYING, ECT).
#include "interpreter/instructions/system_setup_instructions.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/instructions/equation_handler_support.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "interpreter/reader/system_definition.h"
#include "language/equation.h"
#include "language/equation_listing.h"
#include "language/predefined_types.h"
#include "language/range_expansion.h"
#include "language/series.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"

namespace quob::interp {
namespace {

// Fills the shared system definition from the parameter and option blocks that have already been
// read for the instruction. SYSTEM resets the record and chooses between a model and a list of
// equations; the other pieces raise error 1101 unless a system is open. VARIABLES has to come
// before TVARYING, which tests the form that VARIABLES sets, and ECT works only on a system given
// by a model. MODIFY stands apart: it notes the equation to be changed in a record of its own.
constexpr int kIgnoredWithOption = 209;
constexpr int kNoSystem = 1101;
constexpr int kNoVariables = 1103;
constexpr int kSingleLag = 1116;
constexpr int kBadLag = 1505;
enum ModifyOption : int { kModPri = 0 };
enum SystemOption : int { kSysKal = 0, kSysCmo = 1, kSysMod = 2 };
enum TvaryingOption : int { kTvaNam = 0 };

// The values of the parameters flattened as the element type, TO ranges expanded.
std::vector<std::int64_t> FlattenParameters(std::int64_t element_type) {
  const ParameterBlock& block = CurrentParameters();
  std::vector<std::int64_t> values;
  for (std::int64_t k = 1; k <= block.Count(); ++k) {
    const ParameterRecord& p = block.Record(k);
    std::int64_t v = p.value[0];
    // An absent parameter enters the expansion as 0. In an equation list an integer is an equation
    // number and is replaced by the equation's address, or by 0 when no lookup is installed; the
    // TO code -32766 must not be looked up and becomes -1.
    if (p.type == 0) v = 0;
    else if (element_type == language::kTypeEquation && p.type == language::kTypeInteger && v != -32766)
      v = language::GetEquationByNumber != nullptr ? reinterpret_cast<std::int64_t>(language::GetEquationByNumber(v)) : 0;
    else if (element_type == language::kTypeEquation && p.type == language::kTypeInteger)
      v = -1;  // the TO of an object list
    values.push_back(v);
  }
  return language::ExpandToRanges(element_type, values.data(), static_cast<std::int64_t>(values.size()), false);
}

// T must match the element type the values were flattened for, since the words are reinterpreted
// as they are; a 0 becomes a null pointer.
template <typename T>
std::vector<T*> AsObjects(const std::vector<std::int64_t>& values) {
  std::vector<T*> out;
  out.reserve(values.size());
  for (std::int64_t v : values) out.push_back(reinterpret_cast<T*>(v));
  return out;
}

void RequireOpenSystem() {
  if (GetSystemDefinition().state < 1) runtime::ReportError(kNoSystem);
}

// An integer counts as well, because FlattenParameters turns equation numbers into equations.
bool FirstParameterIsEquation() {
  const ParameterBlock& block = CurrentParameters();
  if (block.Count() < 1) return false;
  const std::int64_t type = block.Record(1).type;
  return type == language::kTypeEquation || type == language::kTypeInteger;
}

}  // namespace

void InstrMODIFY() {
  const ParameterBlock& block = CurrentParameters();
  if (block.Count() < 1 || block.Record(1).type == 0) return;
  auto* first = static_cast<language::EQUATION*>(block.Record(1).Object());
  if (first == nullptr) return;
  // Runs before the copy and before the modification record changes, so an error raised here
  // leaves both alone.
  first->Validate(true);
  language::EQUATION* modified = first;
  // With a second equation the changes go to a copy and the first keeps its contents; naming the
  // same equation twice skips the copy onto itself.
  if (block.Count() >= 2 && block.Record(2).type != 0 && block.Record(2).Object() != nullptr) {
    modified = static_cast<language::EQUATION*>(block.Record(2).Object());
    if (modified != first) modified->CopyFrom(*first);
  }
  EquationModification& m = GetEquationModification();
  m.equation = modified;
  m.flag = 1;
  if (OptionOn(kModPri)) language::PrintEquationListing(*modified);
}

void InstrSYSTEM() {
  SystemDefinition& s = GetSystemDefinition();
  // Comes first, since everything below is filled into the reset record.
  SystemDefinition::Reset(s, -1);
  auto* model = static_cast<language::MODEL*>(OptionPointer(kSysMod));
  // MODEL wins over a parameter list, which is ignored with warning 209; the equation list is left
  // empty.
  if (model != nullptr) {
    s.model = model;
    s.numEquations = 0;
    s.equations.clear();
    if (CurrentParameters().Count() > 0)
      runtime::ReportWarning(kIgnoredWithOption, "MODEL", "parameter list of equations");
  } else {
    s.model = nullptr;
    s.equations = AsObjects<language::EQUATION>(FlattenParameters(language::kTypeEquation));
    s.numEquations = static_cast<std::int64_t>(s.equations.size());
  }
  s.jointCrossProducts = OptionOn(kSysCmo) ? 1 : 0;
}

void InstrVARIABLES() {
  RequireOpenSystem();
  SystemDefinition& s = GetSystemDefinition();
  s.variables = AsObjects<language::SERIES>(FlattenParameters(language::kTypeSeriesReal));
  s.numVariables = static_cast<std::int64_t>(s.variables.size());
  // TVARYING refuses to run while this is 0. State 2 still passes RequireOpenSystem, so further
  // pieces can follow.
  s.varForm = 1;
  s.state = 2;
}

void InstrLAGS() {
  RequireOpenSystem();
  SystemDefinition& s = GetSystemDefinition();
  std::vector<std::int64_t> lags = FlattenParameters(language::kTypeInteger);
  // A VAR lag is a positive distance back: a lag of 0 or a lead is refused, the list kept as it was.
  for (const std::int64_t lag : lags)
    if (lag < 1) runtime::ReportError(kBadLag, "LAGS", static_cast<double>(lag), ">= 1");
  s.lags = std::move(lags);
  // Counted from the stored list, because the local one has been moved from.
  s.numLags = static_cast<std::int64_t>(s.lags.size());
  // LAGS 4 means lag 4 alone, not 1 to 4, hence the warning; a single lag of 1 is accepted
  // silently.
  if (s.numLags == 1 && s.lags[0] != 1)
    runtime::ReportWarning(kSingleLag, static_cast<long>(s.lags[0]), static_cast<long>(s.lags[0]));
}

void InstrDET() {
  RequireOpenSystem();
  SystemDefinition& s = GetSystemDefinition();
  const ParameterBlock& block = CurrentParameters();
  s.deterministicItems.clear();
  // Kept as the regressor-list items END(SYSTEM) expands: series by their numbers.
  for (std::int64_t k = 1; k <= block.Count(); ++k) {
    const ParameterRecord& p = block.Record(k);
    // The type is tested for 0 first, so the type table is not asked about an absent parameter.
    const bool series = p.type != 0 && language::GetTypeTable().Category(p.type) == language::kCatSeries;
    s.deterministicItems.push_back(series && p.value[0] != 0 ? static_cast<language::SERIES*>(p.Object())->Number()
                                                             : p.value[0]);
  }
  // One item was added per parameter, absent ones included, so this equals the size of the list;
  // TO ranges are not expanded here.
  s.numDeterministicItems = block.Count();
}

void InstrTVARYING() {
  RequireOpenSystem();
  SystemDefinition& s = GetSystemDefinition();
  if (s.varForm == 0) runtime::ReportError(kNoVariables, "TVARYING");
  std::string label;
  if (const auto* text = static_cast<const char*>(OptionPointer(kTvaNam))) {
    // At most 16 characters are read, so a full label needs no terminator. Trailing blanks go, and
    // a label of blanks only counts as not given.
    label.assign(text, strnlen(text, 16));
    while (!label.empty() && label.back() == ' ') label.pop_back();
  }
  const std::vector<language::MATRIX*> listed = AsObjects<language::MATRIX>(FlattenParameters(language::kTypeSymReal));
  BindSystemMatrices(label.empty() ? nullptr : label.c_str(), listed, s.tvaryingArrays, s.numTvarying);
}

void InstrECT() {
  RequireOpenSystem();
  SystemDefinition& s = GetSystemDefinition();
  // A system defined by a list of equations has no model and gets the same error as no system at
  // all.
  if (s.model == nullptr) runtime::ReportError(kNoSystem);
  // Leaves the earlier list and flag as they were when the first parameter is neither an equation
  // nor a number.
  if (!FirstParameterIsEquation()) return;
  s.ectEquations = AsObjects<language::EQUATION>(FlattenParameters(language::kTypeEquation));
  s.numEct = static_cast<std::int64_t>(s.ectEquations.size());
  s.ectFlag = 1;
}

}  // namespace quob::interp

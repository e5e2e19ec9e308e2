// The member walk of parameter sets: each free-parameter member's code is evaluated to
// the variable, element or array it refers to, and arrays are taken element by element.
#include "interpreter/machine/parmset_parameters.h"

#include <cstdio>

#include "interpreter/machine/expression_machine.h"
#include "language/frml_parmset.h"
#include "language/matrix.h"
#include "language/parmset.h"
#include "language/predefined_types.h"
#include "language/spreadreport.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/units/standard_units.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_output.h"

namespace quob::interp {
namespace {

using language::MATRIX;
using language::PARMSET;
using language::ParmsetMember;

constexpr int kValueColumnLimit = 12;  // widest picture of the value column

PARMSET* SetOrDefault(PARMSET* set) { return set != nullptr ? set : language::DefaultParmset(); }

const ParmsetMember& MemberAt(PARMSET* set, std::size_t k) {
  return *static_cast<const ParmsetMember*>(set->Members().At(k));
}

// Evaluates a member's code; the result slot holds the reference or the array.
EvalSlot* EvaluateMember(PARMSET* set, const ParmsetMember& member) {
  // The cast comes before the addition, so member.position counts 8-byte words from the start of
  // the entries: position 3 is byte 24.
  auto* code = static_cast<std::int64_t*>(set->Entries().Data()) + member.position;
  std::int64_t type = 0;
  EvalExpr(&type, code);
  EvalSlot* result = GetEvalStack().result;
  // EvalExpr delivers the type through its first argument. Copying it into the slot lets callers
  // read type and address from one place.
  result->type = type;
  return result;
}

// Every REAL element of the array in storage order, arrays of arrays in turn.
void CollectArray(MATRIX* array, std::vector<ParmsetParameter>& out) {
  if (array == nullptr) runtime::ReportError(615, 0L, 0L);
  const std::int64_t n = language::ElementCountOf(array->Rows(), array->Cols(), array->Shape());
  // Missing storage is an error when elements are expected, and also for a 0 x 0 array. Other
  // arrays with n = 0 pass, and the loop below adds nothing for them.
  if (array->RawData() == nullptr && (n > 0 || (array->Rows() == 0 && array->Cols() == 0)))
    runtime::ReportError(601, array->Name());
  const language::TypeTable& types = language::GetTypeTable();
  const std::int64_t element = array->ElementType();
  const std::int64_t category = types.Category(element);
  auto* data = static_cast<char*>(array->RawData());
  for (std::int64_t k = 0; k < n; ++k) {
    void* place = data + k * array->ElementSize();
    // Elements in this category range are MATRIX objects lying in place, so the element's address
    // is the inner array itself. Its elements are appended before the next outer element is taken,
    // which keeps the storage order.
    if (category >= language::kCatVector && category <= language::kCatPacked) {
      CollectArray(static_cast<MATRIX*>(place), out);
      continue;
    }
    // The check sits inside the loop, so an array without elements raises no error whatever its
    // element type.
    if (element != language::kTypeReal) runtime::ReportError(615, 0L, 0L);
    ParmsetParameter p;
    // This points into the array's own storage and is no copy: a write through it changes the
    // array, and it goes stale once that storage is replaced.
    p.value = static_cast<double*>(place);
    language::ArrayElementLabel(*array, k, p.label);
    out.push_back(p);
  }
}

}  // namespace

void CollectParmsetParameters(PARMSET* set, std::vector<ParmsetParameter>& out) {
  set = SetOrDefault(set);
  if (!set->HasLists()) runtime::ReportError(kParmsetUndefinedError);
  // The clear comes after the check, so error 902 leaves the caller's former list alone, while an
  // error at a later member leaves the parameters found up to there.
  out.clear();
  const language::TypeTable& types = language::GetTypeTable();
  for (std::size_t k = 0; k < set->Members().Count(); ++k) {
    const ParmsetMember& member = MemberAt(set, k);
    if (member.kind != language::kMemberFree) continue;
    EvalSlot* r = EvaluateMember(set, member);
    const std::int64_t base = types.Unwrap(r->type);
    const std::int64_t category = types.Category(base);
    // A member that yields an array adds one parameter per REAL element, labelled by element; the
    // member's own label is not used.
    if (category >= language::kCatVector && category <= language::kCatPacked) {
      CollectArray(static_cast<MATRIX*>(r->address), out);
      continue;
    }
    // The result must be a reference to a REAL. Unwrapping gives kTypeReal for a reference and for
    // a plain value alike, so the last test refuses the plain value, which has no variable behind
    // it to store into.
    if (r->type == 0 || r->address == nullptr || base != language::kTypeReal || r->type == language::kTypeReal)
      runtime::ReportError(615, 0L, 0L);
    ParmsetParameter p;
    p.value = static_cast<double*>(r->address);
    // A label longer than 32 characters is cut, since the last of the 33 bytes holds the
    // terminator.
    std::snprintf(p.label, sizeof p.label, "%s", member.label);
    out.push_back(p);
  }
}

// The formulas run for their effects and their results are dropped. Unlike the collecting walk, an
// undefined set is no error here. Order matters when a formula uses a variable that an earlier one
// sets.
void RunParmsetUpdates(PARMSET* set) {
  set = SetOrDefault(set);
  if (!set->HasLists()) return;
  for (std::size_t k = 0; k < set->Members().Count(); ++k)
    if (MemberAt(set, k).kind == language::kMemberUpdate) EvaluateMember(set, MemberAt(set, k));
}

// Looks at the member kinds only and evaluates no code, so asking has no effect on variables.
bool ParmsetHasUpdates(PARMSET* set) {
  set = SetOrDefault(set);
  if (!set->HasLists()) return false;
  for (std::size_t k = 0; k < set->Members().Count(); ++k)
    if (MemberAt(set, k).kind == language::kMemberUpdate) return true;
  return false;
}

PARMSET* CopyOfDefaultParmset() {
  // The copy belongs to the current temporary level and must not be used after that level is
  // released.
  PARMSET* copy = PARMSET::Create(runtime::CurrentTempLevel());
  copy->Append(language::DefaultParmset());
  return copy;
}

void ReportParmset(PARMSET* set) {
  std::vector<ParmsetParameter> parameters;
  // Collecting comes first, so an undefined set or a bad member raises its error before a report
  // object exists.
  CollectParmsetParameters(set, parameters);
  language::SPREADREPORT* report = language::SPREADREPORT::Create(runtime::CurrentTempLevel(), false);
  report->SetTitle("Nonlinear Parameter Set");
  report->SetPrintTitle(true);
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const auto row = static_cast<std::int64_t>(i);
    report->PutText(row, 0, language::kFlagLeft, parameters[i].label);
    report->PutReal(row, 1, language::kFlagRight, *parameters[i].value);
  }
  // Without parameters the value column has no cells to choose a picture from, so this step is
  // skipped.
  if (!parameters.empty()) report->AutoFormatRange(-1, language::kReportLast, 1, 1, kValueColumnLimit);
  report->FitColumnWidth(language::kReportAllColumns);
  runtime::UNIT* unit = runtime::FindUnit(runtime::GetUnitTable(), "OUTPUT", runtime::kFindOrError);
  unit = runtime::ResolveUnitAlias(unit);
  report->Print(unit);
  language::DeleteObject(report);
}

}  // namespace quob::interp

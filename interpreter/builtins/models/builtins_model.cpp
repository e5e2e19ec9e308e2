// Model built-ins (%MODEL...), the model operators "~" and "+", the assignments of
// models, parameter sets and lists, and the conversions of an equation or formula into
// a model.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "interpreter/machine/builtin_frame.h"
#include "interpreter/expression/builtin_table.h"
#include "interpreter/builtins/equation_instructions.h"
#include "interpreter/machine/eval_stack.h"
#include "language/equation_tables.h"
#include "language/list.h"
#include "language/matrix.h"
#include "language/model.h"
#include "language/parmset.h"
#include "language/predefined_types.h"
#include "language/type_table.h"
#include "numerics/eigen_general.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::interp {

using language::EQUATION;
using language::MATRIX;
using language::MODEL;

//! The largest modulus among the eigenvalues of the model's companion matrix.
double ModelLargestRoot(MODEL* model);

namespace {

// Carries out the model operations on the evaluation stack: ModelBody receives a numeric key,
// takes the operands and writes the answer over the slot of the first one. Assignments and the two
// conversions branch off before operands are taken, since they handle the stack themselves.
// Queries reach their model through RequireModel, which reports error 615 for a null address; key
// 401 is the exception and answers 0. Small helpers build the answer as a new object where the
// model's own data should not be handed out. InstallModelBodies ties the keys to ModelBody, whose
// switch and ArityOf must agree about each key.
constexpr int kUndefinedEquation = 803;
constexpr int kWrongForm = 603;

// Pops one slot fewer than there are operands, so the first operand's slot stays on the stack to
// receive the result. The popped operands are still read just above it, as a[1] and a[2], and must
// be read before anything else is pushed.
EvalSlot* TakeArguments(int k) { return EvalStackPopN(k - 1); }
MODEL* ModelOf(const EvalSlot* s) { return static_cast<MODEL*>(s->address); }
void SetInteger(EvalSlot* s, std::int64_t v) { s->type = language::kTypeInteger; s->integer = v; }
void SetModel(EvalSlot* s, MODEL* m) { s->type = language::kTypeModel; s->address = m; }
// The slot's type is worked out from the matrix itself, so m must not be null; a caller that may
// have no matrix, as key 404, has to deal with that first.
void SetArray(EvalSlot* s, MATRIX* m) {
  s->type = ArrayTypeId(m->Shape(), m->ElementType());
  s->address = m;
}

// Callers dereference the result at once, so they rely on ReportError not coming back for a null
// model.
MODEL* RequireModel(const EvalSlot* s) {
  MODEL* m = ModelOf(s);
  if (m == nullptr) runtime::ReportError(615, 0L, 0L);
  return m;
}

MATRIX* DependentNumbers(const MODEL& m) {
  MATRIX* v = MATRIX::Create(0);
  v->SetType(language::kShapeVector, language::kTypeInteger);
  MATRIX::Dimension(v, m.count, 1);
  auto* d = static_cast<std::int64_t*>(v->RawData());
  for (std::int64_t i = 0; i < m.count; ++i) {
    // A member without a dependent series still takes its place, marked kSeriesNone, so entry i of
    // the vector belongs to member i.
    const language::SERIES* s = m.DependentOf(i);
    d[i] = s != nullptr ? s->Number() : language::kSeriesNone;
  }
  return v;
}

// Answers a clone, so that later changes to the result do not reach the model's own matrix. Null
// means the model has no covariance matrix.
MATRIX* CovarianceCopy(const MODEL& m) { return m.covariance != nullptr ? m.covariance->Clone(false) : nullptr; }

// Takes k counted from 1 and answers a new equation filled from the member, not the member itself.
// A formula member has no equation to give and is refused with the same error as a number out of
// range.
EQUATION* MemberEquation(const MODEL& m, std::int64_t k) {
  // The range is tested before members[k - 1] is read. With three members, k = 3 reads members[2],
  // while 0 and 4 stop with the error and never touch the array.
  if (k < 1 || k > m.count || m.members[k - 1].formula) runtime::ReportError(kUndefinedEquation, "%MODELEQN()");
  EQUATION* copy = EQUATION::Create(0);
  copy->CopyFrom(*m.members[k - 1].Equation());
  return copy;
}

// Compares addresses, not names, and answers the position counted from 1, or 0 when nothing
// matches. If two members share a dependent series the first one wins. The null test matters
// because members without a dependent also yield null and would otherwise match a null argument.
std::int64_t FindDependent(const MODEL& m, const void* series) {
  for (std::int64_t i = 0; i < m.count; ++i)
    if (series != nullptr && m.DependentOf(i) == series) return i + 1;
  return 0;
}

// Fills exactly 16 characters, padded with blanks and without a terminating zero; a longer name is
// cut off. A number out of range or a member without a dependent gives a blank label, not an
// error.
void DependentLabel(const MODEL& m, std::int64_t k, char label[16]) {
  std::memset(label, ' ', 16);
  const language::SERIES* s = k >= 1 && k <= m.count ? m.DependentOf(k - 1) : nullptr;
  if (s == nullptr) return;
  const char* name = s->Name();
  for (int i = 0; i < 16 && name[i] != '\0'; ++i) label[i] = name[i];
}

// One row for each member and one column for each error correction term, stored by columns. A
// model without error correction gives a matrix with no columns.
MATRIX* Alpha(const MODEL& m) {
  const std::int64_t r = m.error_correction ? m.ect_count : 0;
  MATRIX* a = MATRIX::Create(0);
  a->SetType(language::kShapeRectangular, language::kTypeReal);
  MATRIX::Dimension(a, m.count, r);
  auto* d = static_cast<double*>(a->RawData());
  if (d == nullptr) return a;
  // Filled with missing values first, so the row of a member that has no equation stays missing
  // when the loop skips it.
  std::fill(d, d + m.count * r, runtime::MissingValue());
  for (std::int64_t i = 0; i < m.count; ++i) {
    const EQUATION* e = m.members[i].Equation();
    if (e == nullptr) continue;
    const std::int64_t from = e->size - m.count;
    for (std::int64_t j = 0; j < r; ++j) d[i + j * m.count] = e->Coefficients()[from + j];
  }
  return a;
}

// Builds a new model from m's members, for operators that extend a model while their operand has
// to stay as it was.
MODEL* Copied(const MODEL& m) {
  MODEL* copy = MODEL::Create(0);
  copy->Append(m);
  return copy;
}

// The target's slot lies below the value's: after the pop the target is on top and the value is
// still read at target + 1. A null source leaves the target as an empty model.
void AssignModel() {
  EvalSlot* target = EvalStackPop();
  if (target->address == nullptr) SubscriptRangeError();
  EvalSlot* value = target + 1;
  auto* to = static_cast<MODEL*>(target->address);
  MODEL* from = ModelOf(value);
  // Assigning a model to itself must be skipped, because emptying the target would also empty the
  // source before its members were appended.
  if (from != to) {
    to->SetSize(0);
    if (from != nullptr) to->Append(*from);
  }
  // Both slots end up with the target's address, so the value of the assignment is the variable
  // assigned to and not the source object.
  value->address = to;
  SetModel(target, to);
}

// Key 525: the target set emptied, then the value's members appended.
void AssignParmset() {
  EvalSlot* target = EvalStackPop();
  if (target->address == nullptr) SubscriptRangeError();
  EvalSlot* value = target + 1;
  auto* to = static_cast<language::PARMSET*>(target->address);
  auto* from = static_cast<language::PARMSET*>(value->address);
  // As with models, a set assigned to itself would be cleared before it could be read.
  if (from != to) {
    to->Clear();
    to->Append(from);
  }
  value->address = to;
  target->type = language::kTypeParmset;
  target->address = to;
}

// The list's elements into the array, which must have the list's element type.
void ListIntoArray(const language::LIST* list, MATRIX* array) {
  if (list == nullptr) runtime::ReportError(615, 0L, 0L);
  // The element types have to be identical; no conversion, such as integer to real, is tried here.
  if (array->ElementType() != list->ElementType())
    runtime::ReportError(kWrongForm, static_cast<long>(list->Count()), 1L, "=", "an array of the list's element type");
  list->ToArray(array);
}

// Keys 526 to 528: a list from a list or an array, an array from a list.
void AssignList(int key) {
  EvalSlot* target = EvalStackPop();
  if (target->address == nullptr) SubscriptRangeError();
  EvalSlot* value = target + 1;
  const std::int64_t type = target->type;
  void* to = target->address;
  if (key == 526) static_cast<language::LIST*>(to)->Assign(static_cast<const language::LIST*>(value->address));
  else if (key == 527) static_cast<language::LIST*>(to)->AssignArray(static_cast<const MATRIX*>(value->address));
  else ListIntoArray(static_cast<const language::LIST*>(value->address), static_cast<MATRIX*>(to));
  value->address = to;
  target->address = to;
  target->type = language::GetTypeTable().Unwrap(type);
}

// Keys 604 and 605: the equation or formula on top becomes a one-member model.
void ToModel(int key) {
  EvalSlot* s = CurrentSlot();
  MODEL* m = MODEL::Create(0);
  // Index -1 adds a member at the end, where an index from 0 up names an existing place. The
  // operand's address is read here, before SetModel overwrites the slot.
  if (key == 604) m->SetMember(-1, static_cast<EQUATION*>(s->address), nullptr);
  else m->SetFormulaMember(-1, static_cast<language::LanguageObject*>(s->address), nullptr);
  SetModel(s, m);
}

// Gives the number of operands a key takes. Keys not listed count as having one, so a new key with
// more must be added here; otherwise too few slots are popped and a[1] is not the operand meant.
int ArityOf(int key) {
  switch (key) {
    case 405: case 406: case 408: case 412: case 413: case 414: case 475: case 514: case 515: return 2;
    case 411: return 3;
    default: return 1;
  }
}

// Keys 401 to 416 and operators 475, 514, 515, 524 to 528; conversions 604, 605.
void ModelBody(int key) {
  // These keys must leave before TakeArguments, because the assignments pop for themselves and the
  // conversions work on the current slot; popping here as well would unbalance the stack.
  if (key == 524) return AssignModel();
  if (key == 525) return AssignParmset();
  if (key >= 526 && key <= 528) return AssignList(key);
  if (key == 604 || key == 605) return ToModel(key);
  EvalSlot* a = TakeArguments(ArityOf(key));
  switch (key) {
    case 401: return SetInteger(a, ModelOf(a) != nullptr ? ModelOf(a)->count : 0);
    case 402: return SetArray(a, DependentNumbers(*RequireModel(a)));
    case 403: return SetArray(a, RequireModel(a)->GetCoefficients());
    case 404:
      // SetArray cannot take a null matrix, so a model without a covariance matrix answers a slot
      // of type 0 with a null address.
      if (MATRIX* cv = CovarianceCopy(*RequireModel(a))) return SetArray(a, cv);
      a->type = 0;
      a->address = nullptr;
      return;
    case 405:  // the array stays as the value, the type the signature declares
      RequireModel(a)->SetCoefficients(static_cast<MATRIX*>(a[1].address));
      *a = a[1];
      return;
    case 406:
      RequireModel(a)->SetCovarianceMatrix(static_cast<MATRIX*>(a[1].address));
      *a = a[1];
      return;
    case 407: return SetModel(a, RequireModel(a)->SubstituteECT());
    case 408: {
      EQUATION* e = MemberEquation(*RequireModel(a), a[1].integer);
      a->type = language::kTypeEquation;
      a->address = e;
      return;
    }
    case 409: return SetArray(a, RequireModel(a)->LagSums());
    case 410: return SetArray(a, RequireModel(a)->CompanionMatrix());
    case 411: {
      // The member is set in the model passed in, not in a copy, so the caller's model changes.
      MODEL* m = RequireModel(a);
      // The argument counts from 1 and SetMember from 0: 1 becomes index 0. An argument of 0
      // becomes -1, the index that the operators below use to add a member.
      m->SetMember(a[1].integer - 1, static_cast<EQUATION*>(a[2].address), nullptr);
      return SetModel(a, m);
    }
    case 412: return SetInteger(a, FindDependent(*RequireModel(a), a[1].address));
    case 413: {
      char label[16];
      DependentLabel(*RequireModel(a), a[1].integer, label);
      a->type = language::kTypeLabel;
      std::memcpy(a->label, label, 16);
      return;
    }
    case 414: return SetArray(a, RequireModel(a)->LagMatrix(a[1].integer));
    case 415:
      a->type = language::kTypeReal;
      a->real = ModelLargestRoot(RequireModel(a));
      return;
    case 416: return SetArray(a, Alpha(*RequireModel(a)));
    case 475: {
      // The left operand is copied and the right one appended to the copy, so neither operand
      // changes and the left members come first.
      MODEL* m = Copied(*RequireModel(a));
      m->Append(*RequireModel(a + 1));
      return SetModel(a, m);
    }
    case 514: {
      MODEL* m = MODEL::Create(0);
      m->SetMember(-1, static_cast<EQUATION*>(a[0].address), nullptr);
      m->SetMember(-1, static_cast<EQUATION*>(a[1].address), nullptr);
      return SetModel(a, m);
    }
    default: {  // 515: a variable is copied first so that it is not changed
      MODEL* m = RequireModel(a);
      // A model that is not permanent is extended in place, which saves a copy for each further
      // equation in a chain of operators.
      if (m->IsPermanent()) m = Copied(*m);
      m->SetMember(-1, static_cast<EQUATION*>(a[1].address), nullptr);
      return SetModel(a, m);
    }
  }
}

}  // namespace

// Treats the real companion matrix as a complex one with zero imaginary part, reduces it to
// Hessenberg form and runs the QR iteration, which leaves the real and imaginary parts of the
// eigenvalues in wr and wi.
double ModelLargestRoot(MODEL* model) {
  MATRIX* companion = model->CompanionMatrix();
  const std::int64_t n = companion->Rows();
  if (n == 0) return 0.0;
  const auto* c = static_cast<const double*>(companion->RawData());
  const std::size_t nn = static_cast<std::size_t>(n * n);
  // Row-major or column-major makes no difference to the eigenvalues of a transpose.
  std::vector<double> hr(c, c + nn), hi(nn, 0.0), zr(nn), zi(nn), ort_r(n), ort_i(n), wr(n), wi(n);
  // The reduction has to come first: HessenbergQR works on the reduced matrix and needs the
  // transformation data left in ort_r and ort_i.
  numerics::HessenbergReduce(n, hr.data(), hi.data(), ort_r.data(), ort_i.data());
  // Roots that cannot be found (a coefficient not finite, no convergence) give no value.
  if (numerics::HessenbergQR(n, ort_r.data(), ort_i.data(), hr.data(), hi.data(), wr.data(), wi.data(),
                             zr.data(), zi.data()) != 0)
    return runtime::MissingValue();
  double largest = 0.0;
  // The modulus is used, so complex pairs count by their length: 0.6 ± 0.8i contributes sqrt(0.36
  // + 0.64) = 1.
  for (std::int64_t i = 0; i < n; ++i) largest = std::max(largest, std::sqrt(wr[i] * wr[i] + wi[i] * wi[i]));
  return largest;
}

// Only keys that ModelBody handles may be registered here, because its default branch treats a key
// it does not name as 515.
void InstallModelBodies() {
  RegisterBuiltinBodies(401, 416, ModelBody);
  for (int key : {475, 514, 515, 524, 525, 526, 527, 528, 604, 605}) RegisterBuiltinBody(key, ModelBody);
}

}  // namespace quob::interp

// Binding a parameter set to a coefficient vector and evaluating its constraints.
#include "estimation/optimise/parmset_binding.h"

#include <algorithm>
#include <cmath>

#include "interpreter/reader/debug_switches.h"
#include "interpreter/machine/eval_stack.h"
#include "interpreter/machine/expression_machine.h"
#include "language/frml_parmset.h"
#include "language/matrix.h"
#include "language/parmset.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

using language::ParmsetMember;

language::PARMSET* SetOrDefault(language::PARMSET* set) { return set != nullptr ? set : language::DefaultParmset(); }

ParmsetMember& MemberAt(language::PARMSET* set, std::size_t k) {
  return *static_cast<ParmsetMember*>(set->Members().At(k));
}

// The range tests rest on the order of the enumerators: the constraint kinds run from kMemberEqual
// to kMemberArrayAtMost, with the array kinds last. IsArrayConstraint has no upper bound, so it is
// asked only about a kind that has already passed IsConstraint.
bool IsConstraint(std::int64_t kind) { return kind >= language::kMemberEqual && kind <= language::kMemberArrayAtMost; }
bool IsArrayConstraint(std::int64_t kind) { return kind >= language::kMemberArrayEqual; }
bool IsEquality(std::int64_t kind) { return kind == language::kMemberEqual || kind == language::kMemberArrayEqual; }
bool IsAtLeast(std::int64_t kind) { return kind == language::kMemberAtLeast || kind == language::kMemberArrayAtLeast; }
bool IsAtMost(std::int64_t kind) { return kind == language::kMemberAtMost || kind == language::kMemberArrayAtMost; }

// Evaluates a member's code; its elements (one for a scalar) go to out.
void MemberValues(language::PARMSET* set, const ParmsetMember& member, std::vector<double>& out) {
  out.clear();
  // The member's position is an offset into the set's entries, counted in 64-bit words.
  auto* code = static_cast<std::int64_t*>(set->Entries().Data()) + member.position;
  std::int64_t type = 0;
  interp::EvalExpr(&type, code);
  const interp::EvalSlot* r = interp::ResultSlot();
  const language::TypeTable& types = language::GetTypeTable();
  // A type code of 0 gives category 0, so such a result takes the scalar path below.
  const std::int64_t category = type != 0 ? types.Category(types.Unwrap(type)) : 0;
  if (category >= language::kCatVector && category <= language::kCatPacked) {
    const auto* array = static_cast<const language::MATRIX*>(r->address);
    if (array == nullptr) runtime::ReportError(615, 0L, 0L);
    const std::int64_t n = language::ElementCountOf(array->Rows(), array->Cols(), array->Shape());
    // An array without elements may lack storage and yields an empty list; only a non-empty one
    // without data is an error.
    if (n > 0 && array->RawData() == nullptr) runtime::ReportError(601, array->Name());
    const auto* d = static_cast<const double*>(array->RawData());
    out.assign(d, d + n);
    return;
  }
  if (type == language::kTypeInteger) out.push_back(static_cast<double>(r->integer));
  else out.push_back(r->real);
}

// Calls fn(member, element value, constraint index) for every constraint element.
template <typename Fn>
void ForEachConstraint(ParmsetBinding& b, Fn fn) {
  std::vector<double> values;
  // j numbers elements, not members: a scalar constraint followed by a three-element array gives
  // 0, then 1, 2, 3. Active flags and multipliers are indexed by this number, so it relies on the
  // element counts found when the set was bound.
  std::int64_t j = 0;
  for (std::size_t k = 0; k < b.set->Members().Count(); ++k) {
    ParmsetMember& member = MemberAt(b.set, k);
    if (!IsConstraint(member.kind)) continue;
    MemberValues(b.set, member, values);
    for (double v : values) fn(member, v, j++);
  }
}

// Sign-normalised: 0 when met, positive when an inequality is violated.
double Normalised(std::int64_t kind, double v) { return IsAtLeast(kind) ? -v : v; }

}  // namespace

// Sets b.set, which the other functions here use without a null check, so this or ParmsetBind has
// to run first.
std::int64_t ParmsetCountFree(language::PARMSET* set, ParmsetBinding& b) {
  b.set = SetOrDefault(set);
  if (!b.set->HasLists()) runtime::ReportError(interp::kParmsetUndefinedError);
  b.member_count = static_cast<std::int64_t>(b.set->Members().Count());
  b.m = 0;
  std::vector<double> values;
  for (std::size_t k = 0; k < b.set->Members().Count(); ++k) {
    ParmsetMember& member = MemberAt(b.set, k);
    if (!IsConstraint(member.kind)) continue;
    if (IsArrayConstraint(member.kind)) {
      // The size of an array constraint is known only by evaluating it at the current parameter
      // values. A scalar constraint plus a three-element array gives m = 4.
      MemberValues(b.set, member, values);
      member.elements = static_cast<std::int64_t>(values.size());
    } else {
      member.elements = 1;
    }
    b.m += member.elements;
  }
  interp::CollectParmsetParameters(b.set, b.parameters);
  b.n = static_cast<std::int64_t>(b.parameters.size());
  return b.n;
}

void ParmsetBind(language::PARMSET* set, ParmsetBinding& b) {
  ParmsetCountFree(set, b);
  b.start.assign(static_cast<std::size_t>(b.n), 0.0);
  for (std::int64_t i = 0; i < b.n; ++i) {
    const double v = *b.parameters[static_cast<std::size_t>(i)].value;
    // A missing value leaves 0 in the start vector only; the parameter itself keeps its missing
    // value until something is stored. The warning counts positions from 1.
    if (!runtime::IsValidValue(v)) {
      runtime::ReportWarning(kMissingStartWarning, b.parameters[static_cast<std::size_t>(i)].label,
                             static_cast<long>(i + 1));
      continue;
    }
    b.start[static_cast<std::size_t>(i)] = v;
  }
  const auto m = static_cast<std::size_t>(b.m);
  b.multipliers.assign(m, 0.0);
  b.active_flags.assign(m, 0);
  b.active_values.assign(m, 0.0);
  b.lagrange.assign(m, 0.0);
  b.active_index.clear();
  // Sized as if all m constraints were active, so a growing active set needs no reallocation.
  b.jacobian.assign(static_cast<std::size_t>(b.n) * m, 0.0);
  b.work.assign(static_cast<std::size_t>(std::max(b.n, b.m)), 0.0);
  b.penalty_normalizer = 0.1;
  b.previous_norm = 0;
  b.active_count = 0;
}

void ParmsetStore(ParmsetBinding& b, const double* x) {
  for (std::int64_t i = 0; i < b.n; ++i) *b.parameters[static_cast<std::size_t>(i)].value = x[b.offset + i];
  // The update formulas run after the whole vector is stored, so they see one complete point
  // rather than a mix of old and new values.
  interp::RunParmsetUpdates(b.set);
}

void ParmsetRead(const ParmsetBinding& b, double* x) {
  for (std::int64_t i = 0; i < b.n; ++i) x[b.offset + i] = *b.parameters[static_cast<std::size_t>(i)].value;
}

std::int64_t ParmsetActiveConstraints(ParmsetBinding& b) {
  b.active_count = 0;
  b.active_index.clear();
  // The visit below only switches the member flag on, so it is cleared here first. For an array
  // member, one active element is enough to set it.
  for (std::size_t k = 0; k < b.set->Members().Count(); ++k) MemberAt(b.set, k).active = 0;
  ForEachConstraint(b, [&](ParmsetMember& member, double v, std::int64_t j) {
    bool active = IsEquality(member.kind);
    // Comparisons with a missing value do not hold, so an inequality that cannot be computed is
    // active here only through its multiplier. ParmsetAnyActive, in contrast, counts it as active.
    if (!active && IsAtLeast(member.kind)) active = v < 0;
    if (!active && IsAtMost(member.kind)) active = v > 0;
    // A met inequality stays while its multiplier holds the point on it; one that would
    // let the objective fall into the feasible side leaves the set.
    const double multiplier = b.lagrange[static_cast<std::size_t>(j)];
    // In a minimisation a multiplier of -0.3 keeps a met inequality active and 0.3 releases it; in
    // a maximisation the signs swap. Right after ParmsetBind the multipliers are 0, so only
    // equalities and violated inequalities enter.
    if (!active) active = (b.maximize != 0 ? multiplier : -multiplier) > 0;
    b.active_flags[static_cast<std::size_t>(j)] = active ? 1 : 0;
    if (!active) return;
    member.active = 1;
    // Elements are visited in ascending order, so this list is sorted; ParmsetActiveValues depends
    // on that.
    b.active_index.push_back(j);
  });
  b.active_count = static_cast<std::int64_t>(b.active_index.size());
  if (interp::GetDebugSwitches().activity_trace && b.active_count > 0) {
    runtime::FormatOutput("Active Constraints ");
    for (std::int64_t j : b.active_index) runtime::FormatOutput("%d ", static_cast<int>(j));
    runtime::FormatOutput("\n");
  }
  return b.active_count;
}

bool ParmsetAnyActive(ParmsetBinding& b) {
  // Without constraint elements no member code is evaluated.
  if (b.m == 0) return false;
  bool any = false;
  ForEachConstraint(b, [&](ParmsetMember& member, double v, std::int64_t) {
    // Multipliers play no part here: the answer depends on the stored point alone.
    if (IsEquality(member.kind) || (IsAtLeast(member.kind) && v < 0) || (IsAtMost(member.kind) && v > 0) ||
        !runtime::IsValidValue(v))
      any = true;
  });
  return any;
}

void ParmsetActiveValues(ParmsetBinding& b) {
  std::size_t a = 0;
  ForEachConstraint(b, [&](ParmsetMember& member, double v, std::int64_t j) {
    // Walks the sorted index list in step with the elements: with active indices 1 and 3, element
    // 1 goes to slot 0 and element 3 to slot 1. The active set is taken as last found and not
    // tested again, so the Jacobian's columns keep their meaning while the point is shifted.
    if (a < b.active_index.size() && b.active_index[a] == j) b.active_values[a++] = Normalised(member.kind, v);
  });
}

void ParmsetConstraintJacobian(ParmsetBinding& b, const double* x) {
  const std::int64_t n = b.n, k = b.active_count;
  // The entries are built up by addition over four evaluations, so old sums must go first.
  std::fill(b.jacobian.begin(), b.jacobian.end(), 0.0);
  std::vector<double> point(x + b.offset, x + b.offset + n);
  std::vector<double> shifted(static_cast<std::size_t>(n));
  const double factors[4] = {1, 2, -2, -1};
  // With the factors above this forms (8c(h) - c(2h) + c(-2h) - 8c(-h)) / 12h. For c equal to the
  // parameter itself that is (8 - 2 - 2 + 8)h / 12h = 1.
  const double weights[4] = {8, -1, 1, -8};
  for (std::int64_t i = 0; i < n; ++i) {
    // The step is relative with a floor: a parameter of 5 moves by 0.0005, while 0.5 and 0 both
    // move by 0.0001, which keeps the divisor above zero.
    const double h = std::max(1e-4 * std::fabs(point[static_cast<std::size_t>(i)]), 1e-4);
    for (int s = 0; s < 4; ++s) {
      shifted = point;
      shifted[static_cast<std::size_t>(i)] += factors[s] * h;
      // All parameters are rewritten, not just the shifted one, which also undoes the shift of the
      // previous coordinate.
      for (std::int64_t q = 0; q < n; ++q) *b.parameters[static_cast<std::size_t>(q)].value = shifted[static_cast<std::size_t>(q)];
      // Constraints may depend on values set by the update formulas, so these run before each
      // evaluation.
      interp::RunParmsetUpdates(b.set);
      ParmsetActiveValues(b);
      for (std::int64_t c = 0; c < k; ++c)
        b.jacobian[static_cast<std::size_t>(i + c * n)] += weights[s] * b.active_values[static_cast<std::size_t>(c)] / (12 * h);
    }
  }
  // Puts back the unshifted point and its dependent values; the active values are then computed
  // again, so they describe x and not the last shifted point.
  for (std::int64_t q = 0; q < n; ++q) *b.parameters[static_cast<std::size_t>(q)].value = point[static_cast<std::size_t>(q)];
  interp::RunParmsetUpdates(b.set);
  ParmsetActiveValues(b);
  if (interp::GetDebugSwitches().activity_trace) {
    for (std::int64_t i = 0; i < n; ++i) {
      for (std::int64_t c = 0; c < k; ++c) runtime::FormatOutput("%lf  ", b.jacobian[static_cast<std::size_t>(i + c * n)]);
      runtime::FormatOutput("\n");
    }
  }
}

bool ParmsetHasEquality(const ParmsetBinding& b) {
  // Looks at the member kinds only; nothing is evaluated.
  for (std::size_t k = 0; k < b.set->Members().Count(); ++k)
    if (IsEquality(MemberAt(b.set, k).kind)) return true;
  return false;
}

}  // namespace quob::estimation

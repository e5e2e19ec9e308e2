// Built-ins over parameter sets: a copy of the default set, and the labels, values and
// stored values of a set's free parameters.
#include <cstring>
#include <vector>

#include "interpreter/builtins/matrix_bodies.h"
#include "interpreter/machine/parmset_parameters.h"
#include "interpreter/builtins/scalar_body_support.h"
#include "language/matrix.h"
#include "language/parmset.h"
#include "runtime/errors/error_report.h"

namespace quob::interp {
namespace {

using language::MATRIX;
using language::PARMSET;

// Serves four built-in keys that work on the free parameters of a parameter set. The three that
// take a set walk it afresh with CollectParmsetParameters, which yields pointers to the live
// values, so reading copies through them and storing writes through them. Results go out in the
// same walk order, so entry i of the labels, the values and a stored vector all refer to one
// parameter as long as the set is unchanged.
enum Key : int { kParmsetOfDefault = 242, kParmsPeek = 243, kParmsPoke = 244, kParmsLabels = 245 };

void ParmsetOfDefault(int) {
  // This key takes no argument, so it pushes a slot of its own where the others overwrite their
  // first argument's slot.
  EvalSlot* s = EvalStackPush();
  s->address = CopyOfDefaultParmset();
  s->type = language::kTypeParmset;
}

// The argument slots are read before the walk: its evaluations reuse the slots above the current one.
void ParmsPeek(int) {
  auto* set = static_cast<PARMSET*>(mx::Arguments(1)->address);
  std::vector<ParmsetParameter> parameters;
  CollectParmsetParameters(set, parameters);
  const auto n = static_cast<std::int64_t>(parameters.size());
  MATRIX* out = mx::NewArrayOfType(language::kTypeVectorReal, n, 1);
  auto* values = static_cast<double*>(out->RawData());
  for (std::int64_t i = 0; i < n; ++i) values[i] = *parameters[static_cast<std::size_t>(i)].value;
  mx::SetArrayResult(out, language::kTypeVectorReal);
}

void ParmsLabels(int) {
  auto* set = static_cast<PARMSET*>(mx::Arguments(1)->address);
  std::vector<ParmsetParameter> parameters;
  CollectParmsetParameters(set, parameters);
  const auto n = static_cast<std::int64_t>(parameters.size());
  MATRIX* out = mx::NewArrayOfType(language::kTypeVectorString, n, 1);
  auto* texts = static_cast<char*>(out->RawData());
  const auto size = static_cast<std::size_t>(out->ElementSize());
  // At most size - 1 characters are copied, so a long label is cut instead of running into the
  // next cell; strncpy fills the rest of a shorter one with zeros.
  for (std::size_t i = 0; i < parameters.size(); ++i) std::strncpy(texts + i * size, parameters[i].label, size - 1);
  mx::SetArrayResult(out, language::kTypeVectorString);
}

// The result is the vector argument itself.
void ParmsPoke(int) {
  EvalSlot* s = mx::Arguments(2);
  // Copied by value because s[1] lies above the current slot, where the walk may overwrite it
  // before the result is set.
  const EvalSlot vector_slot = s[1];
  auto* set = static_cast<PARMSET*>(s[0].address);
  auto* vector = static_cast<MATRIX*>(vector_slot.address);
  std::vector<ParmsetParameter> parameters;
  CollectParmsetParameters(set, parameters);
  const auto n = static_cast<std::int64_t>(parameters.size());
  if (vector == nullptr) runtime::ReportError(615, 0L, 0L);
  if (vector->RawData() == nullptr && n > 0) runtime::ReportError(601, vector->Name());
  const std::int64_t rows = vector->Rows(), cols = vector->Cols();
  // With n = 3 both 3x1 and 1x3 pass, since either stores its values consecutively; with n = 0 an
  // array with no elements passes, even without data.
  const bool fits = (rows == n && cols == 1) || (rows == 1 && cols == n) || (n == 0 && rows * cols == 0);
  if (!fits) runtime::ReportError(605, static_cast<long>(n), 1L, static_cast<long>(rows), static_cast<long>(cols));
  const auto* values = static_cast<const double*>(vector->RawData());
  for (std::int64_t i = 0; i < n; ++i) *parameters[static_cast<std::size_t>(i)].value = values[i];
  // Runs after the whole vector is stored, so the updates see the complete new values and not a
  // mixture of old and new.
  RunParmsetUpdates(set);
  *CurrentSlot() = vector_slot;
}

constexpr bodies::BodyRow kRows[] = {
    {kParmsetOfDefault, ParmsetOfDefault},
    {kParmsPeek, ParmsPeek},
    {kParmsPoke, ParmsPoke},
    {kParmsLabels, ParmsLabels},
};

}  // namespace

void InstallParmsetBodies() { bodies::RegisterRows(kRows); }

}  // namespace quob::interp

// Reading the current parameter and option blocks.
#include "instructions/transform/handler_arguments.h"

#include <cmath>

#include "instructions/transform/default_range.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/predefined_types.h"
#include "language/series.h"
#include "language/type_table.h"

namespace quob::transform {
namespace {

// Turns the interpreter's untyped parameter and option records into the pointers and integers the
// handlers want. The recorded type is checked before an address is cast, and a missing or
// unsuitable value comes back as null, kNotGiven or an empty formula. Handlers therefore have to
// test the result themselves.
const interp::ParameterRecord& Record(int k) { return interp::CurrentParameters().Record(k); }

// The type id must be valid before its category is looked up; 0 stands for no type.
bool IsMatrixType(std::int64_t type) {
  if (type == 0) return false;
  if (!language::GetTypeTable().IsValid(type)) return false;
  const std::int64_t c = language::GetTypeTable().Category(type);
  return c == language::kCatVector || c == language::kCatRectangular || c == language::kCatSymmetric ||
         c == language::kCatPacked || c == language::kCatMatrix;
}

}  // namespace

bool IsSeriesType(std::int64_t type) {
  if (type == 0) return false;
  return language::GetTypeTable().IsValid(type) && language::GetTypeTable().Category(type) == language::kCatSeries;
}

// The count is tested first, so a record past the end is not requested. A slot within the count
// may still be empty, with type 0.
bool ParameterGiven(int k) { return k <= interp::CurrentParameters().Count() && Record(k).type != 0; }

std::int64_t EntryParameter(int k) {
  if (!ParameterGiven(k)) return kNotGiven;
  const interp::ParameterRecord& r = Record(k);
  if (r.type == language::kTypeInteger) return r.Integer();
  if (r.type == language::kTypeReal) {
    const double v = r.Real();
    // Truncation is toward zero: 3.9 gives 3 and -3.9 gives -3. A non-finite REAL counts as not
    // given.
    return std::isfinite(v) ? static_cast<std::int64_t>(v) : kNotGiven;
  }
  return kNotGiven;
}

language::SERIES* SeriesParameter(int k) {
  if (!ParameterGiven(k) || !IsSeriesType(Record(k).type)) return nullptr;
  return static_cast<language::SERIES*>(Record(k).Object());
}

std::int64_t* CodeParameter(int k) {
  // Plain numbers are turned away; any other type is taken to be the address of code, without a
  // further check.
  if (!ParameterGiven(k) || Record(k).type == language::kTypeInteger || Record(k).type == language::kTypeReal)
    return nullptr;
  return static_cast<std::int64_t*>(Record(k).Object());
}

language::MATRIX* MatrixParameter(int k) {
  if (!ParameterGiven(k) || !IsMatrixType(Record(k).type)) return nullptr;
  return static_cast<language::MATRIX*>(Record(k).Object());
}

std::int64_t* IntegerVariableParameter(int k) {
  if (!ParameterGiven(k)) return nullptr;
  const interp::ParameterRecord& r = Record(k);
  // A variable parameter arrives as the address of an INTEGER, typed by its base.
  if ((r.type != language::kTypePointerAny && r.type != language::kTypeInteger) || r.value[0] == 0) return nullptr;
  return static_cast<std::int64_t*>(r.Object());
}

CompiledFormula OptionFormula(int k) {
  void* code = OptionObject(k);
  // An option typed INTEGER is not code, so callers must read it through the numeric option
  // functions.
  if (code == nullptr || interp::OptionValueType(k) == language::kTypeInteger) return CompiledFormula();
  return CompiledFormula(static_cast<std::int64_t*>(code));
}

language::SERIES* OptionSeries(int k) {
  void* series = OptionObject(k);
  // A given option of another type also yields null, just like an absent one.
  if (series == nullptr || !IsSeriesType(interp::OptionValueType(k))) return nullptr;
  return static_cast<language::SERIES*>(series);
}

}  // namespace quob::transform

// Reading the current parameter and option blocks.
#include "instructions/transform/handler_arguments.h"

#include <bit>
#include <cmath>

#include "instructions/transform/default_range.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/predefined_types.h"
#include "language/series.h"
#include "language/type_table.h"

namespace quob::transform {
namespace {

const interp::ParameterRecord& Record(int k) { return interp::CurrentParameters().Record(k); }
const interp::OptionRecord& Option(int k) { return interp::CurrentOptions()[k]; }

bool IsSeriesType(std::int64_t type) {
  if (type == 0) return false;
  return language::GetTypeTable().IsValid(type) && language::GetTypeTable().Category(type) == language::kCatSeries;
}

bool IsMatrixType(std::int64_t type) {
  if (type == 0) return false;
  if (!language::GetTypeTable().IsValid(type)) return false;
  const std::int64_t c = language::GetTypeTable().Category(type);
  return c == language::kCatVector || c == language::kCatRectangular || c == language::kCatSymmetric ||
         c == language::kCatPacked || c == language::kCatMatrix;
}

}  // namespace

bool ParameterGiven(int k) { return k <= interp::CurrentParameters().Count() && Record(k).type != 0; }

std::int64_t EntryParameter(int k) {
  if (!ParameterGiven(k)) return kNotGiven;
  const interp::ParameterRecord& r = Record(k);
  if (r.type == language::kTypeInteger) return r.Integer();
  if (r.type == language::kTypeReal) {
    const double v = r.Real();
    return std::isfinite(v) ? static_cast<std::int64_t>(v) : kNotGiven;
  }
  return kNotGiven;
}

language::SERIES* SeriesParameter(int k) {
  if (!ParameterGiven(k) || !IsSeriesType(Record(k).type)) return nullptr;
  return static_cast<language::SERIES*>(Record(k).Object());
}

std::int64_t* CodeParameter(int k) {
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

bool OptionGiven(int k) { return Option(k).given != 0; }

bool OptionSwitch(int k) { return Option(k).value != 0; }

std::int64_t OptionInteger(int k) {
  const interp::OptionRecord& o = Option(k);
  if (o.type_id == language::kTypeReal && o.value != 0)
    return static_cast<std::int64_t>(*reinterpret_cast<const double*>(o.value));
  return o.value;
}

double OptionReal(int k) {
  const interp::OptionRecord& o = Option(k);
  if (o.type_id == language::kTypeReal) return *reinterpret_cast<const double*>(o.value);
  if (o.type_id == language::kTypeInteger) return static_cast<double>(o.value);
  return std::bit_cast<double>(o.value);  // a default keeps the real's bit pattern
}

const char* OptionText(int k) {
  const interp::OptionRecord& o = Option(k);
  return o.given != 0 && o.value != 0 ? reinterpret_cast<const char*>(o.value) : nullptr;
}

CompiledFormula OptionFormula(int k) {
  const interp::OptionRecord& o = Option(k);
  if (o.given == 0 || o.value == 0 || o.type_id == language::kTypeInteger) return CompiledFormula();
  return CompiledFormula(reinterpret_cast<std::int64_t*>(o.value));
}

language::SERIES* OptionSeries(int k) {
  const interp::OptionRecord& o = Option(k);
  if (o.given == 0 || o.value == 0 || !IsSeriesType(o.type_id)) return nullptr;
  return reinterpret_cast<language::SERIES*>(o.value);
}

void* OptionObject(int k) {
  const interp::OptionRecord& o = Option(k);
  return o.given != 0 ? reinterpret_cast<void*>(o.value) : nullptr;
}

}  // namespace quob::transform

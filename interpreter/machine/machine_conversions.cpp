// Conversions of the expression machine: the opcodes 587 to 607 and
// AssignValue, which converts a value for storage into a typed place; and the
// element cursor of opcode 13.
#include <cstring>

#include "interpreter/machine/builtin_frame.h"
#include "interpreter/expression/builtin_table.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/machine/machine_internal.h"
#include "language/matrix.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/text/name16.h"

namespace quob::interp {
namespace {

using language::GetTypeTable;
using language::MATRIX;
using language::SERIES;
using language::TypeTriple;

// Reported by AssignValue, with both type names, when no rule converts the value to the target
// type.
constexpr int kTypeMismatch = 122;

using language::IsArrayCategory;

// A null series gives kSeriesNone, so an undefined series still converts to a number.
std::int64_t SeriesNumber(const void* series) {
  return series ? static_cast<const SERIES*>(series)->Number() : language::kSeriesNone;
}

// The text is built in temporary memory before the address is set, because label and address share
// the slot's words: setting the address first would overwrite the name.
void LabelToString(EvalSlot* s) {
  auto* text = static_cast<char*>(runtime::MemAllocTempBytes(runtime::kNameBufferSize));
  runtime::CopyName16Trim(text, s->label);
  s->address = text;
  s->type = language::kTypeString;
}

// Goes through a local field, since writing the label in place would overwrite the address still
// being read. A null STRING ends as sixteen zero bytes.
void StringToLabel(EvalSlot* s) {
  char field[16];
  runtime::StoreName16(field, static_cast<const char*>(s->address));
  if (s->address == nullptr) std::memset(field, 0, sizeof field);
  std::memcpy(s->label, field, sizeof field);
  s->type = language::kTypeLabel;
}

// A new temporary array of (shape, element type) holding the value's elements.
void ReshapeArray(EvalSlot* s, std::int64_t shape, std::int64_t element_type) {
  // The source array is only read, through a view, and stays unchanged; the slot is switched to
  // the copy once it is filled.
  OperandView view;
  MatrixOperandView(&view, static_cast<MATRIX*>(s->address));
  const std::int64_t type = ArrayTypeId(shape, element_type);
  MATRIX* copy = MATRIX::CreateOfType(type);
  AssignArrayFromView(copy, view);
  s->address = copy;
  s->type = type;
}

// Opcode 602: an array of REAL as RECTANGULAR[COMPLEX].
void RealToComplexArray(EvalSlot* s) {
  OperandView view;
  MatrixOperandView(&view, static_cast<MATRIX*>(s->address));
  MATRIX* copy = MATRIX::CreateOfType(language::kTypeRectComplex);
  auto* out = static_cast<ComplexValue*>(MATRIX::Dimension(copy, view.rows, view.cols));
  // The result is stored by columns: with 2 rows and 3 columns, element (1, 2) goes to index 1 + 2
  // * 2 = 5.
  for (std::int64_t j = 0; j < view.cols; ++j)
    for (std::int64_t i = 0; i < view.rows; ++i) out[i + j * view.rows] = {OperandReal(view, i, j), 0.0};
  s->address = copy;
  s->type = language::kTypeRectComplex;
}

void ToScalarMatrix(EvalSlot* s) {
  s->address = language::MakeScalarMatrix(s->real);
  s->type = language::kTypeRectReal;
}

}  // namespace

// The opcode alone decides which member of the slot is read; the slot's type is not checked, so
// the value on top must already be of the opcode's source type. Case 587 changes only the type and
// leaves the value as it is.
void ConvertTop(std::int32_t op) {
  EvalSlot* s = CurrentSlot();
  switch (op) {
    case 587: s->type = language::kTypeInteger; break;
    case 588: s->real = static_cast<double>(s->integer); s->type = language::kTypeReal; break;
    case 589: s->complex = {static_cast<double>(s->integer), 0.0}; s->type = language::kTypeComplex; break;
    case 590: s->address = language::GetSeriesByNumber(s->integer); s->type = language::kTypeSeriesReal; break;
    case 591:
      s->address = language::GetComplexSeriesByNumber(s->integer);
      s->type = language::kTypeSeriesComplex;
      break;
    case 593: LabelToString(s); break;
    case 594: StringToLabel(s); break;
    case 595: s->integer = SeriesNumber(s->address); s->type = language::kTypeInteger; break;
    case 596: s->complex = {s->real, 0.0}; s->type = language::kTypeComplex; break;
    case 597:
      s->address = language::SeriesToVector(static_cast<SERIES*>(s->address));
      s->type = language::kTypeVectorReal;
      break;
    case 598: ToScalarMatrix(s); break;
    case 599: case 600: case 601: ConvertArrayShape(op); break;
    case 602: RealToComplexArray(s); break;
    case 603: ReshapeArray(s, language::kShapeRectangular, language::kTypeReal); break;
    default: CallBuiltinBody(op); break;  // list conversions belong to the list bodies
  }
}

// The rules are tried in order and the first that fits returns. Some change the slot's value
// without its type, so callers should go by the returned id.
std::int64_t AssignValue(EvalSlot* slot, std::int64_t target) {
  language::TypeTable& table = GetTypeTable();
  std::int64_t e = slot->type;
  // A descriptor is judged by the type held in its extra field.
  if (table.Category(e) == language::kCatDescriptor) e = table.Triple(e).extra;
  // An equal type or type 0 (undefined) leaves the slot untouched.
  if (e == target || e == 0) return target;
  const TypeTriple te = table.Triple(e), tt = table.Triple(target);
  using namespace language;
  if (target == kTypeInteger) {
    if (e == kTypeSeriesReal || e == kTypeSeriesComplex) slot->integer = SeriesNumber(slot->address);
    else if (e == kTypeEquation) runtime::ReportError(kBodyMissingError, "EQUATION", 6L);
    return target;
  }
  if (target == 40 && e == kTypeInteger) return target;
  // An INTEGER with a target not listed here goes on to the later rules instead of failing at
  // once.
  if (e == kTypeInteger) {
    if (target == kTypeReal) slot->real = static_cast<double>(slot->integer);
    else if (target == kTypeSeriesReal) slot->address = GetSeriesByNumber(slot->integer);
    else if (target == kTypeSeriesComplex) slot->address = GetComplexSeriesByNumber(slot->integer);
    else if (target == kTypeEquation) CallBuiltinBody(592);
    else if (target == kTypeComplex) slot->complex = {static_cast<double>(slot->integer), 0.0};
    else goto other_rules;
    slot->type = target;
    return target;
  }
other_rules:
  if (target == kTypeComplex && e == kTypeReal) {
    slot->complex = {slot->real, 0.0};
    slot->type = target;
    return target;
  }
  if (target == kTypeLabel && e == kTypeString) {
    StringToLabel(slot);
    return target;
  }
  // The copy keeps the value's own element type, not the target's. A RECTANGULAR target takes an
  // untransposed RECTANGULAR value without copying, and a PACKED target gets a SYMMETRIC array.
  if (IsArrayCategory(tt.category) && IsArrayCategory(te.category) && table.IsCompatible(tt.element, te.element)) {
    auto* m = static_cast<MATRIX*>(slot->address);
    if (tt.category == kCatVector) ReshapeArray(slot, kShapeVector, m->ElementType());
    else if (tt.category == kCatRectangular && (m->Shape() != kShapeRectangular || m->Transposed()))
      ReshapeArray(slot, kShapeRectangular, m->ElementType());
    else if (tt.category == kCatSymmetric || tt.category == kCatPacked)
      ReshapeArray(slot, kShapeSymmetric, m->ElementType());
    return target;
  }
  // A REAL becomes a scalar matrix whatever the target's shape, so the slot holds
  // RECTANGULAR[REAL] even for a VECTOR target.
  if (IsArrayCategory(tt.category) && e == kTypeReal && table.IsCompatible(tt.element, e)) {
    ToScalarMatrix(slot);
    return target;
  }
  // The one rule that returns the value's own type: the value is stored unconverted.
  if (table.IsKindCompatible(e, target)) return e;
  char found[200] = "", wanted[200] = "";
  table.DisplayName(e, found, sizeof found);
  table.DisplayName(target, wanted, sizeof wanted);
  runtime::ReportError(kTypeMismatch, found, wanted);
  return target;
}

// Other result types, a null array and an untransposed array pass through without a copy.
void MaterialiseTransposedResult(std::int64_t result_type) {
  EvalSlot* s = CurrentSlot();
  if (result_type != language::kTypeRectReal || s == nullptr) return;
  auto* m = static_cast<MATRIX*>(s->address);
  if (m == nullptr || !m->Transposed()) return;
  ReshapeArray(s, language::kShapeRectangular, language::kTypeReal);
}

// There is one cursor for the whole process, so a second call drops elements not yet taken. It
// points into the array's own storage, which must not be reallocated until the last element is
// taken.
void ArrayElementRef(MATRIX* array, std::int64_t operand) {
  if (array == nullptr) runtime::ReportError(615, 0L, 0L);
  if (array->RawData() == nullptr) runtime::ReportError(601, array->Name());
  ArrayElementCursor& c = GetMachineState().cursor;
  c.array = array;
  c.next = static_cast<const char*>(array->RawData());
  c.left = array->ElementCount();
  c.element_size = array->ElementSize();
  c.element_type = array->ElementType();
  c.wanted_type = operand;
  c.by_address = GetTypeTable().IsObjectType(c.element_type) || c.element_type == language::kTypeString;
}

// For 3 REAL elements, three calls return true and move next by 8 bytes each; the fourth returns
// false and leaves the slot alone.
bool TakeArrayElement(EvalSlot* into) {
  ArrayElementCursor& c = GetMachineState().cursor;
  if (c.left <= 0) return false;
  --c.left;
  into->type = c.element_type;
  // An 8-byte element fills only the first word, so the second is cleared of its old contents.
  into->words[1] = 0;
  // Objects and STRING are not copied: the slot points at the element inside the array. Other
  // elements are copied, up to the slot's 16 bytes.
  if (c.by_address)
    into->address = const_cast<char*>(c.next);
  else
    std::memcpy(into->words, c.next, static_cast<std::size_t>(c.element_size > 16 ? 16 : c.element_size));
  AssignValue(into, c.wanted_type);
  c.next += c.element_size;
  return true;
}

}  // namespace quob::interp

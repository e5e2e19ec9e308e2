// The expression machine's opcodes above the built-in keys: element access,
// assignment and the object opcodes; keys it does not carry out itself go to
// their registered bodies.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "interpreter/machine/builtin_frame.h"
#include "interpreter/expression/builtin_table.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/machine/machine_internal.h"
#include "language/hash.h"
#include "language/list.h"
#include "language/matrix.h"
#include "language/packed_index.h"
#include "language/series.h"
#include "language/symbol_table.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"
#include "runtime/text/name16.h"

namespace quob::interp {
namespace {

using language::GetTypeTable;
using language::MATRIX;
using language::SERIES;

constexpr int kIntegerDivideByZero = 1511;

// Element reference on the current slot: the address found, or the place recorded.
void SetElementReference(EvalSlot* s, void* address, std::int64_t ref_type, void* object,
                         std::int64_t first, std::int64_t second) {
  if (address != nullptr) {
    s->type = ref_type;
    s->address = address;
    return;
  }
  s->type = 0;
  s->address = nullptr;
  s->missing_object = object;
  s->first_subscript = first;
  s->second_subscript = second;
}

void ArrayElement(std::int32_t op) {
  const int pops = op == 613 ? 1 : 2;
  EvalSlot* s = EvalStackPopN(pops);
  auto* m = static_cast<MATRIX*>(s->address);
  const std::int64_t i = s[1].integer, j = pops == 2 ? s[2].integer : 0;
  if (m == nullptr) return SetElementReference(s, nullptr, 0, nullptr, i, j);
  void* address = op == 613   ? MATRIX::VectorElementAddress(m, i)
                  : op == 614 ? MATRIX::RectElementAddress(m, i, j)
                              : MATRIX::SymmetricElementAddress(m, i, j);
  SetElementReference(s, address, m->ElementReferenceType(), m, i, j);
}

// Opcode 616; false when the series is undefined and the evaluation ends.
bool SeriesEntry() {
  EvalSlot* s = EvalStackPop();
  if (s->type == 0) return false;
  auto* series = static_cast<SERIES*>(s->address);
  const std::int64_t entry = s[1].integer;
  void* address = series ? SERIES::EntryAddress(series, entry) : nullptr;
  SetElementReference(s, address, series ? series->ElementReferenceType() : 0, series, entry, 0);
  return true;
}

void HashElement() {
  EvalSlot* s = EvalStackPop();
  auto* hash = static_cast<language::HASH*>(s->address);
  const auto* key = static_cast<const char*>(s[1].address);
  void* address = hash ? hash->Element(key) : nullptr;
  SetElementReference(s, address, GetTypeTable().ReferenceType(s->type), hash, 0, 0);
}

void ListElement() {
  EvalSlot* s = EvalStackPop();
  auto* list = static_cast<language::LIST*>(s->address);
  const std::int64_t i = s[1].integer;
  void* address = list ? list->Element(i) : nullptr;
  SetElementReference(s, address, GetTypeTable().ReferenceType(s->type), list, i, 0);
}

char* TempTextCopy(const char* text) {
  const std::size_t n = text ? std::strlen(text) : 0;
  auto* copy = static_cast<char*>(runtime::MemAllocTempBytes(n + 1));
  if (n) std::memcpy(copy, text, n);
  copy[n] = '\0';
  return copy;
}

// Opcodes 608 to 612: read through the reference on top.
void ReadThroughReference(std::int32_t op) {
  EvalSlot* s = CurrentSlot();
  const void* p = s->type != 0 ? s->address : nullptr;
  static constexpr std::int64_t kTypes[] = {language::kTypeInteger, language::kTypeReal,
                                            language::kTypeComplex, language::kTypeLabel,
                                            language::kTypeString};
  s->type = p ? kTypes[op - 608] : 0;
  switch (op) {
    case 608: s->integer = p ? *static_cast<const std::int64_t*>(p) : 0; break;
    case 609: s->real = p ? *static_cast<const double*>(p) : runtime::MissingValue(); break;
    case 610: s->complex = p ? *static_cast<const ComplexValue*>(p) : ComplexValue{0.0, 0.0}; break;
    case 611:
      if (p) std::memcpy(s->label, p, 16); else std::memset(s->label, 0, 16);
      break;
    default: s->address = p ? TempTextCopy(static_cast<const char*>(p)) : nullptr; break;
  }
}

// The target reference below the value: pop to it, check it, return the value's slot.
EvalSlot* AssignmentTarget() {
  EvalSlot* target = EvalStackPop();
  if (target->address == nullptr) SubscriptRangeError();
  return target + 1;
}

// After a store: the current slot holds the value, the popped slot the target's address.
void FinishAssignment(EvalSlot* value, std::int64_t type) {
  EvalSlot* target = value - 1;
  void* address = target->address;
  std::memcpy(target->words, value->words, sizeof target->words);
  target->type = type;
  value->address = address;
}

template <class T>
T& TargetAs(const EvalSlot* value) { return *static_cast<T*>(value[-1].address); }

void AssignInteger(int key, EvalSlot* v) {
  auto& t = TargetAs<std::int64_t>(v);
  const auto a = static_cast<std::uint64_t>(t), b = static_cast<std::uint64_t>(v->integer);
  switch (key) {
    case 530: t = static_cast<std::int64_t>(a + b); break;
    case 533: t = static_cast<std::int64_t>(a - b); break;
    case 536: t = static_cast<std::int64_t>(a * b); break;
    default:
      if (v->integer == 0) {
        runtime::ReportWarning(kIntegerDivideByZero);
        t = 0;
      } else if (v->integer == -1) {
        t = static_cast<std::int64_t>(0 - a);  // wraps for the smallest integer
      } else {
        t /= v->integer;
      }
  }
  v->integer = t;
}

void AssignReal(int key, EvalSlot* v) {
  auto& t = TargetAs<double>(v);
  const double b = v->real;
  if (!runtime::IsValidValue(t) || !runtime::IsValidValue(b) || (key == 540 && b == 0.0))
    t = runtime::MissingValue();
  else
    t = key == 531 ? t + b : key == 534 ? t - b : key == 537 ? t * b : t / b;
  v->real = t;
}

void AssignComplex(int key, EvalSlot* v) {
  auto& t = TargetAs<ComplexValue>(v);
  const ComplexValue b = v->complex;
  switch (key) {
    case 532: t = {t.re + b.re, t.im + b.im}; break;
    case 535: t = {t.re - b.re, t.im - b.im}; break;
    case 538: t = {t.re * b.re - t.im * b.im, t.re * b.im + t.im * b.re}; break;
    default: {
      // Division by zero gives the missing value, as REAL division does.
      const double d = b.re * b.re + b.im * b.im;
      if (d == 0.0)
        t = {runtime::MissingValue(), runtime::MissingValue()};
      else
        t = {(t.re * b.re + t.im * b.im) / d, (t.im * b.re - t.re * b.im) / d};
    }
  }
  v->complex = t;
}

void AssignString(EvalSlot* v) {
  char* target = static_cast<char*>(v[-1].address);
  const auto* text = static_cast<const char*>(v->address);
  std::size_t n = text ? std::strlen(text) : 0;
  if (n > 255) n = 255;  // STRING storage holds 256 bytes
  if (text && text != target) std::memmove(target, text, n);
  target[n] = '\0';
  v->address = target;
}

void AssignArray(EvalSlot* v) {
  auto* target = static_cast<MATRIX*>(v[-1].address);
  auto* value = static_cast<MATRIX*>(v->address);
  if (value != target) {
    OperandView view;
    MatrixOperandView(&view, value);
    AssignArrayFromView(target, view);
  }
  v->address = target;
  v->type = v[-1].type;
}

// Operator keys 516 to 541 that the machine stores itself; false for the others.
bool Assign(std::int32_t key) {
  if ((key >= 523 && key <= 528)) return false;
  EvalSlot* v = AssignmentTarget();
  std::int64_t type = v->type;
  switch (key) {
    case 516: case 517: case 518: TargetAs<std::int64_t>(v) = v->integer; break;
    case 519: case 520: std::memcpy(v[-1].address, v->words, 16); break;
    case 521: AssignString(v); break;
    case 522: AssignArray(v); type = v->type; break;
    case 529:
      TargetAs<void*>(v) = v->address;
      type = GetTypeTable().PointerType(type);
      break;
    case 530: case 533: case 536: case 539: AssignInteger(key, v); break;
    case 531: case 534: case 537: case 540: AssignReal(key, v); break;
    default: AssignComplex(key, v); break;
  }
  FinishAssignment(v, type);
  if (key == 529) CurrentSlot()->address = v->address;  // the value stays the target's address
  return true;
}

// Conversions 606 and 607: a list becomes a new n x 1 VECTOR of its element type, an
// array a new temporary LIST of its element type, copied as the list assignments 527 and
// 528 copy them.
void ConvertListArray(std::int32_t op) {
  EvalSlot* s = CurrentSlot();
  if (s->address == nullptr) runtime::ReportError(615, 0L, 0L);
  if (op == 606) {
    const auto* list = static_cast<const language::LIST*>(s->address);
    const std::int64_t type = GetTypeTable().Intern(language::kCatVector, list->ElementType(), 0);
    MATRIX* array = MATRIX::CreateOfType(type);
    list->ToArray(array);
    s->address = array;
    s->type = type;
    return;
  }
  const auto* array = static_cast<const MATRIX*>(s->address);
  language::LIST* list = language::LIST::CreateOfType(array->ElementType());
  list->AssignArray(array);
  s->address = list;
  s->type = GetTypeTable().Intern(language::kCatList, array->ElementType(), 0);
}

}  // namespace

void ExecuteHighOpcode(std::int32_t op, bool& early_end, std::int64_t& early_type) {
  if (op < 467) return;  // internal opcodes that do nothing
  if (op >= 516 && op <= 541 && Assign(op)) return;
  if (op == 606 || op == 607) return ConvertListArray(op);
  if (op >= 587 && op <= 603 && op != 592) return ConvertTop(op);
  switch (op) {
    case 550: case 558: case 569: return;
    case 608: case 609: case 610: case 611: case 612: return ReadThroughReference(op);
    case 613: case 614: case 615: return ArrayElement(op);
    case 616:
      if (!SeriesEntry()) {
        early_end = true;
        early_type = 0;
      }
      return;
    case 618: return HashElement();
    case 619: return ListElement();
    default: CallBuiltinBody(op);
  }
}

void PushObject(void* object) {
  auto* base = static_cast<language::LanguageObject*>(object);
  std::int64_t type = 0;
  if (auto* m = dynamic_cast<MATRIX*>(base)) type = ArrayTypeId(m->Shape(), m->ElementType());
  else if (auto* s = dynamic_cast<SERIES*>(base))
    type = GetTypeTable().Intern(language::kCatSeries, s->ElementType(), 0);
  EvalSlot* slot = EvalStackPush();
  slot->type = type;
  slot->address = object;
}

namespace {

// Storage index of element (i, j), 0-based, by the array's layout: SYMMETRIC keeps one
// triangle (either subscript order names the same element), PACKED has no storage above its
// diagonal (-1 there).
std::int64_t StoredIndexOf(const MATRIX* m, std::int64_t i, std::int64_t j) {
  switch (m->Shape()) {
    case language::kShapeVector: return i > j ? i : j;
    case language::kShapeSymmetric: return i >= j ? language::PackedIndex(i, j) : language::PackedIndex(j, i);
    case language::kShapePacked: return j <= i && j >= 0 ? language::PackedIndex(i, j) : -1;
    default: return i + j * m->Rows();
  }
}

// An array literal re-typed to its target's shape (SYMMETRIC, PACKED, VECTOR or a one-row
// RECTANGULAR) has lost its dimensions; its elements arrive in row order, and in these
// layouts the storage of a smaller array is a prefix of a larger one's, so the array grows
// to hold element (i, j) and keeps the elements stored so far.
void GrowForElement(MATRIX* m, std::int64_t i, std::int64_t j) {
  if (i < 0 || j < 0 || GetTypeTable().IsObjectType(m->ElementType())) return;
  std::int64_t rows = 0, cols = 0;
  switch (m->Shape()) {
    case language::kShapeSymmetric: case language::kShapePacked: rows = cols = std::max(i, j) + 1; break;
    case language::kShapeVector: rows = std::max(i, j) + 1, cols = 1; break;
    default:
      if (i != 0 || m->Rows() > 1) return;
      rows = 1, cols = j + 1;
  }
  if (rows <= m->Rows() && cols <= m->Cols()) return;
  const std::size_t kept = static_cast<std::size_t>(m->DataBytes());
  void* saved = kept > 0 ? runtime::MemAllocTemp8((kept + 7) / 8) : nullptr;
  if (kept > 0) std::memcpy(saved, m->RawData(), kept);
  MATRIX::Dimension(m, rows, cols);
  if (kept > 0) std::memcpy(m->RawData(), saved, kept);
}

}  // namespace

void StoreArrayElement(std::int64_t i, std::int64_t j) {
  EvalSlot* value = CurrentSlot();
  auto* m = static_cast<MATRIX*>(value[-1].address);
  GrowForElement(m, i, j);
  const std::int64_t index = StoredIndexOf(m, i, j);
  // An element outside the array's storage is an error, never a write past it.
  if (m->RawData() == nullptr || index < 0 || index >= m->ElementCount()) SubscriptRangeError();
  auto* place = static_cast<char*>(m->RawData()) + index * m->ElementSize();
  const std::int64_t element_type = m->ElementType();
  AssignValue(value, element_type);
  if (element_type == language::kTypeString) {
    const auto* text = static_cast<const char*>(value->address);
    std::strncpy(place, text ? text : "", static_cast<std::size_t>(m->ElementSize()) - 1);
  } else if (GetTypeTable().IsObjectType(element_type)) {
    auto* inner = dynamic_cast<MATRIX*>(reinterpret_cast<language::LanguageObject*>(place));
    if (inner == nullptr) runtime::ProgramBug(__FILE__, __LINE__);
    OperandView view;
    MatrixOperandView(&view, static_cast<MATRIX*>(value->address));
    AssignArrayFromView(inner, view);
  } else {
    std::memcpy(place, value->words, static_cast<std::size_t>(m->ElementSize()));
  }
  EvalStackPop();
}

void ObjectLabel(EvalSlot* slot) {
  const char* name = "";
  if (slot->type > 0 && GetTypeTable().IsObjectType(slot->type) && slot->address != nullptr)
    name = static_cast<language::LanguageObject*>(slot->address)->Name();
  runtime::PackName16(slot->label, name);
  slot->type = language::kTypeLabel;
}

void CheckName(EvalSlot* slot) {
  char name[runtime::kNameBufferSize];
  runtime::CopyName16(name, static_cast<const char*>(slot->address));
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  language::SymbolEntry entry;
  slot->integer = language::FindSymbol(name, &entry, 1) ? entry.kind : 0;
  slot->type = language::kTypeInteger;
}

}  // namespace quob::interp

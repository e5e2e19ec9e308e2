// LIST operations: growth, bulk copies of whole elements, appends and removal.
#include "language/list.h"

#include <cstring>

#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/variable_factory.h"
#include "language/object_base.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"
#include "runtime/text/string_utils.h"

namespace quob::language {

namespace {

// Equal values; a missing value equals only a missing value.
bool SameReal(double a, double b) {
  // The missing test comes first, so two missing values match and a missing one never matches a
  // number.
  const bool ma = !runtime::IsValidValue(a), mb = !runtime::IsValidValue(b);
  return ma || mb ? ma && mb : a == b;
}

// Elements are copied into doubles before comparing, so neither address needs double alignment.
// Types outside the three cases never match, which makes Remove leave such lists unchanged.
bool Matches(std::int64_t type, const unsigned char* element, const void* value) {
  double a[2], b[2];
  switch (type) {
    case kTypeInteger: return std::memcmp(element, value, 8) == 0;
    case kTypeReal:
      std::memcpy(a, element, 8);
      std::memcpy(b, value, 8);
      return SameReal(a[0], b[0]);
    case kTypeComplex:
      std::memcpy(a, element, 16);
      std::memcpy(b, value, 16);
      return SameReal(a[0], b[0]) && SameReal(a[1], b[1]);
    default: return false;
  }
}

}  // namespace

LIST* LIST::Create(int owner) { return NewObject<LIST>(owner); }

LIST* LIST::CreateOfType(std::int64_t element_type) {
  LIST* list = Create(0);
  list->SetElementType(element_type);
  return list;
}

void LIST::SetElementType(std::int64_t element_type) {
  DeleteHandle(elements_);
  elements_ = nullptr;
  element_type_ = element_type;
  // The array is made at once, after element_type_ is set, because its element size is taken from
  // that type.
  Elements();
}

runtime::EMemoryHandle& LIST::Elements() {
  if (elements_ == nullptr) {
    const std::size_t size = TypeValueSize(element_type_);
    // A type whose value size is 0 gets 8-byte slots.
    elements_ = NewOwnedHandle(*this, size > 0 ? size : 8);
  }
  return *elements_;
}

void* LIST::Element(std::int64_t i) {
  if (i < 1) return nullptr;
  runtime::EMemoryHandle& elements = Elements();
  const auto n = static_cast<std::size_t>(i);
  // Asking for element 5 of a 2-element list makes it 5 long. Growing may move the array, so
  // addresses obtained earlier must not be used afterwards.
  if (n > elements.Count() && elements.Grow(n) == nullptr) ReportOutOfMemory();
  return elements.At(n - 1);
}

void LIST::AppendBytes(const void* bytes, std::int64_t n) {
  if (n <= 0) return;
  runtime::EMemoryHandle& elements = Elements();
  // The source may lie in this list's own array, which growing moves.
  const std::size_t old_count = elements.Count();
  // True when a list is appended to itself. The source address is then read again after Extend,
  // and old_count marks where the copies start: a list of 3 receives its elements 0 to 2 again at
  // 3 to 5.
  const bool own = bytes == elements.Data() && bytes != nullptr;
  if (elements.Extend(static_cast<std::size_t>(n)) == nullptr) ReportOutOfMemory();
  const void* source = own ? elements.Data() : bytes;
  elements.CopyAt(old_count, source, static_cast<std::size_t>(n) * elements.ElementSize());
}

void LIST::ToArray(MATRIX* array) const {
  void* data = MATRIX::Dimension(array, Count(), 1);
  // The byte count uses the list's element size, so the array must have elements of the same size.
  if (Count() > 0) std::memcpy(data, ElementData(), static_cast<std::size_t>(Count()) * elements_->ElementSize());
}

void LIST::AssignArray(const MATRIX* array) {
  // A null array, or one without data, leaves the list empty.
  Elements().SetCount(0);
  AppendArray(array);
}

void LIST::Assign(const LIST* other) {
  // Emptying the list below would also empty the source if both were the same list.
  if (other == this) return;
  Elements().SetCount(0);
  AppendList(other);
}

void LIST::AppendList(const LIST* other) {
  if (other == nullptr) return;
  const std::int64_t n = other->Count();  // a list appended to itself doubles once
  AppendBytes(other->ElementData(), n);
}

void LIST::AppendArray(const MATRIX* array) {
  // Bytes are taken over without conversion, so the array's element type must fit the list's.
  if (array != nullptr && array->RawData() != nullptr) AppendBytes(array->RawData(), array->ElementCount());
}

LIST* LIST::Clone() const {
  LIST* copy = CreateOfType(element_type_);
  copy->AppendList(this);
  return copy;
}

void LIST::AppendValue(const ValueRecord& value) {
  // The list's element type picks the union member; value.type is not consulted, so the caller
  // must pass a matching value.
  switch (element_type_) {
    case kTypeInteger:
    case kTypeReal: AppendBytes(&value.integer, 1); return;
    case kTypeComplex:
    case kTypeLabel: AppendBytes(value.pair, 1); return;
    case kTypeString: {
      // AppendBytes copies a whole element, so the text is first placed in a full-size buffer
      // rather than read past its end.
      char text[runtime::kStringBufferSize];
      runtime::CopyString255(text, value.text);
      AppendBytes(text, 1);
      return;
    }
    default: return;
  }
}

void LIST::Remove(const void* value) {
  for (std::int64_t k = 0; k < Count(); ++k)
    if (Matches(element_type_, static_cast<const unsigned char*>(elements_->At(static_cast<std::size_t>(k))), value)) {
      EraseElement(*elements_, static_cast<std::size_t>(k));
      // Stops at the first match: removing 1 from 1, 2, 1 leaves 2, 1.
      return;
    }
}

void LIST::RemoveValue(const ValueRecord& value) {
  if (element_type_ == kTypeInteger || element_type_ == kTypeReal || element_type_ == kTypeComplex)
    Remove(&value.integer);
}

void LIST::RemoveList(const LIST* other) {
  if (other == nullptr) return;
  // A list removed from itself is walked through a copy, because each erasure would shift the
  // elements under the loop.
  const LIST* source = other == this ? Clone() : other;
  // Each source element removes at most one match, so 1, 1, 2 less the list 1 leaves 1, 2.
  for (std::int64_t k = 0; k < source->Count(); ++k) Remove(source->elements_->At(static_cast<std::size_t>(k)));
}

void LIST::RemoveArray(const MATRIX* array) {
  if (array == nullptr || array->RawData() == nullptr) return;
  const auto* data = static_cast<const unsigned char*>(array->RawData());
  // The step is the array's own element size, while Remove reads the value as the list's type.
  for (std::int64_t k = 0; k < array->ElementCount(); ++k) Remove(data + k * array->ElementSize());
}

}  // namespace quob::language

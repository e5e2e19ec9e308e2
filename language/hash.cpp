// HASH lookup by key and the keys vector.
#include "language/hash.h"

#include <cstring>

#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/variable_factory.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/text/string_utils.h"

namespace quob::language {

namespace {

// The whole text compared after upper-casing both sides.
bool SameKey(const char* a, const char* b) { return runtime::CompareNoCase(a, b) == 0; }

}  // namespace

// The lists live in the hash's own memory, so both handles are deleted with it.
HASH::~HASH() { DropLists(); }

void HASH::DropLists() {
  DeleteHandle(keys_);
  DeleteHandle(values_);
  keys_ = values_ = nullptr;
}

void HASH::MakeLists() {
  // Both arrays are made and dropped together, so keys_ alone tells whether they exist. Until then
  // Count() is 0 and Key must not be called.
  if (keys_ != nullptr) return;
  const std::size_t size = TypeValueSize(element_type_);
  keys_ = NewOwnedHandle(*this, kKeySize);
  values_ = NewOwnedHandle(*this, size > 0 ? size : 8);
}

void HASH::SetElementType(std::int64_t element_type) {
  // The old arrays must go first: MakeLists returns early while keys_ is set, which would leave
  // values_ with the previous type's element size.
  DropLists();
  element_type_ = element_type;
  MakeLists();
}

void* HASH::Element(const char* key) {
  if (key == nullptr) key = "";
  for (std::int64_t k = 0; k < Count(); ++k)
    if (SameKey(Key(k), key)) return values_->At(static_cast<std::size_t>(k));
  // Reached when no key matched. A hash without arrays has Count() 0, so the search loop is
  // skipped and they are made here.
  MakeLists();
  char stored[kKeySize];
  runtime::CopyString255(stored, key);
  // One key and one value are added per new entry, which keeps value k beside key k.
  if (keys_->Append(stored) == nullptr) ReportOutOfMemory(kKeySize);
  void* value = values_->Extend(1);
  if (value == nullptr) ReportOutOfMemory(values_->ElementSize());
  ConstructValue(value, element_type_, MemoryKind());
  if (CarriesObjectName(element_type_)) {
    char name[64];
    runtime::FormatString(name, sizeof name, "%s{%s}", Name(), stored);
    static_cast<LanguageObject*>(value)->SetName(name);
  }
  RegisterValue(element_type_, value);
  return value;
}

MATRIX* HASH::Keys(MATRIX* array) const {
  if (array == nullptr) {
    array = MATRIX::Create(0);
    array->SetType(kShapeVector, kTypeString);
  }
  auto* data = static_cast<char*>(MATRIX::Dimension(array, Count(), 1));
  // Keys are copied as whole 256-byte blocks, so a given array must hold STRING elements. For an
  // empty hash the loop does not run.
  for (std::int64_t k = 0; k < Count(); ++k) std::memcpy(data + k * array->ElementSize(), Key(k), kKeySize);
  return array;
}

}  // namespace quob::language

// LIST: an ordered, growable sequence of values of one element type.
#pragma once
#include <cstdint>

#include "language/object_base.h"

namespace quob::language {

class MATRIX;

//! A value as the expression machine passes it: the value in the second word.
struct ValueRecord {
  std::int64_t type;  //!< type id
  union {
    std::int64_t integer;
    double real;
    double pair[2];     //!< COMPLEX parts
    char label[16];     //!< LABEL text
    const char* text;   //!< STRING
  };
};

//! Abstract: made as LIST_PERM or LIST_TEMP (Create, or in place by the variable factory).
class LIST : public LanguageObject {
 public:
  LIST() = default;
  ~LIST() override { DeleteHandle(elements_); }

  //! New empty list: owner -1 permanent, otherwise temporary at the current level.
  static LIST* Create(int owner);
  //! New temporary list of the element type.
  static LIST* CreateOfType(std::int64_t element_type);

  //! Element type and size set, no elements.
  void SetElementType(std::int64_t element_type);
  std::int64_t ElementType() const { return element_type_; }
  std::int64_t Count() const { return elements_ != nullptr ? static_cast<std::int64_t>(elements_->Count()) : 0; }
  //! Address of element i (1-based), growing the list to i elements when shorter.
  void* Element(std::int64_t i);

  void ToArray(MATRIX* array) const;     //!< array dimensioned count x 1, elements copied
  void AssignArray(const MATRIX* array);  //!< the list becomes the array's elements
  void Assign(const LIST* other);         //!< emptied, then the other's elements appended
  void AppendList(const LIST* other);
  void AppendArray(const MATRIX* array);
  LIST* Clone() const;                    //!< temporary copy

  //! Appends an INTEGER, REAL, COMPLEX, LABEL or STRING value; other types are ignored.
  void AppendValue(const ValueRecord& value);
  //! Removes the first element equal to the value (a missing value matches only a missing value).
  void Remove(const void* value);
  void RemoveValue(const ValueRecord& value);
  void RemoveList(const LIST* other);
  void RemoveArray(const MATRIX* array);

 private:
  void AppendBytes(const void* bytes, std::int64_t n);
  runtime::EMemoryHandle& Elements();  // made on first need in the list's own memory
  const void* ElementData() const { return elements_ != nullptr ? elements_->Data() : nullptr; }
  std::int64_t element_type_ = 2;
  runtime::EMemoryHandle* elements_ = nullptr;  // count = list length
};

//! The policy variants.
using LIST_PERM = PolicyVariant<LIST, runtime::EPermObject>;
using LIST_TEMP = PolicyVariant<LIST, runtime::ETempObject>;

}  // namespace quob::language

// HASH: values of one element type addressed by text keys (case ignored).
#pragma once
#include <cstdint>

#include "language/object_base.h"

namespace quob::language {

class MATRIX;

//! Abstract: made as HASH_PERM or HASH_TEMP by the variable factory.
class HASH : public LanguageObject {
 public:
  static constexpr std::size_t kKeySize = 256;  //!< key text of at most 255 characters

  HASH() = default;
  ~HASH() override;

  //! Element type and size set, no keys, no values.
  void SetElementType(std::int64_t element_type);
  std::int64_t ElementType() const { return element_type_; }
  std::int64_t Count() const { return keys_ != nullptr ? static_cast<std::int64_t>(keys_->Count()) : 0; }
  //! Address of the value for key, created (constructed and registered) when absent.
  void* Element(const char* key);
  //! Key k (0-based) as first given.
  const char* Key(std::int64_t k) const { return static_cast<const char*>(keys_->At(static_cast<std::size_t>(k))); }
  //! The keys into array (a new temporary VECTOR[STRING] when null), count x 1.
  MATRIX* Keys(MATRIX* array) const;

 private:
  void MakeLists();  // both arrays, in the hash's own memory
  void DropLists();
  std::int64_t element_type_ = 2;
  runtime::EMemoryHandle* keys_ = nullptr;    // 256-byte keys in insertion order
  runtime::EMemoryHandle* values_ = nullptr;  // value k belongs to key k
};

//! The policy variants.
using HASH_PERM = PolicyVariant<HASH, runtime::EPermObject>;
using HASH_TEMP = PolicyVariant<HASH, runtime::ETempObject>;

}  // namespace quob::language

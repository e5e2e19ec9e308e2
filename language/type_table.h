// The run-time type table: one id per distinct type triple, found through an
// open-addressed hash index that grows before it fills.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "language/predefined_types.h"

namespace quob::language {

class TypeTable {
 public:
  static constexpr std::int64_t kInitialSlots = 2000;  //!< hash slots at reset

  //! A table holding the predefined triples with ids 0 to 475.
  TypeTable();

  //! Id of the triple, or -1; remembers the hash and the empty slot where the probe stopped.
  std::int64_t Find(std::int64_t category, std::int64_t element, std::int64_t extra);
  //! Appends the triple after an unsuccessful Find of it; returns the new id.
  std::int64_t Insert(std::int64_t category, std::int64_t element, std::int64_t extra);
  //! Find, else Insert.
  std::int64_t Intern(std::int64_t category, std::int64_t element, std::int64_t extra);

  std::int64_t Count() const { return static_cast<std::int64_t>(triples_.size()); }  //!< ids in use
  std::int64_t SlotCount() const { return static_cast<std::int64_t>(slots_.size()); }  //!< hash slots
  bool IsValid(std::int64_t id) const { return id >= 0 && id < Count(); }  //!< id names a type
  //! The triple of an id; {-1, -1, -1} for an id that names no type.
  const TypeTriple& Triple(std::int64_t id) const;
  //! The category of an id (-1 for an invalid id).
  std::int64_t Category(std::int64_t id) const { return Triple(id).category; }

  //! Argument k (0-based) of an argument-list type; descriptors unwrapped.
  std::int64_t ArgType(std::int64_t id, std::int64_t k) const;
  //! The described type of a parameter descriptor, the id itself otherwise.
  std::int64_t Unwrap(std::int64_t id) const;

  // Derived types and tests (type_compatibility.cpp).
  //! True when a given type b may stand where a is wanted.
  bool IsCompatible(std::int64_t a, std::int64_t b) const;
  //! Same category (not basic, not FUNCTION) with compatible elements, or b an alternative fitting a.
  bool IsKindCompatible(std::int64_t a, std::int64_t b) const;
  //! The shape test of IsCompatible (same as IsKindCompatible).
  bool SameShape(std::int64_t a, std::int64_t b) const { return IsKindCompatible(a, b); }
  //! True for arrays, series, formulas, lists, hashes and the object basic types.
  bool IsObjectType(std::int64_t id) const;
  //! POINTER[element of id] (descriptor unwrapped first).
  std::int64_t PointerType(std::int64_t id);
  //! The descriptor {16, 2, element of id} that references to an element carry.
  std::int64_t ReferenceType(std::int64_t id);
  //! {16, 2, id} for a basic type, id itself otherwise.
  std::int64_t AddressDescriptor(std::int64_t id);
  //! The same container nesting with its innermost ANY replaced by t.
  std::int64_t SubstituteAny(std::int64_t id, std::int64_t t);
  //! Appends the display name (type_display.cpp); see DisplayName.
  char* DisplayName(std::int64_t id, char* buffer, std::size_t size) const;

  //! Enters a declared type name (16 characters count, case ignored); a known name is updated.
  void DeclareTypeName(const char* name, std::int64_t id);
  //! Id of a declared type name, or -1.
  std::int64_t FindTypeName(const char* name) const;

 private:
  struct Slot {
    TypeTriple triple;
    std::int64_t id;
    std::int64_t hash;  // -1: empty
  };
  struct NamedType {
    char name[16];  // blank-padded
    std::int64_t id;
  };

  std::int64_t Hash(const TypeTriple& t) const;
  std::int64_t Probe(const TypeTriple& t, std::int64_t hash, std::int64_t* stop) const;
  void Rehash(std::int64_t slot_count);

  std::vector<TypeTriple> triples_;
  std::vector<Slot> slots_;
  std::vector<NamedType> named_types_;
  TypeTriple last_find_{-1, -1, -1};
  std::int64_t last_hash_ = -1;
  std::int64_t last_free_slot_ = -1;
};

//! The process-wide type table (built on first use).
TypeTable& GetTypeTable();
//! Rebuilds the process-wide table from the predefined triples (interpreter reset, tests).
void ResetTypeTable();

}  // namespace quob::language

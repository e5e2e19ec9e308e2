// The variable factory: values of every type id for a memory owner, built
// alone or in place inside an aggregate, initialised and registered.
#pragma once
#include <cstddef>
#include <cstdint>

namespace quob::language {

//! Owner codes: -1 permanent, -2 locked permanent, 0 the current temporary
//! level, any other value a temporary level.
inline constexpr int kOwnerPermanent = -1;
inline constexpr int kOwnerLocked = -2;

//! New value of the type for the owner: an object or a cell, initialised and registered.
void* CreateVariable(std::int64_t type, int owner);
//! Constructs a value of the type inside an aggregate's storage, then initialises it.
void ConstructValue(void* place, std::int64_t type, int owner);
//! Initial state of a value of the category and element (basic code or element type).
void InitValue(std::int64_t category, std::int64_t element, void* place);
//! Enters series in their tables, equations and models in theirs.
void RegisterValue(std::int64_t type, void* value);
//! True for types whose values carry an object name.
bool CarriesObjectName(std::int64_t type);
//! Copies a symbol name into a named object (others are skipped).
void SetObjectName(void* object, std::int64_t type, const char* name);
//! The object's name as a terminated string (empty for no object).
void UnpackName16(const void* object, char out[17]);
//! A label of at most 18 characters into a 19-byte buffer (empty for none).
void UnpackLabel18(const char* label, char out[19]);

//! Bytes of one value of the type (aggregates store elements with this stride).
std::size_t TypeValueSize(std::int64_t type);
//! Bytes of one argument slot: 16 for COMPLEX and LABEL, 8 otherwise.
std::size_t TypeArgumentSize(std::int64_t type);

}  // namespace quob::language

// Display names of types, as diagnostics print them.
#pragma once
#include <cstddef>
#include <cstdint>

namespace quob::language {

//! One row of the basic or container name table.
struct TypeNameRow {
  const char* key;      //!< 3-letter key
  const char* display;  //!< full display name
  std::int64_t code;    //!< basic code or container category
};

//! Basic types by code 0 to 14.
extern const TypeNameRow kBasicTypeNames[15];
//! Containers by category 1 to 12.
extern const TypeNameRow kContainerTypeNames[12];

//! Appends the display text of a type to the terminated text in buffer (cut
//! to size) and returns the buffer.
char* DisplayName(std::int64_t id, char* buffer, std::size_t size);

}  // namespace quob::language

// Reading a written type such as REC[SER[REA]] or FUNCTION[REAL](REAL,VECTOR*).
#pragma once
#include <cstddef>
#include <cstdint>

namespace quob::language {

class TypeTable;

//! The type text being read and the position reached.
struct TypeText {
  const char* text;     //!< terminated text
  std::size_t pos = 0;  //!< next character to read
};

//! Reads one written type and returns its (interned) id; parse errors
//! 103, 108, 109, 110 and 120 for malformed text.
std::int64_t ParseTypeText(TypeTable& table, TypeText& source);
//! Reads "(" types ")" (a "*" after a type passes it by reference); 0 for "()".
std::int64_t ParseArgumentList(TypeTable& table, TypeText& source);

}  // namespace quob::language

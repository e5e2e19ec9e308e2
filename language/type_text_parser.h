// Reading a written type specification such as REC[SER[REA]] or FUNCTION[REAL](REAL,VECTOR*).
#pragma once
#include <cstddef>
#include <cstdint>

namespace quob::language {

class TypeTable;

//! The text a specification is read from and the position reached.
struct TypeSpecText {
  const char* text;     //!< terminated text
  std::size_t pos = 0;  //!< next character to read
};

//! Reads one type specification and returns its (interned) id; parse errors
//! 103, 108, 109, 110 and 120 for malformed text.
std::int64_t ParseTypeSpec(TypeTable& table, TypeSpecText& source);
//! Reads "(" types ")" (a "*" after a type passes it by reference); 0 for "()".
std::int64_t ParseArgumentList(TypeTable& table, TypeSpecText& source);

}  // namespace quob::language

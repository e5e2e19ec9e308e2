// The generation of the global symbol table.
#pragma once
#include <cstdint>

namespace quob::language {

//! The number of times the global table was rebuilt: a window that holds a global by its
//! name compares it to know that the object the name stood for still exists.
std::uint64_t GlobalSymbolsGeneration();

}  // namespace quob::language

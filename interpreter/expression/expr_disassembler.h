// A readable listing of expression code, one record per line.
#pragma once
#include <cstdint>
#include <string>

namespace quob::interp {

//! Lists the executable part of a code record (words 6 up to the end opcode) as lines
//! "index: MNEMONIC operands"; built-in keys show their names and keys ("SIN(38)"), other keys "KEY n".
std::string Disassemble(const std::int64_t* code);
//! The records only, space-separated and without indexes (compact form for tests).
std::string DisassembleCompact(const std::int64_t* code);

}  // namespace quob::interp

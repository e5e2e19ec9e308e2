// EXECUTE: calls a compiled procedure with its parameters bound by value or by address.
#pragma once
#include <cstdint>

namespace quob::runtime {
class TextSource;
}

namespace quob::interp {

//! The EXECUTE instruction (also "@name"): reads the call from the statement source, or
//! while compiling writes it into the block, or runs it from compiled code.
void InstrEXE();
//! Runs the call written at the position of the top compiled source, moving past it.
void RunCompiledCall();

//! The TYPE instruction: gives parameters of the procedure being compiled their types;
//! "*" before a name passes it by address.
void InstrTYP();

}  // namespace quob::interp

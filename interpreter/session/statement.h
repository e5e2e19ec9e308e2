// The top-level statement step and the interpreter reset.
#pragma once

namespace quob::interp {

//! One top-level step: frees the temporaries of the last statement, reads the next
//! statement from the current source, parses its options and parameters and dispatches it.
void ExecuteStatement();

//! Returns the language to its start state: symbols, types, series, blocks, compiler.
//! keep_sources keeps the source stack (END), else it is popped to the top level.
void ResetInterpreter(bool keep_sources);

//! The symbol half of the reset: code buffer, global symbols with the built-in functions
//! and the reserved variables, "%PI" and "%NA".
void ResetSymbols();

//! When a procedure library is named, opens it on "SOURCE(n)" and pushes it as a source.
void OpenSourceUnit();

}  // namespace quob::interp

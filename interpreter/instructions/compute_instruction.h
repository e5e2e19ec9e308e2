// COMPUTE: the rest of the statement is one expression, evaluated at once or compiled
// into the block being compiled.
#pragma once

namespace quob::interp {

//! The COMPUTE handler: compiles the rest of the statement as an expression of any type;
//! evaluates it at top level, appends it as an expression record while a block is compiled.
void InstrCOM();

}  // namespace quob::interp

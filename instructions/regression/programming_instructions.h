// Linear and quadratic programming over matrices of the symbol table.
#pragma once

namespace quob::regression {

//! The LQPROG instruction.
void InstrLQP();

//! Registers the handler of LQPROG.
void InstallProgrammingHandlers();

}  // namespace quob::regression

// Linear and quadratic programming over matrices, and nonparametric regression.
#pragma once

namespace quob::regression {

//! The LQPROG instruction.
void InstrLQP();

//! The NPREG instruction.
void InstrNPR();

//! Registers the handlers of LQPROG and NPREG.
void InstallProgrammingHandlers();

}  // namespace quob::regression

// Linear and quadratic programming over matrices, nonparametric and penalized regression.
#pragma once

namespace quob::regression {

//! The LQPROG instruction.
void InstrLQP();

//! The NPREG instruction.
void InstrNPR();

//! The PLS instruction.
void InstrPLS();

//! Registers the handlers of LQPROG, NPREG and PLS.
void InstallProgrammingHandlers();

}  // namespace quob::regression

// Linear and quadratic programming over matrices, nonparametric, penalized and quantile regression.
#pragma once

namespace quob::regression {

//! The LQPROG instruction.
void InstrLQP();

//! The NPREG instruction.
void InstrNPR();

//! The PLS instruction.
void InstrPLS();

//! The RREG instruction.
void InstrRRE();

//! Registers the handlers of LQPROG, NPREG, PLS and RREG.
void InstallProgrammingHandlers();

}  // namespace quob::regression

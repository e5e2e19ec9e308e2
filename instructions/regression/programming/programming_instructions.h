// Linear and quadratic programming over matrices, nonparametric, penalized and quantile
// regression, and the network instructions.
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

//! The NNLEARN instruction (key NNL).
void InstrNNL();

//! The NNTEST instruction (key NNT).
void InstrNNT();

//! Registers the handlers of LQPROG, NPREG, PLS, RREG, NNLEARN and NNTEST.
void InstallProgrammingHandlers();

}  // namespace quob::regression

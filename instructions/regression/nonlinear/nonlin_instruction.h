// NONLIN, NLPAR and FIND: the parameter-set definition, the program-wide optimiser
// settings and general optimisation of an expression.
#pragma once

namespace quob::language {
class PARMSET;
}

namespace quob::estimation {

//! NONLIN: defines (or with ADD extends) the members of a parameter set.
void InstrNON();
//! NLPAR: stores each given option into the program-wide optimiser settings.
void InstrNLP();
//! FIND: minimises, maximises or finds a root of an expression over a parameter set.
void InstrFIN();
//! Sets every free parameter of the set (null: the default set) to 0, then runs the updates.
void ParmsetZero(language::PARMSET* set);
//! Registers NONLIN, NLPAR and FIND with the dispatcher.
void InstallOptimizationHandlers();

}  // namespace quob::estimation

// Start-up registration of the equation, formula and model bodies, and the
// model work the GROUP instruction's handler hands its items to.
#pragma once

namespace quob::interp {

//! Registers the %EQN bodies, the equation operators, keys 592 and 617, the
//! formula term collector and the EQUATION, MODEL and FRML value hooks.
void InstallEquationBodies();
//! Registers the %MODEL bodies, the model operators and keys 604 and 605.
void InstallModelBodies();
//! Both of the above.
void InstallEquationModelBodies();

}  // namespace quob::interp

// The EQUATION, ASSOCIATE, FRML and GROUP instruction handlers, and the reset of the
// equation state they work on.
#pragma once

namespace quob::interp {

//! The EQUATION instruction: defines an equation from lags, a regressor card or the last regression.
void InstrEQU();
//! The ASSOCIATE instruction: coefficients, residuals, variance and formula of an equation.
void InstrASS();
//! The FRML instruction: a formula from an expression, an equation or a regressor card.
void InstrFRM();
//! The GROUP instruction: a model from formulas, equations and models.
void InstrGRO();

//! Registers the four handlers with the dispatcher.
void InstallEquationHandlers();

//! Empties the equation and model tables and installs the EQUATION, MODEL and FRML value
//! hooks (part of every interpreter reset, after the language state).
void ResetEquationState();

}  // namespace quob::interp

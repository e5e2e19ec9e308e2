// The process-wide tables of numbered equations and of models, and the value
// hooks through which the variable factory makes EQUATION, MODEL and FRML values.
#pragma once
#include <cstdint>

#include "language/equation.h"

namespace quob::language {

class MODEL;

//! The marker GetEquationByNumber gives for "not given" (all bits set).
EQUATION* NoEquationGiven();

//! Empty tables (interpreter reset, tests); numbers restart from 1.
void ResetEquationTables();
//! Grows the equation table to n entries labelled "No Label(%d)".
void CreateNumberedEquations(std::int64_t n);
//! -32766 gives the marker, a negative number error 801, 0 null, else entry m (created on demand).
EQUATION* GetEquationByNumber(std::int64_t m);
//! Entries of the equation table.
std::int64_t EquationTableCount();
//! Enters an equation in the table unless it is in already.
void RegisterEquation(EQUATION* equation);
//! Enters a model in the model table unless it is in already.
void RegisterModel(MODEL* model);
//! Entries of the model table.
std::int64_t ModelTableCount();
//! Entry k (1-based) of the equation table and of the model table, null outside them; a
//! walk in order stops at the first null.
EQUATION* EquationInTable(std::int64_t k);
MODEL* ModelInTable(std::int64_t k);

//! Installs the value hooks of EQUATION, MODEL and FRML into the language hooks.
void InstallEquationValueHooks();

}  // namespace quob::language

// The parameter-set members a linear formula adds: one per coefficient holder (a VECTOR
// element or a named REAL variable), each with a label and the code that references it.
#pragma once
#include <cstdint>

#include "language/equation.h"

namespace quob::language {

class MATRIX;
class PARMSET;

//! Words of the code that references a member's holder: [length, end, 0, 0, 0, 0, ops..., 0].
inline constexpr int kMemberCodeHeader = 6;

//! The parameter set that formulas add to when none is named (made on first use).
PARMSET* DefaultParmset();
//! Forgets the default set (interpreter reset; its memory goes with the reset).
void ResetDefaultParmset();
//! Appends one member per element 1..n of the vector, labelled "element=term" (32 characters).
void AddVectorMembers(PARMSET* set, MATRIX* vector, const EquationTerm* terms, std::int64_t n);
//! Appends one member per REAL variable prefix1..prefixn, labelled by the variable's name.
void AddNamedMembers(PARMSET* set, const char* prefix, std::int64_t n);
//! "%s(%d)", "%s(%d,%d)" label of element i (0-based) of a VECTOR, RECTANGULAR or SYMMETRIC array.
void ArrayElementLabel(const MATRIX& array, std::int64_t i, char label[33]);
//! The name the formula's i-th (0-based) coefficient variable has under the prefix.
void CoefficientVariableName(const char* prefix, std::int64_t i, char name[17]);

}  // namespace quob::language

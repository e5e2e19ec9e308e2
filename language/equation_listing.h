// The "Equation Listing" report: an equation's terms with their coefficients.
#pragma once
#include <cstddef>

namespace quob::language {

class EQUATION;
class SPREADREPORT;
struct EquationTerm;

//! A new temporary compact report listing the equation's terms and coefficients.
SPREADREPORT* BuildEquationListing(const EQUATION& equation);
//! "%s{%ld}" of the term's series name and lag, the bare name at lag 0 (empty without a series).
void EquationTermLabel(const EquationTerm& term, char* label, std::size_t size);
//! Builds the listing, prints it to the unit "OUTPUT" (error 1804 without one) and deletes it.
void PrintEquationListing(const EQUATION& equation);

}  // namespace quob::language

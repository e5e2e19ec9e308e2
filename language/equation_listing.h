// The "Equation Listing" report: an equation's terms with their coefficients.
#pragma once

namespace quob::language {

class EQUATION;
class SPREADREPORT;

//! A new temporary compact report listing the equation's terms and coefficients.
SPREADREPORT* BuildEquationListing(const EQUATION& equation);
//! Builds the listing, prints it to the unit "OUTPUT" (error 1804 without one) and deletes it.
void PrintEquationListing(const EQUATION& equation);

}  // namespace quob::language

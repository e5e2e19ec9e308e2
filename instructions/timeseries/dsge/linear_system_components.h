// The five components of a linear DSGE system as a VECTOR of RECTANGULAR arrays.
#pragma once
#include <cstdint>

#include "numerics/linear_rational_solver.h"

namespace quob::language {
class MATRIX;
}

namespace quob::timeseries {

//! G0, G1, Pi (SIM) or Lead (other forms), Psi and C into the array (dimensioned 5).
void WriteComponents(const numerics::LinearSystem& system, language::MATRIX* components);

//! The system in SIM form from components in the given form: error 615 without the array,
//! 601 when it or an element has no data, 605 for fewer than five elements or sizes that
//! do not fit. The arrays are temporary.
void ReadComponents(language::MATRIX* components, std::int32_t form, numerics::LinearSystem* system);

}  // namespace quob::timeseries

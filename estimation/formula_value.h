// Values of compiled option formulas as REALs: at an entry, or in a temporary level of
// their own.
#pragma once
#include <cstdint>
#include <vector>

namespace quob::estimation {

//! The code's value with the current entry set to t: a REAL, or an INTEGER converted; any
//! other result is the missing value with *ok false (ok may be null).
double FormulaValueAt(std::int64_t* code, std::int64_t t, bool* ok = nullptr);

//! The code's value, evaluated in a temporary level that is freed afterwards; false for a
//! result that is neither REAL nor INTEGER (value left alone).
bool EvaluateReal(std::vector<std::int64_t>& code, double* value);

}  // namespace quob::estimation

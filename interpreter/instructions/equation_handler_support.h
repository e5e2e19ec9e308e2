// What the equation, formula and group handlers read from the option and parameter
// blocks, and the regressor card they expand into (series, lag) terms.
#pragma once
#include <cstdint>
#include <vector>

#include "language/equation.h"

namespace quob::language {
class MATRIX;
}

namespace quob::interp {

//! A lag list as given: an INTEGER n (lags 1..n) or an integer array.
struct LagSource {
  bool given = false;
  std::int64_t count = 0;                //!< n, for an INTEGER
  language::MATRIX* array = nullptr;     //!< the array, when one was given
};

// Parameters, numbered from 1.
//! True when parameter k was given.
bool ParameterPresent(int k);
//! The object of parameter k; null when absent.
void* ParameterObject(int k);
//! Parameter k as a lag list.
LagSource LagParameter(int k);

// Options, 0-based in the order of the instruction's option list.
//! True when option k was written in the statement.
bool OptionWritten(int k);
//! A switch: its value, default included.
bool OptionOn(int k);
//! An INTEGER option, default included (a REAL value truncated).
std::int64_t OptionCount(int k);
//! A REAL option, default included.
double OptionRealValue(int k);
//! An object or text option; null when not written.
void* OptionPointer(int k);
//! The array of option k; null when not written or not an array.
language::MATRIX* OptionArray(int k);
//! The object of option k when its value has that category (or, for basic types, that id).
void* OptionObjectOf(int k, std::int64_t category, std::int64_t basic_id = 0);
//! The text of option k; null when not written or not a STRING.
const char* OptionString(int k);
//! Option k as a lag list.
LagSource LagOption(int k);

//! The lags of a lag list (error 615 for a null array, 601 for one without data).
std::vector<std::int64_t> ExpandLags(const LagSource& source);

//! Reads a regressor card (count items; 0 the items of one line) and expands its series,
//! lag braces and TO ranges into terms (errors 128, 129, 508).
std::vector<language::EquationTerm> ReadRegressorCard(std::int64_t count);
//! Expands parsed regressor-list items (series numbers, lags, "{", "}" and TO markers).
std::vector<language::EquationTerm> ExpandRegressorItems(const std::int64_t* items, std::int64_t count);

//! The n values of a coefficient VECTOR (n x 1, 1 x n or n x 0); errors 601 and 605.
const double* CoefficientValues(language::MATRIX* vector, std::int64_t n);

//! Where ASSOCIATE reads coefficients from a file: the options as written.
struct CoefficientFileRequest {
  const char* format_text = nullptr;  //!< the FORMAT keyword, or null
  const char* unit_name = nullptr;    //!< the UNIT name, or null for "DATA"
  bool free_format = false;           //!< FREE
  bool binary = false;                //!< BINARY
};
//! Reads n values through the data readers; false when the unit does not open (the values
//! are then untouched). Errors 1843 (format) and 1839 (too few numbers).
using CoefficientFileReader = bool (*)(const CoefficientFileRequest& request, double* values, std::int64_t n);
//! Installs the reader (the data-file layer does at start-up); returns the previous one.
CoefficientFileReader SetCoefficientFileReader(CoefficientFileReader reader);
//! The installed reader, or null.
CoefficientFileReader InstalledCoefficientFileReader();

}  // namespace quob::interp

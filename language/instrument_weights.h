// Instrument weighting matrices of instrumental-variables and GMM fits, and the rows of
// the system code's equations: the value one equation row takes at an entry.
#pragma once
#include <cstdint>

namespace quob::language {

class MATRIX;

//! Fills packed (n(n+1)/2) with the instruments' cross products over the fitting sample.
using InstrumentCrossProducts = void (*)(double* packed, void* context);

//! The packed n x n instrument weights: an inverse matrix given is inverted, else a given
//! matrix is used as it stands (rank n), else the cross products are inverted. Each given
//! matrix must be n x n (error 605). A rank below n is warning 1410. Answers 2 when a
//! matrix was given, 1 when the weights were computed; *rank receives the rank.
int InstrumentWeights(std::int64_t n, const MATRIX* inverse, const MATRIX* given, InstrumentCrossProducts fill,
                      void* fill_context, double* weights, std::int64_t* rank);

//! One equation row of the system code and its row source.
struct SystemEquationRow {
  std::int32_t kind = 0;                      //!< 1 first difference, 3 data (or 1.0), other: fitted
  const double* data = nullptr;               //!< values by entry
  const double* coefficients = nullptr;       //!< count values
  double* work = nullptr;                     //!< count values, filled per call
  std::int64_t count = 0;                     //!< regressor columns
  const double* const* columns = nullptr;     //!< count columns by 0-based index (null: the constant 1)
  bool (*excluded)(const void* source, std::int64_t index) = nullptr;  //!< mask test, 0-based index
  std::int64_t (*map)(const void* source, std::int64_t index) = nullptr;  //!< index map
  const void* source = nullptr;               //!< handed to the callbacks
};

//! The value of row r at entry t (1-based).
double SystemRowValue(const SystemEquationRow* rows, std::int64_t r, std::int64_t t);

}  // namespace quob::language

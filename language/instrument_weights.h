// Rows of the system code's equations: the value one equation row takes at an entry.
#pragma once
#include <cstdint>

namespace quob::language {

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

// The element getter of the system code's per-equation row sources.
#include "language/instrument_weights.h"

namespace quob::language {

double SystemRowValue(const SystemEquationRow* rows, std::int64_t r, std::int64_t t) {
  const SystemEquationRow& row = rows[r];
  if (row.kind == 1) return row.data[t] - row.data[t - 1];
  if (row.kind == 3) return row.data != nullptr ? row.data[t] : 1.0;
  std::int64_t index = t - 1;
  if (row.excluded == nullptr || !row.excluded(row.source, index)) {
    if (row.map != nullptr) index = row.map(row.source, index);
    for (std::int64_t k = 0; k < row.count; ++k)
      row.work[k] = row.columns[k] != nullptr ? row.columns[k][index] : 1.0;
  }
  double sum = 0.0;
  for (std::int64_t k = 0; k < row.count; ++k) sum += row.work[k] * row.coefficients[k];
  return sum;
}

}  // namespace quob::language

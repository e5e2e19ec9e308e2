// Instrument weighting matrices and the element getter of the system code's
// per-equation row sources.
#include "language/instrument_weights.h"

#include <algorithm>

#include "language/matrix.h"
#include "numerics/cholesky.h"
#include "runtime/errors/error_report.h"

namespace quob::language {
namespace {

// Builds the packed weighting matrix of an instrumental-variables fit and evaluates single
// equation rows. The weights come from one of three sources, tried in order: a matrix to invert, a
// matrix taken as it stands, or cross products filled in by a callback and then inverted. Row
// values are computed on request from the row record, with its work array as scratch space.
constexpr int kWrongSize = 605;
constexpr int kShortRank = 1410;

// The packed lower triangle of an n x n matrix (a SYMMETRIC's own storage, or the lower
// triangle of a full one) into weights.
void PackedCopy(const MATRIX& m, std::int64_t n, double* weights) {
  if (m.Rows() != n || m.Cols() != n || m.RawData() == nullptr)
    runtime::ReportError(kWrongSize, static_cast<long>(n), static_cast<long>(n), static_cast<long>(m.Rows()),
                         static_cast<long>(m.Cols()));
  const auto* d = static_cast<const double*>(m.RawData());
  const std::int64_t packed = n * (n + 1) / 2;
  // The element count tells packed from full storage: for n = 3 it is 6 or 9. A full matrix is
  // read by columns, so the loop below takes elements 0, 1, 4, 2, 5, 8.
  if (m.ElementCount() == packed) {
    std::copy(d, d + packed, weights);
    return;
  }
  for (std::int64_t i = 0, k = 0; i < n; ++i)
    for (std::int64_t j = 0; j <= i; ++j) weights[k++] = d[i + j * n];
}

}  // namespace

int InstrumentWeights(std::int64_t n, const MATRIX* inverse, const MATRIX* given, InstrumentCrossProducts fill,
                      void* fill_context, double* weights, std::int64_t* rank) {
  int answer = 2;
  if (inverse != nullptr) {
    PackedCopy(*inverse, n, weights);
    *rank = numerics::CholeskyFactor(weights, n, numerics::kCholeskyInverse);
  } else if (given != nullptr) {
    PackedCopy(*given, n, weights);
    *rank = n;
  } else {
    // The callback writes straight into weights, which is then factored and inverted in place.
    fill(weights, fill_context);
    *rank = numerics::CholeskyFactor(weights, n, numerics::kCholeskyInverse);
    answer = 1;
  }
  if (*rank < n) runtime::ReportWarning(kShortRank);
  return answer;
}

double SystemRowValue(const SystemEquationRow* rows, std::int64_t r, std::int64_t t) {
  const SystemEquationRow& row = rows[r];
  if (row.kind == 1) return row.data[t] - row.data[t - 1];
  if (row.kind == 3) return row.data != nullptr ? row.data[t] : 1.0;
  std::int64_t index = t - 1;
  // The mask is asked with the unmapped index; only an entry that passes is translated by map
  // before the columns are read.
  if (row.excluded == nullptr || !row.excluded(row.source, index)) {
    if (row.map != nullptr) index = row.map(row.source, index);
    for (std::int64_t k = 0; k < row.count; ++k)
      row.work[k] = row.columns[k] != nullptr ? row.columns[k][index] : 1.0;
  }
  // With columns {x, null}, coefficients {2, 0.5} and x = 3 the sum is 2 * 3 + 0.5 * 1 = 6.5.
  double sum = 0.0;
  for (std::int64_t k = 0; k < row.count; ++k) sum += row.work[k] * row.coefficients[k];
  return sum;
}

}  // namespace quob::language

// FMATRIX: row r holds the filter with its lag-0 term one column further right than row r-1.
#include "instructions/transform/fmatrix_instruction.h"

#include "estimation/differencing_polynomial.h"
#include "estimation/filter_weights.h"
#include "instructions/transform/handler_arguments.h"
#include "language/equation.h"
#include "language/matrix.h"
#include "language/working_calendar.h"
#include "runtime/errors/error_report.h"

namespace quob::transform {
namespace {

// Options of FMATRIX, in the order of its option list.
enum FmatrixOption { kZer = 0, kEqu = 1, kDif = 2, kSdi = 3, kSpa = 4, kSca = 5 };

}  // namespace

void InstrFMA() {
  // The matrix is required before the filter is read from its options or cards.
  language::MATRIX* m = MatrixParameter(1);
  if (m == nullptr) runtime::ReportError(615, 0L, 0L);
  if (m->RawData() == nullptr) runtime::ReportError(601, m->Name());
  const std::int64_t diffs = OptionSet(kDif) ? OptionInteger(kDif) : 0;
  const std::int64_t sdiffs = OptionSet(kSdi) ? OptionInteger(kSdi) : 0;
  estimation::FilterWeights filter;
  if (diffs != 0 || sdiffs != 0) {
    std::int64_t span = OptionSet(kSpa) ? OptionInteger(kSpa) : 0;
    if (span < 1) span = language::WorkingCalendar().frequency;
    filter = estimation::DifferencingPolynomial(diffs, sdiffs, span);
  } else {
    filter = estimation::FilterFromEquation(static_cast<const language::EQUATION*>(OptionObject(kEqu)));
  }
  if (OptionGiven(kSca))
    for (double& c : filter.coefficients) c *= OptionReal(kSca);
  const std::int64_t rows = m->Rows(), cols = m->Cols();
  if (OptionSwitch(kZer))
    for (std::int64_t j = 1; j <= cols; ++j)
      for (std::int64_t i = 1; i <= rows; ++i) *static_cast<double*>(language::MATRIX::RectElementAddress(m, i, j)) = 0.0;
  const std::int64_t first = ParameterGiven(2) ? EntryParameter(2) : 1;
  const std::int64_t column = ParameterGiven(3) ? EntryParameter(3) : 1;
  std::int64_t last = ParameterGiven(4) ? EntryParameter(4) : 0;
  if (last <= 0 || last > rows) last = rows;
  for (std::int64_t r = first; r <= last; ++r) {
    if (r < 1) continue;
    const std::int64_t centre = column + (r - first);
    for (std::size_t k = 0; k < filter.lags.size(); ++k) {
      const std::int64_t c = centre + filter.lags[k];
      if (c >= 1 && c <= cols)
        *static_cast<double*>(language::MATRIX::RectElementAddress(m, r, c)) = filter.coefficients[k];
    }
  }
}

}  // namespace quob::transform

/*
 * Spreads a formula's values, which are packed from the sample's first entry, into a vector
 * addressed by entry number, with missing values before the start.
 */
#include "instructions/regression/entry_values.h"

#include "language/sample.h"
#include "runtime/missing_value.h"

namespace quob::regression {

std::vector<double> EntryValues(estimation::ESample& s, const language::EntryFormula* formula, int mode) {
  if (formula == nullptr) return {};
  const double* values = language::ESample::EvaluateSeries(s, formula, mode);
  if (values == nullptr) return {};
  std::vector<double> out(static_cast<std::size_t>(s.end + 1), runtime::MissingValue());
  // With start 3, values[0] goes to out[3].
  for (std::int64_t t = s.start; t <= s.end; ++t) out[static_cast<std::size_t>(t)] = values[t - s.start];
  return out;
}

}  // namespace quob::regression

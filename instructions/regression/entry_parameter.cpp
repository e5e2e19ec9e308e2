// Entry numbers from parameter records, as the regression instructions read their ranges.
#include "instructions/regression/entry_parameter.h"

#include <cmath>

#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "interpreter/machine/regression_record.h"
#include "language/predefined_types.h"

namespace quob::regression {

std::int64_t EntryParameter(int k) {
  const interp::ParameterBlock& block = interp::CurrentParameters();
  // The count is checked first, so no record past the last one given is asked for.
  if (k > block.Count()) return interp::kRangeNotGiven;
  const interp::ParameterRecord& r = block.Record(k);
  if (r.type == language::kTypeInteger) return r.Integer();
  // The cast drops the fraction toward zero: 3.9 gives 3 and -3.9 gives -3. NaN and infinities are
  // kept from it because their conversion is undefined.
  if (r.type == language::kTypeReal && std::isfinite(r.Real())) return static_cast<std::int64_t>(r.Real());
  return interp::kRangeNotGiven;
}

}  // namespace quob::regression

// SET and CSET: series computed entry by entry from a formula of the entry number T.
#pragma once
#include <cstdint>

#include "language/sample.h"

namespace quob::language {
class SERIES;
}

namespace quob::transform {

class CompiledFormula;

//! The options of SET and CSET.
struct SetOptions {
  bool scratch = false;                             //!< SCR: compute into a buffer, copy at the end
  const language::EntryFormula* first = nullptr;    //!< FIR: value of the first entry
  const language::EntryFormula* sample = nullptr;   //!< SMP: entries where it is non-zero
  const language::EntryFormula* start = nullptr;    //!< STA: evaluated once before the first entry
  bool panel = true;                                //!< PAN: lags stay inside a panel individual
};

//! SET target start end = formula (kNotGiven for omitted ends). A formula that fails at an
//! entry gives it the missing value. Errors 303, 403, 505, 513, 514.
void SetSeries(language::SERIES* target, std::int64_t start, std::int64_t end,
               const language::EntryFormula* formula, const SetOptions& options);

//! CSET target start end = formula over a complex series (formula and FIR complex).
void SetComplexSeries(language::SERIES* target, std::int64_t start, std::int64_t end, const CompiledFormula* formula,
                      const SetOptions& options, const CompiledFormula* first);

//! The handlers of SET and CSET.
void InstrSET();
void InstrCSE();

}  // namespace quob::transform

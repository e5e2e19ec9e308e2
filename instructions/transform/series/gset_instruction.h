// GSET: a series of any element type (arrays, strings, equations, ...) filled entry by entry
// by an assignment compiled against the element type.
#pragma once
#include <cstdint>

#include "language/sample.h"

namespace quob::language {
class SERIES;
}
namespace quob::runtime {
class TextSource;
}

namespace quob::transform {

//! The options of GSET.
struct GsetOptions {
  const language::EntryFormula* sample = nullptr;  //!< SMP: entries where it is non-zero
  const language::EntryFormula* start = nullptr;   //!< STA: evaluated once before the first entry
  bool panel = true;                               //!< PAN: lags stay inside a panel individual
};

//! GSET target start end = formula: the formula, read from the source to the end of the
//! statement, is compiled as an assignment to one element of the
//! target and run at every included entry with the element's address patched in. Errors 403,
//! 505, 511, 513, 514, 620 and those of the compiler.
void GsetSeries(language::SERIES* target, std::int64_t start, std::int64_t end, runtime::TextSource& source,
                const GsetOptions& options);

//! The handler of GSET (the formula is the rest of the statement).
void InstrGSE();

}  // namespace quob::transform

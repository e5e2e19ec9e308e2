// SAMPLE (every n-th included entry into consecutive entries) and ORDER (sorting a series
// over a range, carrying other series, or writing ranks or sorted entry numbers).
#pragma once
#include <cstdint>
#include <vector>

#include "language/sample.h"

namespace quob::language {
class SERIES;
}

namespace quob::transform {

//! SAMPLE: copies every interval-th included entry of source (from a copy taken first) to
//! target entries from target_start on (kNotGiven: the range start); null target: the
//! source. Publishes %NOBS.
void SampleSeries(language::SERIES* source, std::int64_t start, std::int64_t end, language::SERIES* target,
                  std::int64_t target_start, std::int64_t interval, const language::EntryFormula* sample);

//! What ORDER does besides sorting.
struct OrderOptions {
  bool descending = false;                       //!< DEC
  language::SERIES* ranks = nullptr;             //!< RAN
  language::SERIES* indexes = nullptr;           //!< IND (an INTEGER series)
  bool all = false;                              //!< ALL
  const language::EntryFormula* sample = nullptr;  //!< SMPL
};

//! ORDER: sorts the key over the range (equal keys keep entry order; missing keys and
//! excluded entries last) and rewrites the key and carried series, or writes ranks or
//! entry numbers. Publishes %NOBS.
void OrderSeries(language::SERIES* key, std::int64_t start, std::int64_t end,
                 const std::vector<language::SERIES*>& carried, const OrderOptions& options);

//! The handlers of SAMPLE and ORDER.
void InstrSAM();
void InstrORD();

}  // namespace quob::transform

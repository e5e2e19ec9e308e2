// SST: one summary (sum, mean, product, maximum, minimum or fractile) of each of several
// formulas over a common sample.
#pragma once
#include <cstdint>
#include <vector>

#include "language/sample.h"

namespace quob::language {
class SERIES;
}

namespace quob::transform {

//! The options of SST.
struct SstOptions {
  const language::EntryFormula* sample = nullptr;   //!< SMP
  const language::EntryFormula* weights = nullptr;  //!< WEI
  const language::EntryFormula* start = nullptr;    //!< STA
  language::SERIES* shuffle = nullptr;              //!< SHU
  bool product = false, maximum = false, minimum = false, mean = false;  //!< PRO, MAX, MIN, MEA
  bool fractile = false;                            //!< FRA given
  double probability = 0.5;                         //!< FRA's value
  bool panel = true;                                //!< PAN
};

//! The summary of one formula.
struct SstResult {
  double value = 0.0;
  std::int64_t count = 0;      //!< valid values
  std::int64_t extreme_entry = 0;  //!< entry of the maximum or minimum
};

//! Summarises each formula over start..end and publishes %NOBS, %MAXENT and %MINENT.
std::vector<SstResult> ComputeSst(std::int64_t start, std::int64_t end,
                                  const std::vector<const language::EntryFormula*>& formulas, const SstOptions& options);

//! The handler of SST.
void InstrSST();

}  // namespace quob::transform

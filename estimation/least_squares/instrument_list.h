// The instrument list: the process-wide (series, lag) pairs that INSTRUMENTS sets and the
// instrumental-variables estimators, CMOM and MCOV read.
#pragma once
#include <cstdint>
#include <vector>

#include "language/equation.h"

namespace quob::estimation {

//! The current instruments, in order, without duplicates.
const std::vector<language::EquationTerm>& InstrumentList();
//! Replaces the list (duplicate pairs after the first are skipped).
void SetInstrumentList(const std::vector<language::EquationTerm>& pairs);
//! Empties the list (interpreter reset, tests).
void ResetInstrumentList();

//! Appends a pair unless the list already holds it; true when appended.
bool AddUniqueSeriesLag(std::vector<language::EquationTerm>& list, language::EquationTerm pair);
//! True when both series and lag agree.
inline bool SamePair(const language::EquationTerm& a, const language::EquationTerm& b) {
  return a.series == b.series && a.lag == b.lag;
}

}  // namespace quob::estimation

// SMPL: the default sample of the instructions that take an entry range.
#pragma once
#include <cstdint>
#include <vector>

#include "language/sample.h"

namespace quob::language {
class SERIES;
}

namespace quob::transform {

//! A series with a lag, as a regressor list gives it.
struct LaggedSeries {
  const language::SERIES* series;
  std::int64_t lag;
};

//! SMPL start end (kNotGiven for an omitted end); a given formula builds the exclusion list
//! from the entries where it is zero or missing (error 513 without an end).
void SetSmpl(std::int64_t start, std::int64_t end, const language::EntryFormula* formula);

//! SMPL(REG): the range where every lagged series is defined, excluding entries where one
//! of them is missing (error 506 for a null series).
void SetSmplFromSeries(std::int64_t start, std::int64_t end, const std::vector<LaggedSeries>& list);

//! The handler of SMPL.
void InstrSMP();

}  // namespace quob::transform

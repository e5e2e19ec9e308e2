// UNITS, ZEROS and SEASONAL: series filled with constants or a seasonal dummy.
#pragma once
#include <cstdint>

namespace quob::language {
class SERIES;
}

namespace quob::transform {

//! Sets every included entry of the default range to value; warning 403 without a series.
void FillSeries(language::SERIES* series, std::int64_t start, std::int64_t end, double value, const char* instruction);

//! The settings of SEASONAL (kNotGiven where not given).
struct SeasonalPattern {
  std::int64_t span = kSeasonalNotGiven;    //!< SPA, else the span parameter
  std::int64_t period = kSeasonalNotGiven;  //!< PER (made relative to the calendar's start period)
  std::int64_t entry = kSeasonalNotGiven;   //!< the period-entry parameter
  bool centred = false;                     //!< CEN
  static constexpr std::int64_t kSeasonalNotGiven = -32766;
};

//! A seasonal dummy: 1 where the position is in phase, else 0 (minus 1/span when centred).
//! Errors 1501; warnings 1209 and 403.
void SeasonalDummy(language::SERIES* series, std::int64_t start, std::int64_t end, const SeasonalPattern& pattern);

//! The handlers of UNITS and ZEROS, and of SEASONAL.
void InstrUNI();
void InstrSEA();

}  // namespace quob::transform

// STATS: count, moments with their tests, and fractiles of one series over a sample.
#pragma once
#include <array>
#include <cstdint>

#include "instructions/transform/series/series_moments.h"

namespace quob::language {
class SERIES;
class SPREADREPORT;
}

namespace quob::transform {

//! The options of STATS that shape the computation.
struct StatsOptions {
  const language::EntryFormula* sample = nullptr;   //!< SMP
  const language::EntryFormula* weights = nullptr;  //!< WEI
  language::SERIES* shuffle = nullptr;              //!< SHU
  bool moments = true;                              //!< MOM
  bool fractiles = false;                           //!< FRACTILES
  bool centred = true;                              //!< CEN
};

//! What STATS found, with the range it used.
struct StatsResult {
  std::int64_t start = 0, end = 0;
  DescriptiveStatistics statistics{};
  std::array<double, kFractileTable.size()> fractiles{};
};

//! Computes STATS and publishes its reserved variables. Errors 505, 510, 511, 514, 1210.
StatsResult ComputeStats(language::SERIES* series, std::int64_t start, std::int64_t end, const StatsOptions& options);

//! The report of the result (title given, or "Statistics on Series %s").
language::SPREADREPORT* BuildStatsReport(const StatsResult& result, const StatsOptions& options, const char* title,
                                         const language::SERIES* series);

//! The handler of STATS.
void InstrSTA();

}  // namespace quob::transform

// MVSTATS: moving-window mean, variance and order statistics of a series.
#pragma once

#include <cstdint>
#include <vector>

namespace quob::transform {

//! Outputs of one moving-window pass; a null pointer skips that statistic. Each output
//! holds one value per entry of the range (count of them).
struct MovingOutputs {
  double* mean = nullptr;
  double* variance = nullptr;
  double* minimum = nullptr;
  double* maximum = nullptr;
  double* median = nullptr;
  double* iqr = nullptr;
  std::vector<double> probabilities;  //!< fractiles wanted
  std::vector<double*> fractiles;     //!< one output per probability
};

//! The statistics over windows of values v (back + count + forward values; the window of
//! position k is v[k .. k + back + forward]); missing values are skipped.
void MovingWindowStatistics(const double* v, std::int64_t count, std::int64_t back, std::int64_t forward,
                            const MovingOutputs& out);

//! Handler of MVSTATS (key MVS).
void InstrMVS();

}  // namespace quob::transform

// The seasonality tests printed by the X11 adjustment: stable (one-way by period),
// Kruskal-Wallis, moving (two-way by year and period) and residual seasonality.
#pragma once
#include <cstdint>

namespace quob::transform::x11 {

//! One analysis of variance: the effect row, the residual row and the F test.
struct VarianceTest {
  double effect_ss = 0.0, effect_df = 0.0, effect_ms = 0.0;
  double residual_ss = 0.0, residual_df = 0.0, residual_ms = 0.0;
  double total_ss = 0.0, total_df = 0.0;
  double f = 0.0, p = 0.0;
};

//! Stable seasonality over count values x (position 0 is period class 0); with
//! differenced, values x(t) - x(t - s/4) from position s/4 on.
VarianceTest StableSeasonality(const double* x, std::int64_t count, int s, bool differenced);

//! Kruskal-Wallis statistic by period class of count values; ranks receives the ranks.
struct RankTest {
  double statistic = 0.0, df = 0.0, p = 0.0;
};
RankTest KruskalWallis(const double* x, std::int64_t count, int s, double* ranks);

//! Moving seasonality over count values that begin with period class `offset` of a year:
//! |x - neutral| over the complete calendar years, years against periods.
//! deviations receives |x - neutral| at the positions used.
VarianceTest MovingSeasonality(const double* x, std::int64_t count, int s, int offset, double neutral,
                               double* deviations);

//! The printed forms, through the output unit.
void PrintStableTest(const VarianceTest& t);
void PrintKruskalWallis(const RankTest& t);
void PrintMovingTest(const VarianceTest& t);

}  // namespace quob::transform::x11

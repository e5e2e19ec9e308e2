// The working record of the panel instructions: group counts and means by individual and
// by period, sums of squares and per-group variances, and the effects filter that turns
// panel columns into standardized prediction errors under an error-components model.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "estimation/panel/panel_callbacks.h"
#include "language/sample.h"

namespace quob::estimation {

inline constexpr int kBackwardFilter = 2;  //!< direction code: last entry to first

//! Within, between and total sums of squares with their degrees of freedom.
struct SumsOfSquares {
  double within = 0, within_df = 0, between = 0, between_df = 0, total = 0, total_df = 0;
  double count_squares = 0, count_sum = 0;
};

//! GroupSumsOfSquares flags.
inline constexpr int kSumsBetween = 1, kSumsWithin = 2, kSumsCentred = 4, kSumsSquaredSums = 8;

struct PanelStats {
  int direction = 0;
  // Effects filter.
  std::vector<double> p, p_diffuse, estimates, work_v, work_w, row, errors, accumulator;
  double* output = nullptr;              //!< entry-indexed; null: accumulate instead
  const double* values = nullptr;        //!< entry-indexed single variable
  std::vector<const double*> columns;    //!< entry-indexed columns (null: the constant 1)
  double grand_mean = 0, sigma2 = 1, log_variance_sum = 0;
  // Group means, counts and balance sums: N individuals, T periods, then the whole sample.
  std::vector<double> means, counts, balance;
  bool by_blocks = false;
  std::int64_t block_size = 0, blocks = 0;
  std::int64_t n = 0, t = 0, individuals_with_data = 0, periods_with_data = 0;
  PanelCallbackRecord record;
  CallbackTriple individual{NoGroupOf, nullptr, nullptr}, period{NoGroupOf, nullptr, nullptr};
  bool balanced = true;
  int effects_type = 1;
  std::int64_t variables = 0, effect_count = 0, diffuse_steps = 0, matrix_size = 0;
  bool diffuse = false;
  double filter_indiv = 0;  //!< the individual variance of the last ResetFilter (missing: diffuse)

  std::int64_t IndividualOf(std::int64_t e) { return individual.group_of(e, record); }
  std::int64_t PeriodOf(std::int64_t e) { return period.group_of(e, record); }

  //! Sizes the filter for k variables (read from columns, or from values when k is 1 and
  //! columns is empty); type 1 individual, 2 period, 3 both effects.
  void InitFilter(std::int64_t k, int type, double* output_array, int direction_code);
  //! Effect estimates cleared and the prior set; a missing effect variance is diffuse.
  void ResetFilter(double s2, double s2_indiv, double s2_time);
  //! One pass of the filter over the sample. Error 4460 when a regular step has a
  //! prediction variance that is not positive.
  void RunFilter(const language::ESample& sample);
  //! The individuals' final estimates from the periods' ones (after a block-layout pass).
  void CompleteIndividualEstimates(const language::ESample& sample);
  //! Packed lower-triangle element (r >= c).
  static std::int64_t Packed(std::int64_t r, std::int64_t c) { return r * (r + 1) / 2 + c; }
};

//! Installs the value grouping of the sample's values (N distinct values, no periods).
bool PanelGroupsFromSeries(const language::ESample& sample, PanelStats& stats, std::vector<ValueGroup>& groups,
                           std::optional<GROUPSEARCH>& search, const double* values);
//! Counts and running means by individual and period, grand mean, balance.
void PanelMeans(const double* values, PanelStats& stats, const language::ESample& sample);
//! Sums of squares by individuals (dimension 1) or periods.
SumsOfSquares GroupSumsOfSquares(const double* values, int dimension, PanelStats& stats,
                                 const language::ESample& sample, int flags, double deduction);
//! Per-group variances (0 for groups without spread) with the test of equal variances.
std::vector<double> GroupVariances(const double* values, bool by_individual, PanelStats& stats,
                                   const language::ESample& sample, double* statistic, std::int64_t* df);

}  // namespace quob::estimation

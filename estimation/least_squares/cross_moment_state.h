// The cross-moment state left by CMOM and MCOV for the estimators, the accumulation of
// weighted cross products over a sample, the correlation scaling and the lag windows.
#pragma once
#include <cstdint>
#include <vector>

#include "language/equation.h"

namespace quob::estimation {

//! Flag bits of the state.
inline constexpr std::int32_t kMomentCentred = 1;
inline constexpr std::int32_t kMomentCovariogram = 2;  //!< MCOV's long-run covariance, not cross products
inline constexpr std::int32_t kMomentCorrelation = 4;
inline constexpr std::int32_t kMomentSampleNotSaved = 8;

//! The sample kept with the last computation, indexed by entry from start.
struct CrossMomentSample {
  std::int64_t start = 0, end = -1;
  std::vector<std::int64_t> exclusion_list;  //!< empty without a mask
  std::vector<double> spread, weights;       //!< empty when not given
  std::vector<std::int64_t> index_map;       //!< empty when not given
};

//! The process-wide cross-product state.
struct CrossMomentState {
  std::int64_t n = 0;       //!< number of variables
  std::int64_t c = 0;       //!< matrix dimension
  std::int64_t nobs = 0;    //!< usable observations of the last computation
  std::vector<double> matrix;  //!< packed symmetric c x c (lower triangle by rows)
  std::vector<long double> matrix_ext;  //!< plain sums before rounding (empty unless CMOM made them)
  std::vector<double> means;   //!< c means
  std::vector<double> scale;   //!< c scale factors (with the correlation form)
  std::vector<language::EquationTerm> variables;  //!< n (series, lag) pairs
  CrossMomentSample sample;
  std::int32_t flags = 0;
};

//! The state (one per process).
CrossMomentState& GetCrossMomentState();
//! Empties the state (interpreter reset, tests).
void ResetCrossMomentState();

//! The rows one computation reads: entry t, column k is columns[k][t - lag] (a null column
//! reads 1); spread and weights are indexed by t - start (empty when not given).
struct MomentRows {
  std::vector<const language::SERIES*> series;  //!< null for the constant series
  std::vector<std::int64_t> lags;
  std::int64_t start = 0, end = -1;
  const std::int16_t* mask = nullptr;  //!< mask[t - mask_origin]; null includes every entry
  std::int64_t mask_origin = 0;
  std::vector<double> spread, weights;
  std::vector<std::int64_t> index_map;  //!< entry read for t (indexed by t - start); empty: t itself
};

//! Row at entry t into row (n values); false when the entry is excluded, has a missing value,
//! a non-positive spread or a negative or missing weight. *weight receives its weight.
bool FetchMomentRow(const MomentRows& rows, std::int64_t t, double* row, double* weight);

//! Weighted sums of x x' over the usable rows (rows divided by the square root of their
//! spread) into packed (n(n+1)/2) and the weighted means into means; with kMomentCentred
//! the products are centred on the means. The sums are carried in extended precision, which
//! extended (when given) receives. Answers the number of usable rows.
std::int64_t AccumulateMoments(const MomentRows& rows, std::int32_t flags, std::vector<double>& packed,
                               std::vector<double>& means, std::vector<long double>* extended = nullptr);

//! Turns a packed cross-product matrix into correlations in place: valid rows (positive
//! diagonal) get scale sqrt(d_ii); elements of an invalid row or column become 0.
void ScaleToCorrelation(std::vector<double>& packed, std::int64_t n, std::vector<double>& scale);

//! Position of (series, lag) in the moment list, or -1. When found and append is set, the
//! position is appended to indices; out receives the moment elements (indices[j], p) for
//! every index in the list.
std::int64_t FindPairInMoments(const std::vector<double>& packed, const std::vector<language::EquationTerm>& pairs,
                               double* out, std::vector<std::int64_t>& indices, bool append,
                               const language::SERIES* series, std::int64_t lag);

}  // namespace quob::estimation

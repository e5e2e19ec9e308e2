// The regression results record of one estimation, its publication into reserved
// variables, the process-wide last regression and saved copies of it.
#pragma once
#include <cstdint>
#include <vector>

#include "estimation/covariance/covariance_engines.h"
#include "interpreter/machine/regression_record.h"

namespace quob::estimation {

//! PublishRegression flag bits.
enum PublishFlags : int {
  kPublishCoefficients = 0x01, kPublishSums = 0x02, kPublishCounts = 0x04, kPublishSample = 0x08,
  kPublishStdErrors = 0x20, kPublishSaveLast = 0x40, kPublishNoDegrees = 0x80,
};

//! Results of one estimation (the shared record plus the estimation fields).
struct RegressionResults : interp::RegressionResults {
  double* residuals = nullptr;        //!< entry-indexed
  double* xy = nullptr;
  double* row = nullptr;
  const double* dependent_values = nullptr;
  ESample sample;
  double seesq = 0, rss = 0, ml_variance = 0, sum_y = 0, sum_yy = 0, sum_residuals = 0, log_jacobian = 0,
         sum_weights = 0, spare = 0, j_stat = 0, j_df = 0, j_signif = 0, function_value = 0, log_likelihood = 0;
  std::int32_t j_mode = 0;
  language::SERIES* dependent = nullptr;
  std::int32_t covariance_mode = 1;  //!< 1 scaled by the residual variance, 2 robust
  std::int32_t variance_mode = 0;    //!< 0 estimated, 1 given, 2 fixed at 1
  bool least_squares = false, observations_suppressed = false, allocated = false, robust_note = false;
  CovarianceOptions options;
  std::vector<double> spread_copy, weight_copy;
  std::vector<std::int64_t> map_copy;
  std::vector<std::int16_t> mask_copy;

  Pair* Pairs() const { return static_cast<Pair*>(regressors); }
  std::int64_t& FreeParameters() { return further_counts[0]; }
  std::int64_t& Rank() { return further_counts[1]; }
  std::int64_t& Observations() { return further_counts[2]; }
  std::int64_t& Skipped() { return further_counts[3]; }
  std::int64_t& DegreesOfFreedom() { return further_counts[4]; }
  std::int64_t DegreesOfFreedom() const { return further_counts[4]; }
  std::int64_t& AdjustmentA() { return further_counts[5]; }
  std::int64_t& AdjustmentB() { return further_counts[6]; }

  //! The initial state: no counts, an open range, no arrays of its own.
  static void Init(RegressionResults& r);
  //! Temporary arrays for regressor_count + extra coefficients.
  static void Allocate(RegressionResults& r, std::int64_t extra);
  //! Makes the sample use the record's own copies of its mask, SPREAD, WEIGHT and map
  //! (each of entries 0..last).
  static void TakeSampleArrays(RegressionResults& r, std::int64_t last);
  //! Usable observations, sum of weights, skipped entries and degrees of freedom.
  static void CountObservations(RegressionResults& r);
  //! Standard errors and t-statistics; publishes "%STDERRS" and "%TSTATS".
  static void SetStdErrors(RegressionResults& r);
  //! Copies the record into the process-wide last regression.
  static void SaveAsLast(const RegressionResults& r);
  //! Loads the last regression into the record (arrays at the current temporary level).
  static void Reset(RegressionResults& r);
  //! The equation (nothing when null) takes the pairs, coefficients, dependent variable,
  //! residuals over the sample and the residual variance; its formula is rebuilt.
  static void StoreInEquation(const RegressionResults& r, language::EQUATION* equation, const double* residuals);
  //! Re-expresses coefficients and covariance of encoded regressors in their components
  //! (the last `trailing` coefficients kept as they are); labels are left to the caller.
  static void ExpandEncoded(RegressionResults& r, std::int64_t trailing);
};

//! One component of an encoded series: weight times the series at a lag.
struct EncodingComponent {
  Pair pair;
  double weight;
};
//! The components of a series made by the encoding instruction; empty for any other.
using EncodingLookup = std::vector<EncodingComponent> (*)(const language::SERIES* series);
//! Installs the lookup (null: no series is encoded).
void SetEncodingLookup(EncodingLookup lookup);

//! Publishes the record's results by the flag bits.
void PublishRegression(RegressionResults& r, bool show_covariance, int flags);
//! PublishRegression for a report whose table also shows the record's first extra coefficients
//! (count in all): "%BETA", "%STDERRS", "%TSTATS" and "%XX" cover the table's coefficients.
void PublishRegressionTable(RegressionResults& r, bool show_covariance, int flags, std::int64_t count);
//! "%SIGMA" = copy of the n x n packed matrix, which is factored; "%LOGDET" its log determinant.
void SetSigmaLogdet(double* packed, std::int64_t n);

//! Words of a saved-regression vector.
inline constexpr std::int64_t kSavedRegressionWords = 87;
//! Saves a copy of the last regression; the vector holds a handle to it.
void SaveRegressionCopy(std::int64_t* words);
//! Makes the saved copy the last regression again (error 605 for a wrong size, 516 for a
//! vector that no save of this run made).
void LoadRegressionCopy(const std::int64_t* words, std::int64_t rows, std::int64_t cols);
//! Whether a last regression exists; its record (read-only).
bool LastRegressionExists();
const RegressionResults& LastRegressionRecord();
//! The last regression's record for changing its coefficients and covariance in place
//! ("%BETA" shares its coefficient storage).
RegressionResults& MutableLastRegressionRecord();
//! An estimator whose coefficients are not the terms of a linear equation (ARIMA) leaves its
//! model written as one: the equation made from the last regression takes these terms.
struct LastRegressionEquation {
  std::vector<language::EquationTerm> terms;
  std::vector<double> coefficients;
};
//! Stores the equation form of the last regression (cleared when the next one is saved).
void SetLastRegressionEquation(const LastRegressionEquation& equation);
//! The equation form of the last regression; no terms when it has none.
const LastRegressionEquation& LastRegressionEquationForm();
//! Forgets the last regression and every saved copy (interpreter reset, tests).
void ResetLastRegression();

}  // namespace quob::estimation

// The results record of one estimation, embedded in an estimation instruction's output table.
#pragma once
#include <cstdint>

namespace quob::interp {

//! Entry number of a range end that is not given.
inline constexpr std::int64_t kRangeNotGiven = -32766;

//! Results of one estimation; its arrays live in the instruction's temporary level.
struct RegressionResults {
  std::int32_t state;                 //!< results state word
  char* labels;                       //!< 33 bytes per coefficient
  double* covariance;                 //!< packed symmetric, n(n+1)/2
  double* coefficients;               //!< n
  double* second_coefficients;        //!< n
  void* regressors;                   //!< n entries of 16 bytes (series, lag)
  double* t_statistics;               //!< n
  double* standard_errors;            //!< n
  void* results[5];                   //!< further results of some instructions
  std::int64_t range_start;           //!< estimation range
  std::int64_t range_end;
  void* references[4];
  std::int16_t switches[3];           //!< 1 after Init
  double* work[2];                    //!< n each
  double covariance_scale;            //!< applied when scale_switch is 1
  std::int64_t total_coefficients;    //!< n = regressors + added
  std::int64_t regressor_count;
  std::int64_t added_coefficients;
  std::int64_t further_counts[7];
  std::int16_t scale_switch;          //!< standard errors use covariance * scale
  std::int16_t covariance_switch;     //!< a covariance matrix is available
  std::int16_t flags[4];
  std::int32_t counters[4];

  //! Puts the record into its initial state; allocates nothing and leaves the array
  //! fields, the scale and the scale switch as they are (sizing sets them).
  static RegressionResults& Init(RegressionResults& record);
};

}  // namespace quob::interp

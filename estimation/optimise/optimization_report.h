// The report and published results of the general optimisation instructions (FIND and
// MAXIMIZE), and the messages they share.
#pragma once
#include <cstdint>
#include <vector>

#include "estimation/optimise/optimizer.h"
#include "estimation/optimise/parmset_binding.h"
#include "estimation/least_squares/regression_results.h"

namespace quob::estimation {

inline constexpr int kErrMethodCannotMove = 4220;  //!< a rejecting method with an equality constraint
inline constexpr int kWarnPassSkipped = 4221;      //!< the preliminary pass of such a method is skipped
inline constexpr int kErrNoGridPoint = 4222;       //!< no grid point could be evaluated
inline constexpr int kErrBlockLeft = 4223;         //!< FIND's block ended before its expression
inline constexpr int kErrStartBreaksInequality = 4224;  //!< a rejecting method started outside an inequality
inline constexpr int kWarnPassSkippedAtStart = 4225;    //!< ... its preliminary pass is skipped
inline constexpr int kWarnFewUpdates = 4480;       //!< BFGS covariance after fewer updates than parameters
inline constexpr int kWarnUnmovedParameter = 4481;  //!< a free parameter that does not change the function

//! What the report shows beyond the optimiser's record.
struct OptimizationSummary {
  const char* description = nullptr;  //!< "General Optimization", "MAXIMIZE"
  const char* instruction = "";       //!< the instruction's name in warnings
  const char* title = nullptr;        //!< TITLE, or null
  double function_value = 0;          //!< the user's value at the estimates
  bool root_not_found = false;
  bool show_errors = false;           //!< standard-error columns
  bool print = true;
  bool vcv = false;
  bool log_likelihood = false;        //!< also %LOGL
  std::vector<double> covariance;     //!< packed n, empty for none
  const ESample* sample = nullptr;    //!< observation lines when given
  const CovarianceOptions* robust = nullptr;  //!< the robust note when given
  int publish_flags = 0x61;
};

//! "%CONVCRIT" and "%CVCRIT" (the final criterion), "%ITERS" and "%CONVERGED" of an optimisation.
void PublishConvergence(const Optimizer& record);

//! Prints the report (when asked) and publishes the results, the convergence values,
//! "%LAGRANGE" (with constraints) and "%FUNCVAL".
void ReportOptimization(const OptimizationSummary& summary, const Optimizer& record, const ParmsetBinding& binding);

//! Warns that free parameter i does not change the instruction's function and makes its
//! row and column of the packed covariance (when there is one) missing, so that its
//! standard error, t statistic and significance are missing.
void MarkUnmovedParameter(std::vector<double>& covariance, std::int64_t n, std::int64_t i, const char* instruction,
                          const char* label);

//! The covariance after a derivative-based pass: H, or H projected onto the active constraints.
std::vector<double> OptimizerCovariance(Optimizer& record, const ParmsetBinding& binding);

}  // namespace quob::estimation

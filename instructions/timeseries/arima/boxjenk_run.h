// What the parts of BOXJENK share: the model, the optimiser record, the sample and the
// labels, with the optimiser callbacks and the outlier search over them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "estimation/optimise/optimizer.h"
#include "instructions/timeseries/arima/arima_companion_lanes.h"
#include "instructions/timeseries/arima/arima_model.h"
#include "language/series.h"

namespace quob::timeseries {

struct BoxJenkRun {
  ArimaModel model;
  estimation::Optimizer record;
  estimation::ESample sample;
  std::vector<std::string> labels;          //!< of the optimised vector, then regression items
  std::vector<std::string> item_labels;     //!< GLS mode: one per regression item
  std::vector<const language::SERIES*> item_series;  //!< GLS items from the card (null: outlier)
  std::vector<std::int64_t> item_lags;
  std::int64_t outlier_first = 0;           //!< first entry of the outlier range
  double critical = 0.0;
  int tested = 0;                           //!< bits 1 AO, 2 LS, 4 TC
  bool print = false, trace = false;
  double periods_per_year = 12.0;
  // Best candidate of a forward scan.
  double best = 0.0;
  std::int64_t best_entry = 0;
  int best_kind = 0;
  std::string best_name;
  // The derivative series of the last point, made in one pass of the filter's lanes.
  std::vector<ArimaLane> lanes;
  std::vector<double> lane_point;
  const double* lane_residuals = nullptr;
  bool lanes_ready = false;
};

//! The residual function of the chosen variant (LS, ML or GLS) into the entry-indexed array.
bool BoxJenkResiduals(const double* x, double* residuals, const estimation::ESample& sample, void* context);
//! The derivative of the residuals with respect to coefficient i (step 1e-6).
bool BoxJenkDerivative(const double* x, double* derivative, std::int64_t i, const double* residuals,
                       const estimation::ESample& sample, void* context);
//! The criterion at x: the sum of squared residuals, missing when they fail.
double BoxJenkCriterion(const double* x, void* context);
//! Points the optimiser's Gauss-Newton part at the callbacks and the arrays of the run.
void BindBoxJenkCallbacks(BoxJenkRun& run);
//! Runs a method (code) for limit iterations from the record's x.
void RunBoxJenkMethod(BoxJenkRun& run, std::int32_t method, std::int64_t limit, double t0);

//! GLS mode at the estimates (final mode): the derivative series of every reported
//! coefficient (regression items first) into columns and their inverse cross product into
//! covariance (packed, zeroed by the caller).
void GLSDerivatives(BoxJenkRun& run, std::vector<ArimaArray>& columns, double* covariance);
//! Pattern of an outlier kind at entry t0 over the outlier range into out.
void OutlierPattern(const BoxJenkRun& run, ArimaArray& out, int kind, std::int64_t t0);
//! A forward addition scan: true when the largest statistic passes the critical value.
bool ForwardAdditionScan(BoxJenkRun& run, int pass);
//! A backward deletion pass: true when an outlier was deleted.
bool BackwardDeletionPass(BoxJenkRun& run, int pass);
//! Adds the best candidate of the last scan as a regression item.
void AddBestOutlier(BoxJenkRun& run);
//! ADJ: the sum over the regression items of their raw values (outlier patterns as
//! estimated) times their coefficients, from the outlier range's first entry on.
void RegressionEffects(const BoxJenkRun& run, const double* coefficients, ArimaArray& out);
//! Delta(L) applied to a pattern over the estimation range (missing where a lag is).
void DifferencePattern(const ArimaModel& m, const ArimaArray& pattern, ArimaArray& out);

inline constexpr std::int64_t kOutlierRoom = 50;

}  // namespace quob::timeseries

// LINREG: ordinary and weighted least squares with robust, HAC and clustered covariance
// matrices, the fit statistics, the report and the reserved variables.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "estimation/estimation_sample.h"
#include "estimation/row_source.h"
#include "estimation/regression_results.h"

namespace quob::regression {

//! LWINDOW choices (0 when not given; -1 a user window).
enum LagWindowKind : int {
  kWindowUser = -1, kWindowNone = 0, kWindowNewey = 1, kWindowBartlett, kWindowDamped, kWindowParzen,
  kWindowQuadratic, kWindowFlat, kWindowPanel, kWindowWhite, kWindowHC1, kWindowHC2,
};

//! How the covariance matrix of the coefficients is formed.
struct CovarianceRequest {
  bool robust = false;
  double lags = 0.0;               //!< LAGS (absolute value used)
  bool lags_given = false;
  int window = kWindowNone;        //!< LWINDOW choice
  double damp = 0.0;               //!< damping exponent (absolute value used)
  std::vector<double> user_window; //!< LWF: weights of lags -m..m
  bool user_window_given = false;
  const language::EntryFormula* cluster = nullptr;
  bool hc1 = false;                //!< multiply a robust covariance by n/df
};

//! The lag window actually used: kind, lags and weights w(-m..m) centred on element m.
struct LagWindow {
  int kind = kWindowNone;
  std::int64_t lags = 0;
  std::vector<double> weights;  //!< 2 lags + 1 values; empty without lags
  bool symmetric = true;        //!< w(k) = w(-k) for every k
};

//! The window of the request over a range of the given length (panel_periods 0 off a panel).
LagWindow ResolveLagWindow(const CovarianceRequest& request, std::int64_t range_length, std::int64_t panel_periods);

//! What one LINREG estimates.
struct LinregRequest {
  language::SERIES* dependent = nullptr;
  std::vector<estimation::Pair> regressors;
  std::int64_t start = -32766, end = -32766;
  const language::EntryFormula* smpl = nullptr;
  const language::EntryFormula* spread = nullptr;
  const language::EntryFormula* weight = nullptr;
  language::SERIES* shuffle = nullptr;  //!< SERIES[INTEGER] entry map
  CovarianceRequest covariance;
  int test_form = 1;                    //!< 1 F (t tests), 2 CHI (normal tests)
  std::int64_t dfc = 0;                 //!< degrees-of-freedom correction
  bool print = true;
  bool vcv = false;
  const char* title = nullptr;
  bool reuse_last = false;              //!< LAS: regressors and sample of the last regression
};

//! The fit statistics of the report.
struct FitStatistics {
  double mean_y = 0, sd_y = 0, variance_y = 0, see = 0;
  double rsquared = 0, rbarsq = 0, uncentered = 0, trsq = 0;
  double fstat = 0, fsignif = 0;
  bool has_f = false, has_rsquared = false;
  double durbin = 0;
  double residual_sum = 0;
};

//! Everything LINREG computed. The record's arrays live in the temporary level that was
//! current during the estimation; the result owns the residuals and the dependent values.
struct LinregResult {
  estimation::RegressionResults record;
  std::vector<double> residuals;  //!< indexed by entry, 0..end
  std::vector<double> dependent;  //!< indexed by entry, 0..end
  FitStatistics fit;
  LagWindow window;
  bool robust = false;
  std::string method;
  std::string note;  //!< the standard-error note ("" for none)
};

//! Estimates, publishes the reserved variables, saves the last regression and prints the
//! report when asked. Sample, card and argument errors are numbered errors.
LinregResult EstimateLinreg(const LinregRequest& request);

//! The report text of a result (the lines that PRINT writes).
std::string LinregReportText(LinregResult& result, const char* title);

//! Writes report text to the output unit.
void PrintReportText(const std::string& text);

//! The LINREG instruction: reads options, parameters and the regressor card.
void InstrLIN();
//! Registers the LINREG handler with the dispatcher.
void InstallLinregHandler();

}  // namespace quob::regression

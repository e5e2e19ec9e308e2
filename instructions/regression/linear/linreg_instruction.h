// LINREG: ordinary and weighted least squares, instrumental variables and linear GMM with
// robust, HAC and clustered covariance matrices, regressions from stored cross moments or
// given coefficients, the fit statistics, the report and the reserved variables.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "estimation/least_squares/estimation_sample.h"
#include "estimation/optimise/optimizer.h"
#include "estimation/least_squares/row_source.h"
#include "estimation/least_squares/regression_results.h"

namespace quob::language {
class FRML;
}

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

//! The window of the request over the sample's range (errors and the cut of too many
//! lags as the shared lag-window set-up gives them).
LagWindow ResolveLagWindow(const CovarianceRequest& request, const estimation::ESample& sample);

//! ZUMEAN's values, one per instrument (errors 601 and 605); null without the option.
const double* ZumeanOffsets(const language::MATRIX* zumean, std::int64_t instruments);

//! The covariance options record: with entry-indexed cluster values the groups of equal
//! values (clustered); otherwise the request's lag window, kept in `window` (the record
//! points into it).
void SetUpCovarianceOptions(estimation::CovarianceOptions& options, LagWindow& window,
                            const CovarianceRequest& request, const double* clusters,
                            const estimation::ESample& sample);

//! GMM weight updates (UPDATE choices; 0 when not given).
enum UpdateMode : int { kUpdateDefault = 0, kUpdateNone = 1, kUpdateOnce = 2, kUpdateConverge = 3 };

//! The instrumental-variables and GMM settings of a LINREG.
struct InstrumentRequest {
  bool active = false;                          //!< INSTRUMENTS
  const language::MATRIX* wmatrix = nullptr;    //!< W as given
  const language::MATRIX* iwmatrix = nullptr;   //!< W = its inverse
  int update = kUpdateDefault;
  int jrobust = 0;                              //!< 0 not given, 1 STANDARD, 2 DISTRIBUTION
  std::int64_t iterations = 0;                  //!< ITERS
  bool trace = false;
  bool optimal_weights = false;                 //!< OPTIMALWEIGHTS: default update CON
  bool cvcrit_given = false;
  double cvcrit = 0.0;
  const language::MATRIX* zumean = nullptr;     //!< offset of the instrument moments
  bool centre = false;                          //!< CENTER: allocates the mean-score vector
};

//! CREATE: a regression from given coefficients and covariance.
struct CreateRequest {
  bool active = false;
  const language::MATRIX* coefficients = nullptr;  //!< COEFFS (VECTOR)
  const language::MATRIX* covariance = nullptr;    //!< COVMAT (SYMMETRIC)
  language::SERIES* residuals = nullptr;           //!< RESIDUALS series
  std::int64_t regressors_used = 0;                //!< REGCORR
};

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
  InstrumentRequest iv;
  CreateRequest create;
  bool cmoment = false;                 //!< X'X and X'y from the stored cross-moment matrix
  bool unravel = false;                 //!< re-express encoded regressors
  language::EQUATION* equation = nullptr;  //!< EQUATION: regressors and dependent variable
  language::EQUATION* define = nullptr;    //!< DEFINE: receives the results
  language::FRML* frml = nullptr;          //!< FRML: rebuilt from the results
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
  int update = 0;    //!< instrument mode: the update used (0 least squares)
  bool repeated = false;  //!< the GMM passes were repeated (UPDATE=CONVERGE with ITERS above 1)
  double uzwzu = 0.0;     //!< u'ZWZ'u
  estimation::Optimizer optimizer;
};

//! The sample stored with the cross-moment state (error 1402 unless it holds plain cross
//! products with their sample; with centred_allowed centred or correlation moments pass
//! too); the arrays are entry-indexed and owned by the caller.
void MomentSample(estimation::ESample& s, std::vector<double>& spread, std::vector<double>& weight,
                  std::vector<std::int64_t>& map, bool centred_allowed = false);
//! b = (X'X)^-1 X'y from the stored cross-moment matrix (error 1405 for a pair not in it), in
//! extended precision from the sums CMOM kept; b and the inverse also in extended precision,
//! the inverse rounded into the record's covariance. Answers the rank.
std::int64_t MomentLeastSquares(estimation::RegressionResults& r, const language::SERIES* dependent,
                                std::vector<long double>& b, std::vector<long double>& inverse);
//! CREATE: coefficients, covariance and residuals given (or the last regression's). Answers the rank.
std::int64_t CreateRegression(LinregResult& out, const LinregRequest& q, const estimation::RowSource& regressors);

//! The GMM passes of instrument mode and their covariance and J statistic; the context
//! holds the instruments, the weights and the bread afterwards.
void EstimateInstrumental(LinregResult& out, const LinregRequest& q, const estimation::RowSource& regressors,
                          estimation::CovarianceContext& context);
//! Instrument mode's covariance (robust sandwich, or the bread as it stands) and J statistic.
void InstrumentalCovariance(LinregResult& out, const LinregRequest& q, const estimation::RowSource& regressors,
                            estimation::CovarianceContext& context, bool robust);
//! "%ITERS", "%CONVERGED", "%CONVCRIT" and "%CVCRIT" of every LINREG: the optimiser's after
//! repeated GMM passes, else the passes made (0 outside instrument mode), 1 and 0.
void PublishIterations(const LinregResult& out);
//! Instrument-mode results: "%UZWZU" and "%WMATRIX".
void PublishInstrumental(const LinregResult& out, const estimation::CovarianceContext& context);

//! Estimates, publishes the reserved variables, saves the last regression and prints the
//! report when asked. Sample, card and argument errors are numbered errors.
LinregResult EstimateLinreg(const LinregRequest& request);

//! The LINREG instruction: reads options, parameters and the regressor card.
void InstrLIN();
//! Registers the LINREG handler with the dispatcher.
void InstallLinregHandler();

}  // namespace quob::regression

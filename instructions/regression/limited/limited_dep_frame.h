// The shared procedure of the maximum-likelihood instructions for limited and discrete
// dependent variables: regressors, sample, formula options, start values, Newton
// iterations on a likelihood the instruction supplies, the ordinary or robust covariance,
// the report's frame and the reserved variables.
#pragma once
#include <cstdint>
#include <vector>

#include "estimation/optimise/optimizer.h"
#include "estimation/least_squares/regression_results.h"
#include "estimation/least_squares/row_source.h"
#include "instructions/regression/linear/linreg_instruction.h"

namespace quob::language {
class EntryFormula;
class SERIES;
class EQUATION;
}  // namespace quob::language

namespace quob::regression {

struct LimitedDepModel;
//! Minus the log likelihood at b; with derivatives it fills the optimiser's gradient and
//! packed Hessian, the generalised residuals and, when the model keeps them, the score rows.
using LimitedDepFunction = double (*)(const double* b, LimitedDepModel& model, bool derivatives);

//! Options the frame reads; the first fifteen are at the same place in every instruction.
struct LimitedDepOptions {
  std::int64_t entries = 0;        //!< ENT
  std::int64_t iterations = 100;   //!< ITERS
  bool trace = false, print = true, vcv = false, robust = false;  //!< robust: ROBUST or CLUSTER
  bool robust_switch = false;      //!< ROBUST itself
  const language::EntryFormula* smpl = nullptr;
  const language::EntryFormula* cluster = nullptr;
  const language::EntryFormula* weight = nullptr;  //!< WEI (DDV, LDV)
  std::vector<double> initial;     //!< INITIAL values
  bool initial_given = false;
  bool criterion_given = false;
  double criterion = 1e-5;
  std::int64_t subiterations = 30;
  double lags = 0, damp = 0;
  bool lags_given = false, user_window_given = false;
  int window = 0;
  std::vector<double> user_window;
  language::EQUATION* equation = nullptr;
  language::SERIES* dependent = nullptr;
  std::int64_t start = -32766, end = -32766;
};

//! Reads the common options (indices 0 to 14) and the parameters; equation, cluster and
//! weight options at the given indices (negative: none).
LimitedDepOptions ReadLimitedDepOptions(int equation_option, int cluster_option, int weight_option);

//! The record the instruction and its likelihood meet in.
struct LimitedDepModel {
  std::int64_t k = 0;  //!< regressors
  std::int64_t P = 0;  //!< parameters
  std::vector<estimation::Pair> pairs;
  language::SERIES* dependent_series = nullptr;
  std::vector<double> dependent;   //!< by entry 0..end (coded outcomes for the binary models)
  std::vector<double> residuals;   //!< generalised residuals by entry 0..end
  std::vector<double> scores;      //!< P per entry 0..end when the score rows are kept (robust)
  std::vector<double> clusters;    //!< cluster values by entry, empty without CLU
  std::vector<double> weights;     //!< by entry, empty without WEI
  std::vector<std::int64_t> map;   //!< entry map (SHU), empty without
  estimation::RegressionResults results;
  estimation::ColumnRows rows;
  std::vector<double> row;         //!< k
  estimation::Optimizer optimizer;
  bool probit = false;
  LagWindow window;               //!< the robust covariance's lag window
  // Observation slots of the generic driver (EvaluateModel): set-up at the data entry,
  // the weighted log likelihood at index z and outcome y, and the derivatives, which
  // accumulate into the gradient and Hessian and answer the generalised residual.
  void (*setup)(std::int64_t entry, const double* b, LimitedDepModel& m) = nullptr;
  double (*value)(double z, double y, LimitedDepModel& m) = nullptr;
  double (*derivs)(double z, double y, LimitedDepModel& m) = nullptr;
  double weight = 1.0;             //!< the current observation's
  std::int64_t entry = 0;          //!< the current observation's entry (score rows)
  int distribution = 1;            //!< 1 probit, 2 logit, 3 extreme value
  std::int64_t K = 0;              //!< categories
  std::vector<double> cuts;        //!< K + 1: missing at both ends
  std::vector<double> eta, probabilities, score;  //!< work vectors (K, K, P)
  const double* individuals = nullptr;            //!< INDIV by entry
  std::int64_t indiv_first = 0, indiv_last = -1;
  std::vector<double> mean, second;               //!< conditional logit: mean (P) and packed moment
  std::int64_t groups_seen = 0, groups_used = 0;
  double groups_weight = 0;
  // LDV: limits by entry (empty when not given), the scale h, the observation's limits,
  // the truncation and censoring choices (1 neither, 2 lower, 3 upper, 4 both).
  std::vector<double> upper_limits, lower_limits;
  double h = 1.0, upper = 0, lower = 0;
  int truncate = 1, censor = 1;
  bool fixed_sigma = false;
  LimitedDepFunction function = nullptr;
  LimitedDepFunction value_function = nullptr;  //!< for the step search (null: function without derivatives)

  estimation::ESample& Sample() { return results.sample; }
  double* Scores(std::int64_t t) { return scores.empty() ? nullptr : scores.data() + t * P; }
};

//! Regressors (EQUATION or the supplementary card) and the dependent variable (error 403
//! with the name text); the results are allocated for k plus the extra parameters.
void TakeLimitedDepRegressors(LimitedDepModel& m, const LimitedDepOptions& o, const char* name, std::int64_t extra);
//! The results arrays for k plus the extra parameters (P = k + extra), pairs and labels.
void AllocateLimitedDepResults(LimitedDepModel& m, std::int64_t extra);
//! The sample: range, series fit, SMPL, missing values, the range checks (510, 511), the
//! entry map of an integer series, then CLU and WEI (their missing values exclude the
//! entry, so do negative weights; error 510 when nothing is left and entries are
//! required). The dependent values are read by data entry.
//! The outcome hook, when given, runs once the dependent variable's missing values are
//! out, before the regressors narrow the sample.
using OutcomeHook = void (*)(LimitedDepModel& m, void* context);
void BuildLimitedDepSample(LimitedDepModel& m, const LimitedDepOptions& o, language::SERIES* shuffle,
                           bool require_entries, OutcomeHook hook = nullptr, void* context = nullptr);
//! Row source, optimiser for P parameters (Newton-Raphson) and the start values: zero,
//! the first min(length, m) INITIAL values (error 601 without storage) over the defaults.
void StartLimitedDep(LimitedDepModel& m, const LimitedDepOptions& o, std::int64_t index_count,
                     const std::vector<double>& defaults);
//! The Newton iterations; then the model once more with derivatives at the estimates,
//! whose inverse Hessian (and, with ROBUST, the sandwich of the score rows) becomes the
//! covariance in the results. Answers minus the log likelihood at the estimates.
double IterateLimitedDep(LimitedDepModel& m, const LimitedDepOptions& o);
//! "%CONVCRIT", "%CVCRIT", "%ITERS" and "%CONVERGED".
void PublishLimitedDepIterations(const estimation::Optimizer& o);

}  // namespace quob::regression

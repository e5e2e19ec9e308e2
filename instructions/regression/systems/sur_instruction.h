// SUR: linear systems estimated jointly: seemingly unrelated regressions, three-stage least
// squares and systems GMM with fixed, once-updated or continuously updated weights, HAC or
// clustered weighting, coefficients equated across equations and the J test.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "estimation/optimise/optimizer.h"
#include "estimation/least_squares/regression_results.h"
#include "estimation/covariance/sur_system.h"
#include "estimation/covariance/system_covariance.h"
#include "instructions/regression/linear/linreg_instruction.h"

namespace quob::language {
class EQUATION;
class MATRIX;
class MODEL;
}  // namespace quob::language

namespace quob::regression {

//! One equation of the system as written on its card (or a model member).
struct SurEquationRequest {
  language::EQUATION* equation = nullptr;
  language::SERIES* residuals = nullptr;     //!< residual target (null: none)
  language::SERIES* coefficients = nullptr;  //!< coefficient target (null: none)
};

//! Everything one SUR instruction asks for.
struct SurRequest {
  std::vector<SurEquationRequest> equations;
  language::MODEL* model = nullptr;
  std::int64_t start = -32766, end = -32766;
  std::vector<std::int64_t> equated;         //!< 1-based regressor positions sharing one coefficient
  const language::MATRIX* cv = nullptr;      //!< fixed residual covariance
  const language::EntryFormula* smpl = nullptr;
  const language::EntryFormula* spread = nullptr;
  const language::EntryFormula* weight = nullptr;
  language::SERIES* shuffle = nullptr;       //!< SERIES[INTEGER] entry map
  std::int64_t iterations = 1;
  bool trace = false;
  bool cvcrit_given = false;
  double cvcrit = 0.0;
  bool instruments = false;
  const language::MATRIX* mask = nullptr;    //!< MASK q x m
  const language::MATRIX* wmatrix = nullptr, *iwmatrix = nullptr;  //!< instrument block
  const language::MATRIX* sw = nullptr, *isw = nullptr;            //!< full weight matrix
  language::MATRIX* swout = nullptr;
  CovarianceRequest covariance;              //!< ROBUST, LAGS, LWINDOW, LWFORM, DAMP, CLUSTER
  bool zudep = false, centre = false, optimal_weights = false;
  const language::MATRIX* zumean = nullptr;
  int update = kUpdateDefault;
  int jrobust = 0;                           //!< 1 STANDARD, 2 DISTRIBUTION
  bool print = true, vcv = false, sigma_report = true;
  const char* title = nullptr;
  language::MATRIX* cvout = nullptr;
  language::MATRIX* coeffs_out = nullptr;
  std::int64_t dfc = 0;
  bool cmoment = false, setup_only = false, create = false;
};

//! The set-up and the results of one SUR.
//! Weighting forms settled from the options (the covariance flags beyond the lag window
//! and the clusters): no dependence of u and z, the factored weight Σ^-1 ⊗ B, centring.
inline constexpr std::int32_t kFlagNoDependence = 2, kFlagFactored = 8, kFlagCentred = 16;

struct SurState {
  std::int64_t m = 0, slots = 0, coefficients = 0;  //!< equations, N, K
  std::vector<language::EQUATION*> equations;
  std::vector<language::SERIES*> dependent;
  std::vector<std::vector<estimation::Pair>> terms;
  std::vector<estimation::Pair> variables;          //!< the union
  std::vector<std::int64_t> slot_equation;
  estimation::SURSystem system;
  estimation::ColumnRows variable_rows;
  estimation::RegressionResults record;             //!< sample, coefficients, covariance, labels
  std::vector<double> spread, weight, clusters;     //!< entry-indexed
  std::vector<std::int64_t> map;
  std::vector<std::vector<double>> residuals;       //!< m entry-indexed arrays (0..end)
  std::vector<double> moments;                      //!< packed union cross products
  std::vector<double> sigma;                        //!< packed m
  std::vector<double> sigma_inverse;                //!< packed m: of the last pass
  std::vector<double> dependent_squares;            //!< m: mean squares of the dependents beside Σ
  std::int64_t observations = 0;                    //!< T
  estimation::Optimizer optimizer;
  std::int64_t final_pass = 0;
  LagWindow window;
  // Instruments.
  std::int64_t q = 0, moments_count = 0;            //!< instruments, M
  std::int64_t moment_rank = 0;                     //!< M, or the rank of an inverted weight
  estimation::CovarianceContext instrument_context; //!< q instruments: rows and the block B
  std::vector<double> selection;                    //!< m x q equation-major (empty: all)
  std::vector<double> instrument_block;             //!< packed q: B
  std::vector<double> zz;                           //!< packed q: Z'Z (block form of the middle)
  std::vector<double> design, zy;                   //!< D (M x K) and Z'y (M)
  std::int32_t flags = 0;                           //!< covariance flags of the weighting
  int update = 0;
  bool factored = false, weight_given = false;
  std::vector<double> weight_sigma_inverse;         //!< packed m: the Σ^-1 of the factored weight
  std::vector<double> full_weight;                  //!< packed M when not factored
  double j_stat = 0, j_signif = 0, j_df = 0;
  int j_mode = 0;
  double log_likelihood = 0;
  bool robust = false;
  std::string method;
};

//! The lag window or the clusters of the covariance options (flags 1 or 4).
void SetCovarianceWindow(SurState& s, const SurRequest& q);
//! The set-up: equations, union, sample, coefficient map, cross products, instruments.
void SetUpSur(SurState& s, const SurRequest& q);
//! The estimation passes, the robust covariance, the J statistic and the log likelihood.
void EstimateSur(SurState& s, const SurRequest& q);
//! Report, targets, model covariance, covariance reports and the reserved variables.
void FinishSur(SurState& s, const SurRequest& q);
//! Publication of a set-up without estimation (SET).
void PublishSurSetup(SurState& s, const SurRequest& q);

//! The SUR instruction: options, parameters and cards (or the MODEL option).
void InstrSUR();
//! Registers the SUR handler with the dispatcher.
void InstallSurHandler();

}  // namespace quob::regression

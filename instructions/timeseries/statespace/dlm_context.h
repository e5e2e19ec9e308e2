// The DLM instruction's record: the Kalman model, its option sources and destinations,
// the range, and the optimiser with the parameter-set binding of an estimation.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "estimation/optimise/optimizer.h"
#include "estimation/optimise/parmset_binding.h"
#include "instructions/timeseries/statespace/dlm_hooks.h"
#include "instructions/timeseries/statespace/dlm_lanes.h"
#include "instructions/timeseries/statespace/dlm_option_source.h"
#include "instructions/timeseries/statespace/kalman_model.h"

namespace quob::language {
class SERIES;
}

namespace quob::timeseries {

enum DlmType : int { kDlmFilter = 1, kDlmSmooth = 2, kDlmControl = 3, kDlmSimulate = 4, kDlmConditional = 5 };
//! The fifteen formulas, in the order the model keeps them.
enum DlmFormula : int { kFA, kFB, kFC, kFF, kFY, kFSW, kFSV, kFSX0, kFX0, kFQ, kFR, kFZ, kFMU, kFSH0, kFDIS, kFormulaCount };

//! A SERIES of arrays written entry by entry (each entry dimensioned on write).
struct DlmSeriesTarget {
  language::SERIES* series = nullptr;
  std::int64_t rows = 0, cols = 0;
  KalmanDestination Destination();
};

struct DlmContext {
  KalmanModel km;
  KalmanRange range;
  std::vector<std::uint16_t> mask;  //!< indexed by entry
  std::int64_t start = 0, end = 0, skip = 0;
  int type = kDlmFilter;
  std::array<DlmMatrixSource, kFormulaCount> formulas;
  DlmMatrixSource vdi;
  std::vector<std::int64_t> sta, rej, onl, est;
  bool spoiled = false;          //!< A, F, SW or SV had a missing element in the pass
  bool final_pass = false;
  bool reject_constraints = false;
  bool has_y = false;
  // Destinations, attached for the final pass only.
  KalmanDestination states, variances, vhat, svhat, what, swhat, yhat, gain;
  std::vector<double> lik, sig, dfh;
  std::array<DlmSeriesTarget, 10> targets;  //!< states, variances, VHA, SVH, WHA, SWH, YHA, GAI
  language::SERIES* lik_series = nullptr;
  language::SERIES* sig_series = nullptr;
  language::SERIES* dfh_series = nullptr;
  std::vector<double> state_buffer, control_buffer;
  EntryBlock state_block, control_block;
  // Estimation.
  estimation::ParmsetBinding binding;
  estimation::Optimizer record;
  bool evaluated_ok = false;  //!< some evaluation gave a value
  DlmHooks hooks;
  DlmLanes lanes;  //!< the one-pass criterion of a numerical gradient
  std::vector<double> gauss_variances, gauss_scratch;  //!< entry-indexed, Gauss-Newton
  double gauss_scale = 1.0;  //!< residual variance that scales Gauss-Newton's (J'J)^-1
  std::vector<double> gauss_covariance;  //!< packed inverse Hessian of the criterion at the Gauss-Newton estimates (empty: none)

  //! Attaches (or, during iterations, detaches) the output destinations.
  void AttachOutputs(bool on);
};

//! The criterion: minus the function value of the pass of the type at the trial
//! parameters (none: as they stand); missing when rejected or failed.
double DLMFunctionValue(const double* x, void* context);

//! The estimation phases, the final pass and, when estimating, the report (METHOD and
//! the estimation options of the current instruction).
void RunDlmEstimation(DlmContext& c);

}  // namespace quob::timeseries

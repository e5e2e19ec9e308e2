// Linear state-space model evaluated entry by entry: Kalman filter with missing
// components, exact diffuse initialisation, a steady-state shortcut (the covariance limit)
// and the settled stretch carried forward, and the fixed-interval smoother.
#pragma once
#include <cstdint>
#include <vector>

#include "instructions/timeseries/statespace/kalman_sparse_transition.h"
#include "instructions/timeseries/statespace/kalman_steady_state.h"
#include "numerics/qz.h"

namespace quob::timeseries {

//! A system matrix per entry: the operation returns the entry's array, or none (absent).
struct KalmanSource {
  const double* (*op)(std::int64_t entry, void* data) = nullptr;
  void* data = nullptr;
  const double* At(std::int64_t entry) const { return op != nullptr ? op(entry, data) : nullptr; }
  bool IsSet() const { return op != nullptr; }
};

//! Where an entry's result goes, or none to skip it.
struct KalmanDestination {
  double* (*op)(std::int64_t entry, void* data) = nullptr;
  void* data = nullptr;
  double* At(std::int64_t entry) const { return op != nullptr ? op(entry, data) : nullptr; }
  bool IsSet() const { return op != nullptr; }
};

//! Entries first..last; an entry whose mask flag is 0 has no observation.
struct KalmanRange {
  std::int64_t first = 1;
  std::int64_t last = 0;
  const std::uint16_t* mask = nullptr;  //!< indexed by entry number
  bool Includes(std::int64_t t) const { return mask == nullptr || mask[t] != 0; }
};

enum KalmanPresample : int { kPresampleErgodic = 1, kPresampleX0 = 2, kPresampleX1 = 3, kPresampleDiffuse = 4, kPresampleG = 5 };
enum KalmanVarianceMode : int { kVarianceKnown = 1, kVarianceConcentrated = 2, kVarianceChiSquared = 3 };
//! Where a pass calls its hook: before the prediction with x(t-1|t-1) and its variance,
//! after the state prediction with x(t|t-1), at the end of each entry with x(t|t) and
//! its variance, and in the smoother's backward pass with the smoothed state and variance.
enum KalmanHookPoint : int { kHookPre = 0, kHookMid = 1, kHookPost = 2, kHookSmoothed = 3 };
//! The hook sees (and may change) the state vector and, but at kHookMid, the full n x n variance.
using KalmanHook = void (*)(int point, double* state, double* variance, void* data);

enum KalmanPassKind : int { kPassFilter = 0, kPassSmoother = 1, kPassControl = 2, kPassSimulate = 3, kPassConditional = 4 };

//! User data of EntryBlockAddress: entry first's block at base, elements per entry.
struct EntryBlock {
  std::int64_t first = 0;
  std::int64_t elements = 0;
  double* base = nullptr;
};
const double* EntryBlockAddress(std::int64_t entry, void* data);
double* EntryBlockDestination(std::int64_t entry, void* data);
//! base + entry (data is the base).
const double* EntryElementAddress(std::int64_t entry, void* data);
//! The entry's value of an array of doubles (data is the base), none when missing.
const double* SeriesValueOrNone(std::int64_t entry, void* data);
//! The same 1x1 array holding 1.0 for every entry.
const double* UnitConstant(std::int64_t entry, void* data);
//! data for every entry (a fixed array).
const double* FixedArray(std::int64_t entry, void* data);

class KalmanModel {
 public:
  //! Dimensions n states, d controls, p observables, k shocks; clears every source,
  //! destination and setting.
  void Init(std::int64_t n, std::int64_t d, std::int64_t p, std::int64_t k);

  std::int64_t n = 0, d = 0, p = 0, k = 0;

  // Sources (column-major arrays; symmetric ones packed lower).
  KalmanSource A, B, Q, R, F, SW, C, Y, MU, SV, X0, SX0, SH0, G, Z, DISCOUNT, VDISCOUNT;
  std::int64_t g_rows = 0;
  std::int64_t discount_size = 1;  //!< 1 or n elements of DISCOUNT

  // Destinations.
  KalmanDestination states, state_variances, VHAT, SVHAT, WHAT, SWHAT, YHAT, GAIN;
  KalmanDestination control_gain;  //!< n x d per entry, u(t) = G(t)' x(t-1)
  double* lik = nullptr;  //!< per entry, indexed by entry number
  double* sig = nullptr;
  double* dfh = nullptr;

  KalmanHook hook = nullptr;
  void* hook_data = nullptr;
  void Hook(int point, double* state, double* variance) {
    if (hook != nullptr) hook(point, state, variance, hook_data);
  }

  // Settings.
  int pass_kind = kPassFilter;
  int presample = kPresampleX0;
  int variance_mode = kVarianceKnown;
  double prior_df = 0.0, prior_scale = 0.0;
  std::int64_t covariance_limit = 0;
  std::int64_t first_counted = 1;
  std::int64_t free_states = 0;

  // Results.
  double function_value = 0.0;
  double variance_estimate = 0.0;
  double mean_log_det = 0.0;
  int failure = 0;
  std::int64_t diffuse_rank = 0;
  std::int64_t last_diffuse = 0;
  std::int64_t counted_entries = 0;
  std::int64_t counted_components = 0;
  std::int64_t singular_entries = 0;
  std::int64_t nobs = 0;
  std::int64_t settled_entries = 0;  //!< entries whose variance recursion was carried forward

  //! Turns the accumulators into the function value and the variance estimate.
  void FinishLikelihood(int mode);
  //! Presample state, variance, diffuse part and rank at entry t0.
  void InitPresample(std::int64_t t0);
  void InitDiffuse();
  //! Presample spanned by the r = g_rows stationary combinations G x (G r x n, at t0).
  void InitFromG(std::int64_t t0);
  //! Exact diffuse update of entry t; false leaves the entry to the regular update.
  bool DiffuseUpdate(std::int64_t t);
  //! Observed-component selection for the current entry; returns m.
  std::int64_t SelectObserved(const double* c, const double* y, const double* mu, const double* sv,
                              bool ignore_y);

  // Work state (full column-major n x n for variances).
  std::vector<double> x, xp, S, Sp, Sinf, Sinfp, Sinf0;
  std::vector<double> at, tmp, tmp2;
  std::vector<double> cc, ec, svc, fc, finv, pc, kt, u, gain, ypred;
  std::vector<std::uint16_t> observed;
  std::int64_t m = 0;
  bool predict_only = false;  //!< components selected for YHAT only (no observation)
  double last_log_det = 0.0;
  std::vector<double> minf, mstar, fstar, tbasis, rwork;
  std::vector<double> shock_load, fpacked;  //!< F SW (n x k) and the packed F of the update
  std::vector<std::int64_t> flags;
  numerics::QZWorkspace qz{};
  KalmanSteadyState steady;
  KalmanSparseTransition sparse_a;

  // Accumulators.
  double loglik_sum = 0.0, logdet_sum = 0.0, constant = 0.0, ssr = 0.0;
  double nu = 0.0, nus2 = 0.0;
  // Diffuse update results of the current entry (for the smoother stores).
  bool diffuse_handled = false;
  std::int64_t diffuse_consumed = 0;

  // Smoother stores, one block per entry (filled by the forward pass of kind 1).
  struct Store {
    std::int64_t first = 0;
    std::vector<double> xp, Sp, ikc, u, W, Sinfp, u0, u1, W0, W1, W2, P0, P1;
    std::vector<double> sve, ksv, svfsv;  //!< SV F^-1 e (p), K SV (n x p), SV F^-1 SV (p x p)
    std::vector<char> diffuse, observed_any;
  } store;
  //! Unconditional simulation (pass kind 3, or 4 keeping the data's missing
  //! pattern); returns half the sum of squares of the shock draws.
  double Simulate(const KalmanRange& range);
  //! Backward Riccati recursion of the linear-quadratic control problem, then the
  //! deterministic forward pass under the feedback; the function value is -x0'P x0.
  void SolveControl(const KalmanRange& range);
  double control_criterion = 0.0;

  void AllocateSmootherStore(const KalmanRange& range);
  void StoreEntry(std::int64_t t, bool updated, bool diffuse_done, const double* e);
};

//! One filter pass over the range.
void KalmanFilterPass(KalmanModel& model, const KalmanRange& range);
//! The values a filter pass carries from one entry to the next beside the model's own.
struct KalmanFilterRun {
  std::int64_t t0 = 0, l_end = 0;
  bool have_factor = false;
  std::vector<double> svhat_prev, e;
};
//! KalmanFilterPass in steps, so that several models can run through the entries side
//! by side: the presample and accumulators, one entry (in order from range.first), and
//! the function value once the last entry is done.
void KalmanFilterBegin(KalmanModel& model, const KalmanRange& range, KalmanFilterRun& run);
void KalmanFilterEntry(KalmanModel& model, const KalmanRange& range, KalmanFilterRun& run, std::int64_t t);
void KalmanFilterFinish(KalmanModel& model);
//! Forward pass storing per entry, then the backward smoothing pass.
void KalmanSmootherPass(KalmanModel& model, const KalmanRange& range);
//! Draws of states, shocks and measurement errors given the data (mean correction):
//! into the states, WHAT and VHAT destinations; YHAT keeps the data's one-step
//! predictions. The caller's sources and destinations are restored afterwards.
void KalmanConditionalSimulate(KalmanModel& model, const KalmanRange& range);

}  // namespace quob::timeseries

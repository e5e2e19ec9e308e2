// The structural covariance model of CVMODEL: A/B or V formulas in the free parameters
// of a parameter set, the minus log likelihood (or log posterior) of a covariance matrix
// under the model and its gradient.
#pragma once
#include <cstdint>
#include <vector>

#include "estimation/optimise/parmset_binding.h"

namespace quob::timeseries {

//! How the shock variances D are treated.
enum class ShockVariances : int { kConcentrated = 1, kIdentity = 2, kMarginal = 3 };

//! One covariance model (the record of one CVMODEL instruction).
struct CovarianceModel {
  std::vector<std::int64_t> a_code, b_code, v_code, reject, only;  //!< empty when not given
  std::int64_t n = 0;
  std::vector<double> sigma;  //!< n x n, full
  double log_det_sigma = 0;
  double T = 1, nu = 0, correction = 0;
  ShockVariances kind = ShockVariances::kConcentrated;
  estimation::ParmsetBinding binding;
  bool reject_constraints = false;
  // Work arrays (n x n column-major unless said otherwise).
  std::vector<double> m, m_inverse, m_sigma, d, b_work, trial, work;
  std::vector<std::int64_t> perm;
  std::vector<double> sigma_packed, v_packed;  //!< Sigma and the model's V, packed lower (V models)

  bool IsV() const { return !v_code.empty(); }
  //! Sizes the work arrays for n (and packs sigma, when set, for the V models).
  void Allocate();
  //! Evaluates a matrix formula into out (n x n, full); false when it gives no n x n array.
  bool EvaluateMatrix(std::vector<std::int64_t>& code, std::vector<double>& out, std::int64_t* rows,
                      std::int64_t* cols);
  //! M at the stored parameters into m (B^-1 A, A, or B^-1); false when B is singular.
  bool FormM();
  //! D_i = (M Sigma M')_ii into d and M Sigma into m_sigma.
  void ShockVariancesOfM();
  //! The criterion (minus log likelihood or log posterior) at x; NA for a rejected point.
  double Criterion(const double* x);
  //! The gradient at x into g (A/B models: the derivative through M; V models: forward
  //! differences); returns the function calls it used.
  std::int64_t Gradient(const double* x, double* g);
  //! The model's covariance at the stored parameters (V models) into out; false when none.
  bool ModelV(std::vector<double>& out);
};

}  // namespace quob::timeseries

// The state of one NLSYSTEM: its equations, residual and derivative arrays, the residual
// covariance and, with instruments, the systems GMM weighting over the covariance engines.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "estimation/covariance/covariance_engines.h"
#include "estimation/optimise/optimizer.h"
#include "estimation/optimise/parmset_binding.h"
#include "estimation/least_squares/row_source.h"
#include "estimation/covariance/system_covariance.h"
#include "instructions/regression/linear/linreg_instruction.h"

namespace quob::interp {
class BlockFormula;
}
namespace quob::language {
class FRML;
class MATRIX;
}  // namespace quob::language

namespace quob::regression {

//! One equation of the system.
struct NlsystemEquation {
  language::FRML* frml = nullptr;
  std::int64_t* code = nullptr;
  std::shared_ptr<interp::BlockFormula> block;  //!< the formula over blocks of entries, when it can be
  std::vector<double> y;  //!< entry-indexed dependent values; empty without one
  std::vector<double> u;  //!< entry-indexed residuals
  std::vector<double> d;  //!< n derivative series, each entry-indexed: d[l * span + t]
};

//! The systems GMM weighting: the moments u(t) ⊗ z(t) over the pairs the mask keeps.
struct NlsystemGmm {
  estimation::SystemCovariance record;        //!< w equations over the m instruments
  estimation::CovarianceContext context;      //!< q moments, n parameters, the instrument rows
  estimation::CovarianceContext instruments;  //!< the m instruments: rows and W(z) in a
  estimation::ColumnRows residual_rows;       //!< w columns over the residual arrays
  std::vector<double> selection;              //!< m x w, equation-major (empty: every pair)
  std::vector<double> weight_sigma_inverse;   //!< packed w: the S^-1 of the factored weight
  std::vector<double> z_row;                  //!< m
  std::int64_t m = 0, q = 0, moment_rank = 0;
  std::int32_t flags = 0;                     //!< settled covariance flags, plus 16 with centring
  int update = 3;                             //!< 1 none, 2 once, 3 at every iteration
  bool factored = false, weight_given = false;
};

struct NlsystemContext {
  std::vector<NlsystemEquation> equations;
  estimation::ParmsetBinding binding;
  std::vector<std::int64_t> start_code, only, reject, estimate, jacobian;
  std::int64_t* vector_code = nullptr;  //!< FRML=: all residuals of an entry at once
  estimation::ESample sample;
  estimation::Optimizer record;
  std::vector<double> sigma, inverse;  //!< packed w x w: S and S^-1
  std::int64_t w = 0, n = 0;
  bool raw = false;
  double log_jacobian = 0;
  bool instruments = false;
  estimation::CovarianceOptions options;  //!< ROBUSTERRORS, LAGS, LWINDOW, CLUSTER
  LagWindow window;
  NlsystemGmm gmm;

  std::int64_t Span() const { return sample.end + 1; }
};

//! The REAL (or INTEGER) value of the compiled code at entry t; ok false for any other type.
double NlsystemEvaluateAt(std::int64_t* code, std::int64_t t, bool* ok);
//! The residuals of every equation at x into the equations' arrays; false when rejected.
bool NlsystemOwnResiduals(NlsystemContext& c, const double* x);
//! The derivative series of every equation for parameter l, by the optimiser's stencil.
void NlsystemDerivatives(NlsystemContext& c, const double* x, std::int64_t l);
//! Entry t included and usable in every equation's residuals (and, with derivatives, theirs).
bool NlsystemUsable(const NlsystemContext& c, std::int64_t t, bool derivatives);

//! The instruments, the mask, the moment count, the flags, the system weight and the update
//! mode (errors 601, 605, 1421); the first weight unless one was given.
void NlsystemSetUpGmm(NlsystemContext& c, const language::MATRIX* cv);
//! Rebuilds the weight: at iteration 0 (or in the factored form) S^-1 ⊗ W(z), else the
//! inverse of the middle matrix of the current residuals by the flags.
void NlsystemGmmWeight(NlsystemContext& c, std::int64_t iteration);
//! Residuals, derivatives, moments less the offset, Z'D and the normal equations into the
//! optimiser's gradient and inverse-Hessian array.
void NlsystemGmmProducts(NlsystemContext& c, const double* x);
//! The systems GMM criterion at x; missing when the residuals fail.
double NlsystemGmmCriterion(NlsystemContext& c, const double* x);
//! The weight matrix in use, expanded over the q moments (packed).
std::vector<double> NlsystemGmmFullWeight(NlsystemContext& c);
//! The sandwich F'SF of the estimator into cov (bread packed n), the middle by the flags; the
//! factored weight's middle is S ⊗ Z'Z at the final residuals.
void NlsystemGmmSandwich(NlsystemContext& c, const double* bread, double* cov);

}  // namespace quob::regression

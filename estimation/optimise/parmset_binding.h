// The binding of a parameter set to an estimator's coefficient vector: the free
// parameters' value pointers, labels and start values, storing trial vectors, and the
// constraint members (active set, values, Jacobian, multipliers).
#pragma once
#include <cstdint>
#include <vector>

#include "interpreter/machine/parmset_parameters.h"

namespace quob::language {
class PARMSET;
}

namespace quob::estimation {

inline constexpr int kMissingStartWarning = 906;

//! A parameter set bound to a coefficient vector.
struct ParmsetBinding {
  std::int64_t n = 0;             //!< free scalar parameters
  std::int64_t offset = 0;        //!< first of them in the coefficient vector
  std::int64_t m = 0;             //!< constraint elements
  std::int64_t active_count = 0;
  std::int64_t member_count = 0;
  language::PARMSET* set = nullptr;
  std::vector<interp::ParmsetParameter> parameters;  //!< value pointers and labels
  std::vector<double> start;                          //!< start values (0 for a missing one)
  std::vector<double> multipliers;                    //!< of the active constraints
  std::vector<std::int16_t> active_flags;             //!< per constraint element
  std::vector<double> active_values;                  //!< c, sign-normalised
  std::vector<double> jacobian;                       //!< n x active by columns, one per constraint
  std::vector<double> lagrange;                       //!< per constraint element
  std::int16_t maximize = 0;  //!< the multipliers in lagrange are negated (a maximisation)
  std::vector<std::int64_t> active_index;             //!< constraint indices of the active ones
  std::vector<double> work;                           //!< n
  double penalty_normalizer = 0.1;
  double previous_norm = 0;      //!< previous squared multiplier norm
  double penalty_value = 0;
  double objective_value = 0;    //!< objective without penalty
};

//! Binds the set (null: the default set) and counts free parameters and constraint
//! elements; error 902 when the set has no member list.
std::int64_t ParmsetCountFree(language::PARMSET* set, ParmsetBinding& binding);
//! Counts, then collects the parameters with their labels and start values (warning 906
//! and a start of 0 for a missing value); sizes the constraint arrays.
void ParmsetBind(language::PARMSET* set, ParmsetBinding& binding);
//! Stores x[offset..] into the parameters and runs the update formulas.
void ParmsetStore(ParmsetBinding& binding, const double* x);
//! The parameters' current values into x[offset..].
void ParmsetRead(const ParmsetBinding& binding, double* x);
//! Finds the active constraints (equalities always, violated inequalities, and those whose
//! multiplier is positive) at the stored point; their count.
std::int64_t ParmsetActiveConstraints(ParmsetBinding& binding);
//! True when any constraint is active at the stored point (the rejection of the
//! derivative-free methods).
bool ParmsetAnyActive(ParmsetBinding& binding);
//! The active constraints' values at the stored point into binding.active_values.
void ParmsetActiveValues(ParmsetBinding& binding);
//! The Jacobian of the active constraints at x (five-point differences); x is stored back.
void ParmsetConstraintJacobian(ParmsetBinding& binding, const double* x);
//! True when the set has an equality constraint.
bool ParmsetHasEquality(const ParmsetBinding& binding);

}  // namespace quob::estimation

// Penalised least squares (L1 lasso or L2 ridge, a weight per coefficient) by cyclic
// coordinate descent on the cross-product matrix.
#pragma once
#include <cstdint>

namespace quob::estimation {

//! One coordinate-descent problem and its results.
struct CoordinateDescentState {
  const double* cross_products = nullptr;  //!< packed lower X'X: (i,j), j <= i, at i(i+1)/2 + j
  double* xy = nullptr;                    //!< X'y; the gradient store when no gradient is given
  double lambda = 0.0;
  double largest_cross_product = 0.0;      //!< out: max |X'y_i|
  double* coefficients = nullptr;          //!< in: start; out: solution
  double* gradient = nullptr;              //!< g = X'y - X'X b; null: built in xy
  std::int32_t k = 0;
  std::int32_t fixed = 0;                  //!< 1-based coefficient never updated; 0 none
  std::int32_t sweep_limit = 0;
  std::int32_t sweeps = 0;                 //!< out
  double delta = 0.0;                      //!< out: largest change of the last sweep
  double tolerance = 0.0;                  //!< convergence, and the smallest usable diagonal
  std::int16_t trace = 0;
  const double* penalty_weights = nullptr; //!< k weights; null: all 1 (the caller's array)
  const std::int32_t* forced = nullptr;    //!< indexes given weight 1, ended by a negative value
  std::int32_t penalty = 1;                //!< 1 L1, otherwise L2
};

//! Runs the sweeps; returns 1. Minimises RSS/2 + lambda/2 sum w|b| (L1) or
//! RSS/2 + lambda/2 sum w^2 b^2 (L2). ones: k values of scratch for the all-ones
//! weights when penalty_weights is null or a forced list is given.
int CoordinateDescent(CoordinateDescentState& s, double* ones);

}  // namespace quob::estimation

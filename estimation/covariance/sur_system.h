// Linear systems from a moment matrix: the normal equations of seemingly unrelated
// regressions, the stacked instrument cross products and the residuals of every equation.
#pragma once
#include <cstdint>
#include <vector>

#include "estimation/least_squares/row_source.h"

namespace quob::estimation {

//! A linear system over a union of variables: regressor slots in equation order, each
//! mapped to the free coefficient it multiplies.
struct SURSystem {
  std::int64_t equations = 0, variables = 0, coefficients = 0;  //!< m, union size, K
  std::vector<std::int64_t> dependent;         //!< m: union index of each dependent variable
  std::vector<std::int64_t> first_slot;        //!< m + 1: slots of equation i are first_slot[i]..first_slot[i+1]-1
  std::vector<std::int64_t> slot_variable;     //!< N: union index of the slot's regressor
  std::vector<std::int64_t> slot_coefficient;  //!< N: the coefficient map
  const double* moments = nullptr;             //!< packed union cross products
  const double* weight = nullptr;              //!< packed m: the equation weight W
  RowSource variable_rows;                     //!< the union row of an entry
  std::vector<double*> residuals;              //!< m entry-indexed arrays

  std::int64_t Slots() const { return static_cast<std::int64_t>(slot_variable.size()); }
  std::int64_t EquationOf(std::int64_t slot) const;
};

//! P (packed K) and g (K) of the weighted system: P(c(i,a), c(j,b)) += W_ij M(x_ia, x_jb),
//! g(c(i,a)) += sum_j W_ij M(x_ia, y_j).
void SURNormalEquations(const SURSystem& s, double* p, double* g);
//! Stacked instrument products from Z'V (q x union, column-major): D (n x K) holds in row
//! (i, j) and the column of each coefficient of equation i the product of instrument j with
//! its regressor, zy (n) that with y_i; rows are the selected (equation, instrument) pairs
//! (selection m x q equation-major, null: all).
void SURStackDesign(const SURSystem& s, const double* zv, std::int64_t q, const double* selection, double* d,
                    double* zy);
//! residuals_i[t] = y_i - x_i'b at every entry of the sample (missing where not usable);
//! row is scratch of the union size.
void SURComputeResiduals(const SURSystem& s, const double* b, const ESample& sample, double* row);

}  // namespace quob::estimation

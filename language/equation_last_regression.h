// The last regression as equations and formulas read it: the estimation layer keeps it
// and hands it over through a source installed at start-up.
#pragma once
#include <cstdint>

#include "language/equation.h"

namespace quob::language {

//! Kind flags of the last regression.
inline constexpr std::int64_t kRegressionMakesEquation = 8;   //!< an equation can be made from it
inline constexpr std::int64_t kRegressionMakesFormula = 16;   //!< a formula can be made from it

//! What the last regression gives an equation or a formula.
struct LastRegressionView {
  std::int64_t flags = 0;                //!< kind flags
  std::int64_t count = 0;                //!< regressors
  const EquationTerm* terms = nullptr;   //!< count (series, lag) pairs
  const double* coefficients = nullptr;  //!< count values
  SERIES* dependent = nullptr;
  double variance = 0.0;                 //!< residual variance
  EntryRange sample{0, 0};               //!< estimation range
};

//! Fills the view; false when there is no last regression.
using LastRegressionSource = bool (*)(LastRegressionView* view);
//! Installs the source (null: no last regression is ever available); returns the previous one.
LastRegressionSource SetLastRegressionSource(LastRegressionSource source);
//! Fills the view from the installed source; false when there is no last regression.
bool FindLastRegression(LastRegressionView* view);
//! The last regression when one exists whose kind flags include the bits; error 1401 otherwise.
LastRegressionView RequireLastRegression(std::int64_t flags);

//! The view's terms, coefficients, dependent variable and variance into the equation
//! (identity off; the residuals are left alone).
void LoadRegressionTerms(EQUATION* equation, const LastRegressionView& view);

}  // namespace quob::language

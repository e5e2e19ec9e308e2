// The equation builder: an accumulator of (series, lag, coefficient) terms
// that estimation, model and formula code write into equations.
#pragma once
#include <cstdint>
#include <vector>

#include "language/equation.h"

namespace quob::language {

//! A lag polynomial: count (lag, coefficient) pairs.
struct LagPolynomial {
  const std::int64_t* lags;
  const double* coefficients;
  std::int64_t count;
};

class EquationBuilder {
 public:
  struct Entry {
    double coefficient;
    SERIES* series;  //!< null entries are dropped by a merged build
    std::int64_t lag;
  };

  //! Empties the list; with an equation, loads its dependent, variance and terms.
  void Reset(const EQUATION* equation = nullptr);
  //! Adds x to the entry of (series, lag) (any lag for CONSTANT) or appends it; returns its index.
  std::int64_t AddTerm(SERIES* series, std::int64_t lag, double x);
  //! Adds the pending term and clears the pending flag.
  void FlushPending();
  //! Adds x times the equation shifted by k lags; takes its dependent when x = 1, k = 0 and none is set.
  void AddEquation(const EQUATION& equation, double x, std::int64_t k);
  //! Adds x (or -x) times series{a + lag} for each term of the polynomial.
  void AddLagPolynomial(SERIES* series, std::int64_t a, double x, const LagPolynomial& poly, bool negate);
  //! Writes the terms into the target (a new temporary equation when null); merge reorders them.
  EQUATION* Build(EQUATION* target, bool merge);

  std::int64_t Count() const { return static_cast<std::int64_t>(entries.size()); }

  std::vector<Entry> entries;
  SERIES* dependent = nullptr;
  double variance = 0.0;
  bool permanent = false;
  bool pending = false;  //!< a pending term is waiting (term collection)
  double pending_coefficient = 0.0;
  SERIES* pending_series = nullptr;
  std::int64_t pending_lag = 0;

 private:
  void MergeOrder();
};

}  // namespace quob::language

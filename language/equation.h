// EQUATION: a linear equation of (series, lag) terms with one coefficient per
// term, its own residual series, a residual variance and an optional formula.
#pragma once
#include <cstdint>

#include "language/series.h"

namespace quob::language {

class FRML;

//! One term of an equation: a series at a lag (positive = lagged).
struct EquationTerm {
  SERIES* series;
  std::int64_t lag;
};

//! Lags of the AR or MA terms of an equation, ascending.
struct LagList {
  std::int64_t* lags = nullptr;   //!< ascending lags (null when count is 0)
  std::int64_t* work = nullptr;   //!< room of the same length, left for the caller
  std::int64_t count = 0;
  std::int64_t largest = 0;       //!< the greatest lag (0 when empty)
  std::int64_t zero = 0;
};

//! Abstract over its memory policy: made by Create (EQUATION_PERM or EQUATION_TEMP).
class EQUATION : public Univariate {
 public:
  explicit EQUATION(int owner) : Univariate(owner) {}
  ~EQUATION() override;

  //! New zeroed equation: owner -1 permanent, else temporary at the current level.
  static EQUATION* Create(int owner);

  //! size := n; reallocates (n + 10 slots, coefficients missing) only when it grows past capacity.
  void SetSize(std::int64_t n);
  //! Error 803 when undefined; with check, error 804 for an absent or missing coefficient.
  void Validate(bool check) const;
  //! Fills the AR lags (terms on the dependent variable) and the MA lags (%MVGAVGE terms).
  void ArmaLags(LagList* ar, LagList* ma) const;
  //! Count of terms on the series; *out receives a temporary array of their lags in term order.
  std::int64_t LagsOf(const SERIES* series, std::int64_t** out) const;
  //! Deep copy of size, terms, coefficients, flags and label (formula and dependent shared).
  void CopyFrom(const EQUATION& other);
  //! Terms, coefficients, dependent variable, variance and residuals of the last regression
  //! (error 1401 when there is none from which an equation can be made).
  void FromLastRegression();

  //! The label messages name the equation by.
  const char* Label() const { return Name(); }
  //! The current coefficient list (the linked array when set).
  double* Coefficients() const { return linked != nullptr ? linked : coefficients; }
  //! Values the coefficient list holds: the separate count when set, else the size.
  std::int64_t CoefficientCount() const { return separate_count ? coefficient_count : size; }
  //! True when the term's series is the CONSTANT series.
  bool IsConstantTerm(std::int64_t i) const;

  EquationTerm* terms = nullptr;    //!< capacity slots
  double* coefficients = nullptr;   //!< owned, capacity slots
  double* linked = nullptr;         //!< outside coefficient storage (a VECTOR's data)
  FRML* formula = nullptr;          //!< associated formula, rebuilt when coefficients change
  std::int64_t table_number = 0;    //!< 1-based number in the equation table (0: not entered)
  std::int64_t capacity = 0;
  std::int64_t size = -1;           //!< -1: undefined
  bool borrowed_lists = false;      //!< the lists belong to someone else
  bool in_table = false;
  bool separate_count = false;      //!< the coefficient list holds coefficient_count values
  std::int64_t coefficient_count = 0;

 private:
  void ReleaseLists();
};

using EQUATION_PERM = PolicyVariant<EQUATION, runtime::EPermObject>;
using EQUATION_TEMP = PolicyVariant<EQUATION, runtime::ETempObject>;

//! The CONSTANT series, or null when it is deleted (errors 501, 503).
SERIES* GetConstantSeries();
//! True for a series that is the CONSTANT series (number 0).
inline bool IsConstantSeries(const SERIES* s) { return s != nullptr && s->Number() == 0; }

}  // namespace quob::language

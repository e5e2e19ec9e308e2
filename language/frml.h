// FRML: a formula, compiled expression code evaluated at an entry, with the
// dependent variable, residuals and variance it shares with EQUATION.
#pragma once
#include <cstdint>

#include "language/equation.h"
#include "runtime/memory/memory_handle.h"

namespace quob::language {

class EquationBuilder;
class MATRIX;

//! Abstract over its memory policy: made by Create (FRML_PERM or FRML_TEMP).
class FRML : public Univariate {
 public:
  explicit FRML(int owner) : Univariate(owner) {}
  ~FRML() override;

  //! New formula: owner -1 permanent, else temporary at the current level.
  static FRML* Create(int owner);

  //! The code words for evaluation (mode 2, word 6 the no-op); null for no formula; error 903 without code.
  static std::int64_t* Code(FRML* formula, const char* context);
  //! Empties the code array, creating it when absent.
  void ResetCode();
  //! Compiles c0*x0{l0} + c1*x1{l1} + ..., coefficients held in the code, named REAL variables or a VECTOR.
  void BuildLinear(std::int64_t n, const EquationTerm* terms, const double* coefficients, const char* names,
                   MATRIX* vector);
  //! The terms of a linear formula as a new temporary equation; null without the linear mark (error 903).
  EQUATION* ToEquation();
  //! Replaces the code by a copy of count words.
  void SetCode(const std::int64_t* words, std::int64_t count);
  //! True when the formula has code.
  bool HasCode() const { return code_ != nullptr && code_->Count() > 0; }
  //! The code words (null before the first definition).
  std::int64_t* Words() const { return code_ != nullptr ? static_cast<std::int64_t*>(code_->Data()) : nullptr; }

  bool fixed = false;  //!< the FIX option of the instruction

 private:
  runtime::EMemoryHandle* code_ = nullptr;
};

using FRML_PERM = PolicyVariant<FRML, runtime::EPermObject>;
using FRML_TEMP = PolicyVariant<FRML, runtime::ETempObject>;

//! Runs a formula's code in term-collection mode into the builder (installed by the interpreter).
using FormulaTermCollector = void (*)(std::int64_t* code, EquationBuilder* builder);
//! Installs the collector; returns the previous one.
FormulaTermCollector SetFormulaTermCollector(FormulaTermCollector collector);

//! Words of the code record of a linear formula.
inline constexpr int kFormulaLinearMark = 4;
inline constexpr std::int64_t kFormulaCodeRoom = 500;

}  // namespace quob::language

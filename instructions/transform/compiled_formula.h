// Formulas given to instructions as compiled expression code, evaluated at the entry T.
#pragma once
#include <cstdint>

#include "language/sample.h"

namespace quob::transform {

//! A compiled expression (code words) read as a real formula at the current entry.
class CompiledFormula : public language::EntryFormula {
 public:
  //! Null code makes a formula that is not given.
  explicit CompiledFormula(std::int64_t* code = nullptr);
  bool Given() const { return code_ != nullptr; }
  //! The code words (null when not given).
  const std::int64_t* Code() const { return code_; }
  //! The value at T; false when it is not a number (a missing value is a value).
  bool Evaluate(double* value) const override;
  //! A complex value (real results get a zero imaginary part); false when not a number.
  bool EvaluateComplex(double* re, double* im) const;
  //! Runs the code for its side effects; the value is discarded.
  void Run() const;
  //! Null when not given: what ESample's formula parameters take.
  const language::EntryFormula* OrNull() const { return code_ != nullptr ? this : nullptr; }

 private:
  std::int64_t Execute() const;  // the result type id
  std::int64_t* code_;
};

}  // namespace quob::transform

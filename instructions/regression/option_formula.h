// A formula option (SMPL, SPREAD, WEIGHT, CLUSTER) of the current instruction, evaluated
// at the interpreter's current entry.
#pragma once
#include <cstdint>

#include "language/sample.h"

namespace quob::regression {

//! The compiled code of option k as an entry formula; absent when not given.
class OptionFormula : public language::EntryFormula {
 public:
  explicit OptionFormula(int k);
  //! This formula, or null when the option was not given.
  const language::EntryFormula* OrNull() const { return code_ != nullptr ? this : nullptr; }
  bool Evaluate(double* value) const override;

 private:
  std::int64_t* code_ = nullptr;
};

}  // namespace quob::regression

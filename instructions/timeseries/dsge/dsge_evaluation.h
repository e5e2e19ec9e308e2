// Evaluation of the DSGE formulas with gradients, and the scopes that undo the hooks and
// the evaluation entry however a phase ends.
#pragma once
#include <cstdint>
#include <vector>

namespace quob::timeseries {

//! Values and gradients of formulas with respect to a fixed set of cells.
class FormulaEvaluator {
 public:
  FormulaEvaluator(const void* const* parameters, std::int64_t count);
  ~FormulaEvaluator();
  FormulaEvaluator(const FormulaEvaluator&) = delete;
  FormulaEvaluator& operator=(const FormulaEvaluator&) = delete;
  //! The formula's value (missing when it is not a real); the gradient is then in Gradient().
  double Evaluate(std::int64_t* code);
  double* Gradient() { return storage_.data(); }

 private:
  const void* const* parameters_;
  std::int64_t count_;
  std::vector<double> storage_;
  double* previous_storage_;
  std::int64_t previous_length_;
};

//! Removes the element hooks when it goes out of scope.
struct HookScope {
  HookScope() = default;
  ~HookScope();
  HookScope(const HookScope&) = delete;
  HookScope& operator=(const HookScope&) = delete;
};

//! Sets the evaluation entry, restoring it when it goes out of scope.
class EntryScope {
 public:
  explicit EntryScope(std::int64_t entry);
  ~EntryScope();
  EntryScope(const EntryScope&) = delete;
  EntryScope& operator=(const EntryScope&) = delete;

 private:
  std::int64_t saved_;
};

}  // namespace quob::timeseries

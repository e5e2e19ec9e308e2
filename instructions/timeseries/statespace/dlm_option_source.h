// A matrix option of DLM: its compiled formula, evaluated anew at every entry into a
// buffer of the expected shape, for the Kalman engine's per-entry sources.
#pragma once
#include <cstdint>
#include <vector>

namespace quob::timeseries {

enum DlmSourceKind : int { kDlmRectangular = 0, kDlmSymmetric = 1, kDlmVector = 2, kDlmScalar = 3 };

//! What one evaluation found: the array's form and its values (column-major, symmetric
//! ones packed lower).
struct DlmValue {
  std::int64_t rows = 0, cols = 0;
  bool symmetric = false;
  bool any_missing = false;
  std::vector<double> data;
};

struct DlmMatrixSource {
  const char* name = "";                 //!< the option as messages show it
  std::vector<std::int64_t> code;        //!< empty when the option is not in use
  int kind = kDlmRectangular;
  std::int64_t rows = 0, cols = 0;       //!< expected form
  bool system = false;                   //!< A, F, SW or SV: a missing element spoils the pass
  bool keep_missing = false;             //!< Y: missing elements are unobserved components
  bool* spoiled = nullptr;               //!< set when such a source was missing at an entry
  DlmValue value;                        //!< the last evaluation
  std::vector<double> out;               //!< the entry's array in the engine's layout

  bool Given() const { return !code.empty(); }
  //! Evaluates at entry t (error 615 for no array, 601 for an array without data).
  void Evaluate(std::int64_t t);
  //! Elements of the expected form (for vectors the larger dimension).
  std::int64_t Elements() const;
};

//! The Kalman source operation: the entry's array, or none when an element is missing
//! (error 603 when the form differs from the expected one; for Y and MU when there are
//! fewer than p elements).
const double* EvaluateOptionMatrix(std::int64_t entry, void* source);

//! Runs a real-valued formula at entry t; false when it gives no number.
bool EvaluateOptionScalar(std::vector<std::int64_t>& code, std::int64_t t, double* value);

//! The code of option k copied for repeated evaluation (empty when not given).
std::vector<std::int64_t> OptionCodeCopy(int k);

//! Registers the handler that names the option should an evaluation fail; pop afterwards.
void PushOptionContext(const char* const* name);

}  // namespace quob::timeseries

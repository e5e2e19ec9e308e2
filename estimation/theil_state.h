// The forecast error statistics that THEIL gathers between its calls: the equations, the
// horizon, the solver settings and one record of sums per equation and step.
#pragma once
#include <cstdint>
#include <vector>

namespace quob::language {
class MODEL;
class EQUATION;
}  // namespace quob::language

namespace quob::estimation {

//! Fields of one accumulator record, in their order.
enum TheilField : int { kTheilErrors, kTheilAbsolute, kTheilSquared, kTheilNoChange, kTheilCount, kTheilFields };

struct TheilState {
  language::MODEL* model = nullptr;
  bool model_copied = false;  //!< model is a permanent copy of a temporary one, ours to delete
  std::vector<language::EQUATION*> equations;  //!< from the set-up card, without a model
  std::int64_t count = 0;
  std::int64_t steps = 0;
  std::int64_t origins = 1;
  std::int64_t end = 0;  //!< last usable entry; 0 for none
  std::int64_t iters = 50;
  bool damp_given = false, cvcrit_given = false;
  double damp = 0.0, cvcrit = 0.0;
  std::vector<double> accumulators;  //!< count x steps records of kTheilFields values
  bool set_up = false;
  bool reported = false;  //!< a REP report wrote statistics over the sums

  double* Record(std::int64_t equation, std::int64_t step) {
    return accumulators.data() + (equation * steps + step) * kTheilFields;
  }
};

//! The one state.
TheilState& GetTheilState();
//! Forgets everything (interpreter reset, tests).
void ResetTheilState();

}  // namespace quob::estimation

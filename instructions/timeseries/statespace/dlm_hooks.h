// The user FUNCTIONs a DLM pass calls: FPRE before the prediction, FMID after the state
// prediction, FPOST at the end of each entry and FSPOST in the smoother's backward pass.
// They see the engine's own state and variance through attached arrays and may change them.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "instructions/timeseries/statespace/kalman_model.h"

namespace quob::interp {
struct UserFunctionCode;
}
namespace quob::language {
class MATRIX;
}

namespace quob::timeseries {

struct DlmHooks {
  std::array<interp::UserFunctionCode*, 4> functions{};  //!< by KalmanHookPoint
  std::int64_t n = 0;
  language::MATRIX* vector = nullptr;     //!< attached to the state
  language::MATRIX* symmetric = nullptr;  //!< attached to packed
  std::vector<double> packed;
  bool Any() const;
};

//! Reads the FPRE, FMID, FPOST and FSPOST options (error 4603 for a value that is no
//! user FUNCTION) and, when any is given, makes the argument arrays of n states.
void ReadDlmHooks(DlmHooks& hooks, std::int64_t n);

//! The engine's hook: calls the user FUNCTION of the point, if any.
void DLMHook(int point, double* state, double* variance, void* data);

}  // namespace quob::timeseries

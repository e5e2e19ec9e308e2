// The process-wide THEIL state.
#include "estimation/theil_state.h"

namespace quob::estimation {

TheilState& GetTheilState() {
  static TheilState state;
  return state;
}

void ResetTheilState() { GetTheilState() = TheilState{}; }

}  // namespace quob::estimation

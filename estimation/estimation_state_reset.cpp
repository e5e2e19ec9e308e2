// The reset of estimation's process-wide state, installed into the data model's reset.
#include "estimation/estimation_state_reset.h"

#include "estimation/least_squares/cross_moment_state.h"
#include "estimation/least_squares/instrument_list.h"
#include "estimation/least_squares/regression_results.h"
#include "estimation/least_squares/regressor_list.h"
#include "estimation/least_squares/result_storage.h"
#include "estimation/theil_state.h"
#include "language/language_reset.h"

namespace quob::estimation {

// Each store is emptied through its own function, so new process-wide state that refers to series
// needs its call added here too.
void ResetEstimationState() {
  ResetInstrumentList();
  ResetCrossMomentState();
  ResetLastRegression();
  NewSeriesLagList();
  SetLastParsedCard({});
  ResetResultStorage();
  ResetTheilState();
}

// Only registers the function; nothing is cleared at this point. It has to run before the first
// data-model reset that should reach this state.
void InstallEstimationReset() { language::SetStateResetHook(&ResetEstimationState); }

}  // namespace quob::estimation

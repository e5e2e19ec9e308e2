// The process-wide storage records of the regression and cross-moment results.
#include "estimation/least_squares/result_storage.h"

namespace quob::estimation {

ResultStorage& GetResultStorage() {
  static ResultStorage storage;
  return storage;
}

void ClearRegressionStorage() { GetResultStorage().regression = 0; }
void ClearCrossMomentStorage() { GetResultStorage().cross_moments = 0; }
void ResetResultStorage() { GetResultStorage() = ResultStorage{}; }

}  // namespace quob::estimation

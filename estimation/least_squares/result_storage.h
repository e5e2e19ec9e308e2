// The storage records of the regression results and of the cross-moment results: the
// sizes set aside for them (ALL's REG and CMO), cleared again by REL.
#pragma once
#include <cstdint>

namespace quob::estimation {

//! The two records (one per process).
struct ResultStorage {
  std::int64_t regression = 0;     //!< size of the regression results' storage (0: none set aside)
  std::int64_t cross_moments = 0;  //!< size of the cross-moment results' storage (0: none set aside)
};

//! The records.
ResultStorage& GetResultStorage();
//! Clears the regression record (REL with REG).
void ClearRegressionStorage();
//! Clears the cross-moment record (REL with CMO).
void ClearCrossMomentStorage();
//! Both records cleared (interpreter reset, tests).
void ResetResultStorage();

}  // namespace quob::estimation

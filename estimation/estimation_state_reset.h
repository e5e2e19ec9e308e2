// The reset of estimation's process-wide state, which refers to series and so cannot
// outlive the series tables.
#pragma once

namespace quob::estimation {

//! Empties the instrument list, the cross-moment state, the last regression with its saved
//! copies, the current pair list and the last parsed regressor card (interpreter reset, tests).
void ResetEstimationState();
//! Makes every reset of the data model call ResetEstimationState first (start-up).
void InstallEstimationReset();

}  // namespace quob::estimation

// LINREG's standard estimation report and its covariance table.
#pragma once
#include "instructions/regression/linear/linreg_instruction.h"

namespace quob::regression {

//! Lays out the standard report of a LINREG result (publishing the fit statistics it
//! computes), prints it when PRINT is on and shows the covariance table when VCV is on.
void ReportLinreg(LinregResult& result, const LinregRequest& request);

}  // namespace quob::regression

// Tests on the last regression (TEST, EXCLUDE, SUMMARIZE, CDF) and its linear restrictions
// (RESTRICT, MRESTRICT).
#pragma once

namespace quob::regression {

void InstrTES();  //!< TEST: selected coefficients equal given values
void InstrEXC();  //!< EXCLUDE: listed regressors have zero coefficients
void InstrSUM();  //!< SUMMARIZE: a linear combination or a function of the coefficients
void InstrCDF();  //!< CDF: the significance of a given statistic
void InstrRES();  //!< RESTRICT: restrictions read from supplementary cards
void InstrMRE();  //!< MRESTRICT: restrictions R b = r given as matrices

//! The engine of both restriction instructions, on the test frame's R' and r; the
//! residual-series parameter is at the given position, the coefficient series after it.
void RestrictedFit(int residual_position);

//! Registers the handlers of these instructions with the dispatcher.
void InstallHypothesisHandlers();

}  // namespace quob::regression

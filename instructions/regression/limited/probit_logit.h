// PRB and LGT: probit and logit models of a two-valued outcome by maximum likelihood.
#pragma once

#include "estimation/least_squares/estimation_report.h"
#include "instructions/regression/limited/limited_dep_frame.h"

namespace quob::regression {

//! Minus the log likelihood; with derivatives also the gradient, the Hessian and the
//! generalised residuals (and the score rows when they are kept).
double EvaluateProbitLogit(const double* b, LimitedDepModel& model, bool derivatives);
//! The value-only form for the step search.
double EvaluateProbitLogitValue(const double* b, LimitedDepModel& model);
//! The fit lines at b, "%LOGL", "%NCORRECT" and "%RSQUARED"; the fitted probability of
//! each usable observation's outcome goes to the target when given.
void ProbitLogitStatistics(estimation::REGOUT& report, estimation::RegressionResults& results,
                           LimitedDepModel& model, const double* b, language::SERIES* probabilities);

//! The instruction: 0 PRB, 1 LGT.
void InstrPRB(int logit);
//! Registers the PRB and LGT handlers with the dispatcher.
void InstallProbitLogitHandlers();

}  // namespace quob::regression

// The observation likelihood driver and the discrete-choice likelihoods: binary probit,
// logit and extreme value, ordered models, Poisson counts, the multinomial logit and the
// conditional logit. Each evaluator answers minus the log likelihood.
#pragma once
#include <cstdint>

#include "instructions/regression/limited/limited_dep_frame.h"

namespace quob::regression {

//! The generic driver over the sample through the model's observation slots.
double EvaluateModel(const double* b, LimitedDepModel& m, bool derivatives);
double EvaluateMultinomial(const double* b, LimitedDepModel& m, bool derivatives);
double EvaluateConditionalLogit(const double* b, LimitedDepModel& m, bool derivatives);

//! gradient -= d1 x, Hessian += d2 x x' over the first k parameters (weight included in
//! d1 and d2); the score row d1 x when the rows are kept.
void AccumulateIndexDerivs(LimitedDepModel& m, double d1, double d2);
//! cuts = (missing, b(k+1), ..., b(k+K-1), missing).
void BuildCutArray(std::int64_t entry, const double* b, LimitedDepModel& m);

//! Observation functions of the two-outcome and count models (y the coded outcome).
double BinaryValue(double z, double y, LimitedDepModel& m);
double BinaryDerivs(double z, double y, LimitedDepModel& m);
double PoissonValue(double z, double y, LimitedDepModel& m);
double PoissonDerivs(double z, double y, LimitedDepModel& m);
//! Ordered models (y the category code 0 to K-1).
double OrderedValue(double z, double y, LimitedDepModel& m);
double OrderedDerivs(double z, double y, LimitedDepModel& m);

//! The distribution function of the model's distribution (1 probit, 2 logit, 3 extreme value).
double ChoiceCDF(int distribution, double x);

}  // namespace quob::regression

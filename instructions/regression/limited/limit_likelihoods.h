// Observation functions of the normal regression with truncated, censored or interval
// observations, in the parameterisation gamma = beta/sigma and h = 1/sigma.
#pragma once
#include <cstdint>

#include "instructions/regression/limited/limited_dep_frame.h"

namespace quob::regression {

//! The derivatives of one observation's log likelihood l: d_z = dl/dz, d_zz = -d2l/dz2,
//! d_h = dl/dh, d_zh = -d2l/dzdh, d_hh = -d2l/dh2.
struct ScaleDerivs {
  double z = 0, zz = 0, h = 0, zh = 0, hh = 0;
};

//! h, U, L and the weight of the observation at the data entry.
void SetObservationLimits(std::int64_t entry, const double* b, LimitedDepModel& m);
double CensoredLogLik(double z, double y, LimitedDepModel& m);
double TruncatedLogLik(double z, double y, LimitedDepModel& m);
double IntervalLogLik(double z, double y, LimitedDepModel& m);
double CensoredDerivs(double z, double y, LimitedDepModel& m);
double TruncatedDerivs(double z, double y, LimitedDepModel& m);
double IntervalDerivs(double z, double y, LimitedDepModel& m);
//! Gradient and Hessian of minus the log likelihood from the weighted record; the score row.
void AccumulateScaleDerivs(LimitedDepModel& m, const ScaleDerivs& d);

}  // namespace quob::regression

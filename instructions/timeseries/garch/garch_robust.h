// The middle matrix of GARCH's robust covariance when a lag window or clusters are asked for.
#pragma once
#include <vector>

#include "estimation/least_squares/estimation_sample.h"
#include "instructions/timeseries/garch/garch_driver.h"

namespace quob::timeseries {

//! With CLUSTER, LAGS, LWINDOW or LWFORM given: the clustered or lag-window middle of the
//! stored derivative rows over the sample into middle (packed); false when none is given.
bool GarchWindowedMiddle(GarchRun& run, const estimation::ESample& sample, std::vector<double>& middle);

}  // namespace quob::timeseries

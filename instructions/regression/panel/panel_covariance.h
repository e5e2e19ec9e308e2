// The robust covariance of the panel regressions: clustered, lag-window or White's
// sandwich of the regressors a method actually uses and its residuals.
#pragma once
#include <vector>

#include "estimation/least_squares/regression_results.h"
#include "instructions/regression/linear/linreg_instruction.h"
#include "instructions/transform/compiled_formula.h"

namespace quob::regression {

//! What the covariance options ask for.
struct PanelRobustRequest {
  bool on = false;
  std::vector<double> clusters;  //!< entry-indexed CLUSTER values (empty: no clusters)
  LagWindow window;
  double lag_setting = 0;
};

//! The option numbers of ROBUST, LAGS, LWINDOW and LWFORM.
struct PanelRobustOptions {
  int robust, lags, window, form;
};

//! Reads the options: clusters of the CLUSTER values, else the lag window of LWINDOW, LAGS
//! and LWFORM (a damped window, and lags without a window, use flat weights). Error 601
//! for a weight vector without data.
PanelRobustRequest ReadPanelRobust(estimation::ESample& sample, const transform::CompiledFormula& cluster,
                                   const PanelRobustOptions& options);

//! The record's covariance becomes the sandwich with itself as the bread, over the used
//! regressors (entry-indexed columns) and the record's residuals, times scale (mode 2).
void ApplyPanelRobust(estimation::RegressionResults& r, const PanelRobustRequest& request,
                      const std::vector<std::vector<double>>& used, double scale);

}  // namespace quob::regression

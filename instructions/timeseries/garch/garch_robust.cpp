// GARCH's robust covariance with a lag window or clusters: the derivative rows go through
// the shared sandwich engines.
#include "instructions/timeseries/garch/garch_robust.h"

#include <cmath>

#include "estimation/covariance/covariance_engines.h"
#include "estimation/instruction_options.h"
#include "instructions/regression/linear/linreg_instruction.h"
#include "instructions/regression/option_formula.h"
#include "instructions/timeseries/garch/garch_options.h"
#include "language/matrix.h"
#include "language/reserved_variables.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {

// Builds the middle matrix of the sandwich covariance from the stored derivative rows, weighted by
// clusters or by a lag window. The cluster formula is looked at first and wins when lag options
// are given too; with neither, the function returns false and leaves middle untouched. Both
// branches only fill in the covariance options, and the shared tail turns the derivatives into
// rows and runs the engine on them. The options hold bare pointers into clusters and window, so
// those two are declared outside the branches and must live until SelectCovarianceMiddle returns.
bool GarchWindowedMiddle(GarchRun& run, const estimation::ESample& sample, std::vector<double>& middle) {
  const regression::OptionFormula cluster(kClu);
  const bool windowed = estimation::OptionGiven(kLag) || estimation::OptionGiven(kLwi) || estimation::OptionGiven(kLwf);
  if (cluster.OrNull() == nullptr && !windowed) return false;
  const std::int64_t n = run.k, first = sample.start, last = sample.end;
  estimation::ESample s = sample;
  estimation::CovarianceOptions options;
  regression::LagWindow window;
  std::vector<double> clusters;
  if (cluster.OrNull() != nullptr) {
    // Indexed by entry number rather than by offset from first, so the slots below first are
    // filler. An entry whose formula fails to evaluate keeps the missing value.
    clusters.assign(static_cast<std::size_t>(last + 1), runtime::MissingValue());
    for (std::int64_t t = first; t <= last; ++t) {
      // The formula is evaluated at the interpreter's current entry, so this must be set before
      // each Evaluate.
      language::GetInterpreterCells().current_entry = t;
      double v = 0;
      if (cluster.Evaluate(&v)) clusters[static_cast<std::size_t>(t)] = v;
    }
    options.kind = estimation::kWindowClustered;
    options.flags = estimation::kCovClustered;
    options.cluster_values = clusters.data();
    options.groups = estimation::GroupByValue(clusters.data(), s);
  } else {
    regression::CovarianceRequest request;
    request.robust = true;
    request.lags = estimation::OptionReal(kLag);
    request.lags_given = estimation::OptionGiven(kLag);
    request.window = estimation::OptionGiven(kLwi) ? static_cast<int>(estimation::OptionInteger(kLwi)) : regression::kWindowNone;
    request.damp = estimation::OptionReal(kDam);
    if (const auto* lwf = estimation::OptionObject<language::MATRIX>(kLwf)) {
      // Set even when the matrix holds no data; user_window then stays empty.
      request.user_window_given = true;
      if (lwf->RawData() != nullptr)
        request.user_window.assign(static_cast<const double*>(lwf->RawData()),
                                   static_cast<const double*>(lwf->RawData()) + lwf->ElementCount());
    }
    window = regression::ResolveLagWindow(request, s);
    options.kind = window.kind;
    options.flags = estimation::kCovLagWindow;
    // The request carries the signed damping and lags into ResolveLagWindow, while the engine gets
    // their magnitudes.
    options.damping = std::fabs(request.damp);
    options.lag_setting = std::fabs(request.lags);
    options.lags = window.lags;
    options.window = window.weights.empty() ? nullptr : window.weights.data();
    options.symmetric = window.symmetric;
  }
  std::vector<estimation::ColumnReader> columns;
  // Derivative arrays start at the first sample entry, but the reader is addressed by entry
  // number. Subtracting first lines them up: with first = 5, entry 5 reads element 0.
  for (std::int64_t i = 0; i < n; ++i)
    columns.push_back(estimation::ColumnReader::OfArray(run.Derivative(i) - first, first, last, 0));
  estimation::ColumnRows rows;
  estimation::ColumnRows::BuildFromColumns(rows, std::move(columns), &s);
  estimation::CovarianceContext context;
  estimation::CovarianceContext::Init(context, n, n, rows.source);
  context.options = &options;
  estimation::SelectCovarianceMiddle(context.middle.data(), nullptr, context, 0, s);
  middle = context.middle;
  return true;
}

}  // namespace quob::timeseries

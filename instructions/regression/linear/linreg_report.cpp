// LINREG's report: the standard estimation report of its results record.
#include "instructions/regression/linear/linreg_report.h"

#include "estimation/least_squares/estimation_report.h"

namespace quob::regression {

namespace {
// Passes one finished regression record through the shared report object in a fixed order: header,
// standard-error note, statistics, coefficient table, then output. The covariance table is a
// separate call made afterwards.
constexpr int kLinregStatistics = estimation::kStatDependent | estimation::kStatObservations |
                                  estimation::kStatResidualSums | estimation::kStatFit |
                                  estimation::kStatDurbinWatson | estimation::kStatJ |
                                  estimation::kStatLogLikelihood;  // 0x15F
}  // namespace

void ReportLinreg(LinregResult& result, const LinregRequest& request) {
  estimation::RegressionResults& r = result.record;
  estimation::REGOUT report(request.print);
  report.Header(r, request.title, "Linear Regression", result.method.c_str());
  report.StdErrorNote(r);
  report.Statistics(r, r.residuals, r.dependent_values, kLinregStatistics);
  estimation::REGTABLEOUTPUT table = estimation::REGTABLEOUTPUT::Of(r);
  table.show_errors = true;
  report.CoefficientTable(table);
  report.Output();
  // Depends on VCV alone: the print flag went to the report object above, not to this call, so the
  // table is requested even with PRINT off.
  if (request.vcv) estimation::ShowRegressionCovariance(r);
}

}  // namespace quob::regression

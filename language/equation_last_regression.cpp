// The source of the last regression and the equation made from it.
#include "language/equation_last_regression.h"

#include <algorithm>

#include "language/series_tables.h"
#include "runtime/errors/error_report.h"

namespace quob::language {
namespace {

// Fetches the last regression through an installed callback and turns it into an equation.
// FindLastRegression asks the callback, RequireLastRegression adds the check of the kind flags,
// and EQUATION::FromLastRegression copies terms and residuals from the view it gets. The callback
// is process-wide state, so one must be installed before an equation can be made.
constexpr int kNoLastRegression = 1401;

LastRegressionSource& Source() {
  static LastRegressionSource source = nullptr;
  return source;
}

// The own residual series takes "%RESIDS" over the sample, or becomes empty when it has no storage.
void TakeGlobalResiduals(EQUATION* eq, EntryRange sample) {
  const SERIES* resids = SpecialSeries(kSeriesResiduals);
  // A missing series, one without storage, a negative start or a reversed range such as 5 to 4
  // leaves the equation with empty residuals.
  if (resids == nullptr || !resids->HasStorage() || sample.first < 0 || sample.last < sample.first) {
    eq->SetResiduals(nullptr, {0, 0});
    return;
  }
  eq->residuals->Clear();
  SERIES::BeginWrite(eq->residuals, sample);
  for (std::int64_t t = sample.first; t <= sample.last; ++t)
    *static_cast<double*>(SERIES::EntryAddress(eq->residuals, t)) = resids->Value(t);
}

}  // namespace

LastRegressionSource SetLastRegressionSource(LastRegressionSource source) {
  LastRegressionSource previous = Source();
  Source() = source;
  return previous;
}

bool FindLastRegression(LastRegressionView* view) {
  *view = LastRegressionView{};
  // A source that succeeds but reports a negative count is treated as no regression; zero
  // regressors still pass.
  return Source() != nullptr && Source()(view) && view->count >= 0;
}

LastRegressionView RequireLastRegression(std::int64_t flags) {
  LastRegressionView view;
  if (!FindLastRegression(&view) || (view.flags & flags) != flags) runtime::ReportError(kNoLastRegression);
  return view;
}

void LoadRegressionTerms(EQUATION* eq, const LastRegressionView& r) {
  // The size is set first because the copies below write into the arrays of the equation.
  eq->SetSize(r.count);
  if (r.count > 0) {
    std::copy(r.terms, r.terms + r.count, eq->terms);
    std::copy(r.coefficients, r.coefficients + r.count, eq->Coefficients());
  }
  eq->dependent = r.dependent;
  eq->identity = false;
  eq->variance = r.variance;
}

void EQUATION::FromLastRegression() {
  const LastRegressionView r = RequireLastRegression(kRegressionMakesEquation);
  LoadRegressionTerms(this, r);
  TakeGlobalResiduals(this, r.sample);
}

}  // namespace quob::language

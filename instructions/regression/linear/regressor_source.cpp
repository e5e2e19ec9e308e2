/*
 * Settles the regressor pairs and the dependent variable separately. LASTREG takes precedence over
 * an EQUATION, and an EQUATION over a card, while a series given as parameter 1 is kept ahead of
 * the dependent variable of either stored source.
 */
#include "instructions/regression/linear/regressor_source.h"

#include "estimation/least_squares/regression_results.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/instructions/equation_handler_support.h"
#include "language/equation.h"
#include "runtime/errors/error_report.h"

namespace quob::regression {
namespace {

constexpr int kNoLastRegression = 1401;
constexpr int kNoSeries = 506;

}  // namespace

RegressorSource ReadRegressorSource(int last, int equation_option, int entries, std::int32_t required_kind) {
  RegressorSource out;
  out.dependent = transform::SeriesParameter(1);
  auto* equation = static_cast<language::EQUATION*>(interp::OptionPointer(equation_option));
  if (interp::OptionOn(last)) {
    // Every bit of required_kind must be set in the record's state; with the default 0 the mask
    // test passes for any existing regression.
    if (!estimation::LastRegressionExists() || (estimation::LastRegressionRecord().state & required_kind) != required_kind)
      runtime::ReportError(kNoLastRegression);
    const estimation::RegressionResults& r = estimation::LastRegressionRecord();
    out.pairs.assign(r.Pairs(), r.Pairs() + r.regressor_count);
    if (out.dependent == nullptr) out.dependent = r.dependent;
  } else if (equation != nullptr) {
    out.pairs = estimation::CopyRegressorList(equation, false);
    if (out.dependent == nullptr) out.dependent = equation->dependent;
  } else {
    // A card names no dependent variable, so here parameter 1 must have supplied it.
    out.pairs = interp::ReadRegressorCard(interp::OptionCount(entries));
  }
  if (out.dependent == nullptr) runtime::ReportError(kNoSeries);
  return out;
}

}  // namespace quob::regression

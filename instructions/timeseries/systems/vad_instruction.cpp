// VAD: adds a series at given lags, with zero coefficients, to the equation being modified.
#include <cstdint>
#include <vector>

#include "instructions/timeseries/systems/equation_modification.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/reader/dispatcher.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "interpreter/reader/system_definition.h"
#include "language/equation_listing.h"
#include "language/predefined_types.h"
#include "language/range_expansion.h"
#include "runtime/errors/error_report.h"

namespace quob::timeseries {
namespace {

// Extends the equation held in the shared modification state without disturbing its estimated
// terms. The instruction reads the series and its lags, loads the equation into a builder, appends
// the lags it lacks with coefficient 0 and builds the result back into the same equation. An
// equation must already be selected for modification, otherwise error 811 is raised.
enum Option : int { kPri };
constexpr int kErrNoTarget = 811;

}  // namespace

void InstrVAD() {
  interp::EquationModification& m = interp::GetEquationModification();
  if (m.flag == 0 || m.equation == nullptr) runtime::ReportError(kErrNoTarget);
  language::SERIES* series = transform::SeriesParameter(1);
  // Without a series the constant is added.
  if (series == nullptr) series = language::GetConstantSeries();
  const interp::ParameterBlock& block = interp::CurrentParameters();
  std::vector<std::int64_t> values;
  // Lag values start at parameter 3, and records of type 0 are passed over. With no values at all,
  // lag 0 is used.
  for (std::int64_t k = 3; k <= block.Count(); ++k)
    if (block.Record(k).type != 0) values.push_back(block.Record(k).value[0]);
  std::vector<std::int64_t> lags =
      values.empty() ? std::vector<std::int64_t>{0}
                     : language::ExpandToRanges(language::kTypeInteger, values.data(), static_cast<std::int64_t>(values.size()), false);
  if (lags.empty()) lags.push_back(0);
  language::EQUATION* target = m.equation;
  language::EquationBuilder builder;
  builder.Reset(target);
  for (const std::int64_t lag : lags) {
    bool present = false;
    // A term already there keeps its coefficient: adding lags 1 and 2 of X to an equation with
    // X{1} appends X{2} alone. The constant matches at any lag, so it cannot enter twice, and a
    // lag listed twice is found on its second pass.
    for (const auto& e : builder.entries)
      if (e.series == series && (e.lag == lag || language::IsConstantSeries(series))) present = true;
    if (!present) builder.entries.push_back({0.0, series, lag});
  }
  builder.Build(target, true);
  if (transform::OptionSwitch(kPri)) language::PrintEquationListing(*target);
}

}  // namespace quob::timeseries

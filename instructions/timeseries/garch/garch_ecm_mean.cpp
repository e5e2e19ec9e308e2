/*
 * Builds the mean of a GARCH model from a model with error-correction terms, as temporary series.
 * The system read from the model is rewritten and its design is built over entries 1 to the last
 * defined entry of its variables. Each variable's differences become a dependent, and each design
 * column becomes a lag-0 term of one equation with zero coefficients.
 */
#include "instructions/timeseries/garch/garch_ecm_mean.h"

#include <algorithm>
#include <cstring>

#include "estimation/least_squares/regression_results.h"
#include "instructions/timeseries/systems/error_correction.h"
#include "interpreter/reader/system_definition.h"
#include "language/equation.h"
#include "language/model.h"
#include "language/series.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

// A temporary series named after the label with the values over 1..last.
language::SERIES* TemporarySeries(const char* name, const std::vector<double>& values, std::int64_t last) {
  language::SERIES* s = language::SERIES::Create(0);
  s->SetName(name);
  auto* base = static_cast<double*>(language::SERIES::BeginWrite(s, {1, last}));
  // Both sides refer to entry t: values is indexed by the entry itself, so it needs last + 1
  // elements and element 0 is not read, while base counts from the first stored entry.
  for (std::int64_t t = 1; t <= last; ++t) base[t - s->StorageFirst()] = values[static_cast<std::size_t>(t)];
  return s;
}

}  // namespace

GarchEcmMean ErrorCorrectionMean(language::MODEL* model) {
  const interp::SystemDefinition s = SystemOfModel(model);
  const std::vector<language::EQUATION*> rewritten = SubstitutedErrorCorrection(s);
  // The composite regressors' values wherever the data give them.
  std::int64_t last = 1;
  for (const language::SERIES* v : s.variables) last = std::max(last, v->DefinedLast());
  estimation::ESample e;
  e.start = 1;
  e.end = last;
  ErrorCorrectionDesign d;
  BuildErrorCorrectionDesign(d, s, rewritten, e);
  GarchEcmMean out;
  for (const language::SERIES* v : s.variables) {
    std::vector<double> dy = DifferencedValues(v, e);
    out.dependents.push_back(TemporarySeries(v->Name(), dy, last));
  }
  out.regressors = language::EQUATION::Create(0);
  out.regressors->SetSize(d.b);
  for (std::int64_t j = 0; j < d.b; ++j) {
    // A label filling its whole slot has no closing null; the extra zeroed byte supplies it.
    char label[estimation::kLabelSize + 1] = {};
    std::strncpy(label, d.labels.data() + j * static_cast<std::int64_t>(estimation::kLabelSize), estimation::kLabelSize);
    out.regressors->terms[j] = {TemporarySeries(label, d.values[static_cast<std::size_t>(j)], last), 0};
    out.regressors->Coefficients()[j] = 0.0;
  }
  return out;
}

}  // namespace quob::timeseries

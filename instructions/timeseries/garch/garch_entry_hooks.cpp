// GARCH's formulas evaluated while the likelihood runs.
#include "instructions/timeseries/garch/garch_entry_hooks.h"

#include "estimation/instruction_options.h"
#include "instructions/timeseries/garch/garch_options.h"
#include "instructions/timeseries/garch/garch_series_io.h"
#include "interpreter/machine/expression_machine.h"
#include "language/reserved_variables.h"

namespace quob::timeseries {
namespace {

// Sets both copies of the current entry to t before evaluating, so the formula sees entry t; with
// no code neither is touched. The expression's value is dropped, so a formula acts only through
// what it assigns.
void RunAt(std::vector<std::int64_t>& code, std::int64_t t) {
  if (code.empty()) return;
  interp::CurrentEntry() = language::GetInterpreterCells().current_entry = t;
  std::int64_t type = 0;
  interp::EvalExpr(&type, code.data());
}

void Put(language::SERIES* s, std::int64_t t, double v) {
  if (s != nullptr) *static_cast<double*>(language::SERIES::EntryAddress(s, t)) = v;
}

}  // namespace

GarchEntryHooks* GarchEntryHooks::FromOptions(GarchEntryHooks& h, const estimation::ESample& sample, std::int64_t n) {
  h.startup = estimation::OptionCode(kSta);
  h.h_adjust = estimation::OptionCode(kHad);
  h.u_adjust = estimation::OptionCode(kUad);
  // Without a formula the targets are not opened here.
  if (h.startup.empty() && h.h_adjust.empty() && h.u_adjust.empty()) return nullptr;
  h.start = sample.start;
  h.hseries = estimation::OptionObject<language::SERIES>(kHse);
  h.resids = estimation::OptionObject<language::SERIES>(kRes);
  h.rse = GarchSeriesVector(kRse, n);
  std::vector<language::SERIES*> targets(h.rse);
  // The whole sample range is opened for writing once, so that Put can later store single entries
  // through their addresses.
  targets.push_back(h.hseries);
  targets.push_back(h.resids);
  for (language::SERIES* s : targets)
    if (s != nullptr) language::SERIES::BeginWrite(s, {sample.start, sample.end});
  return &h;
}

void GarchEntryHooks::Startup() { RunAt(startup, start); }

void GarchEntryHooks::AfterVariance(std::int64_t t, double h) {
  // The value goes in before the formula runs, so HADJUST can read the variance of its own entry.
  // With start 101, position 0 is entry 101.
  Put(hseries, start + t, h);
  RunAt(h_adjust, start + t);
}

void GarchEntryHooks::AfterResiduals(std::int64_t t, const double* u, std::int64_t n) {
  Put(resids, start + t, u[0]);
  // Bounded by both the series given and the n residuals, so neither array is overrun.
  for (std::size_t i = 0; i < rse.size() && static_cast<std::int64_t>(i) < n; ++i) Put(rse[i], start + t, u[i]);
  RunAt(u_adjust, start + t);
}

}  // namespace quob::timeseries

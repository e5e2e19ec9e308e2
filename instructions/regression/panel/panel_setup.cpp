// Grouping of the panel instructions: GROUP values, BLOCK with ORG, or the panel calendar.
#include "instructions/regression/panel/panel_setup.h"

#include "estimation/least_squares/stored_series.h"
#include "instructions/transform/entry_scope.h"
#include "instructions/transform/handler_arguments.h"
#include "language/series.h"
#include "language/working_calendar.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::regression {
namespace {

// Loads values into arrays indexed by entry and works out how entries divide into individuals and
// periods. SetUpPanelGrouping tries GROUP, then BLOCK with ORG, then the panel calendar; the first
// one present fills the statistics record, and with none of them an error is reported. The value
// arrays hold one element more than the last entry, so element e belongs to entry e and element 0
// stays missing.
constexpr int kBadValue = 1502, kNoGrouping = 210;

}  // namespace

void FormulaEntryValues(language::ESample& s, const transform::CompiledFormula& f, std::vector<double>& out) {
  transform::EntryScope scope;
  const double* v = language::ESample::EvaluateSeries(s, &f, 1);
  out.assign(static_cast<std::size_t>(s.end + 1), runtime::MissingValue());
  // Evaluated values begin at the sample start: for a sample of 5 to 8, v[0] goes to out[5] and
  // out[1] to out[4] stay missing. A null result leaves the whole array missing.
  for (std::int64_t e = s.start; v != nullptr && e <= s.end; ++e) out[static_cast<std::size_t>(e)] = v[e - s.start];
}

std::vector<double> EntryIndexedValues(const language::SERIES* series, std::int64_t last) {
  std::vector<double> values(static_cast<std::size_t>(last + 1), runtime::MissingValue());
  estimation::StoredSeries stored;
  // The stored form is read where the series offers one; otherwise each value is fetched through
  // Value.
  if (estimation::StoredSeries::Of(series, &stored))
    for (std::int64_t e = 1; e <= last; ++e) values[static_cast<std::size_t>(e)] = stored.At(e);
  else
    for (std::int64_t e = 1; e <= last; ++e) values[static_cast<std::size_t>(e)] = series->Value(e);
  return values;
}

void SetUpPanelGrouping(const char* instruction, language::ESample& s, const transform::CompiledFormula& group,
                        const PanelLayoutOptions& options, PanelSetup& setup) {
  estimation::PanelStats& stats = setup.stats;
  const runtime::ECalendar& cal = language::WorkingCalendar();
  if (group.Given()) {
    transform::EntryScope scope;
    const double* v = language::ESample::EvaluateSeries(s, &group, 1);
    // The values stay in setup because WriteGroupLists later matches entries to group keys with
    // them.
    setup.group_values.assign(static_cast<std::size_t>(s.end + 1), runtime::MissingValue());
    for (std::int64_t e = s.start; v != nullptr && e <= s.end; ++e)
      setup.group_values[static_cast<std::size_t>(e)] = v[e - s.start];
    setup.by_group = true;
    estimation::PanelGroupsFromSeries(s, stats, setup.groups, setup.search, setup.group_values.data());
    return;
  }
  // A negative option number means that the calling instruction has no such option.
  const std::int64_t block = options.block >= 0 ? transform::OptionInteger(options.block) : 0;
  const bool block_given = options.block >= 0 && transform::OptionGiven(options.block);
  if (block_given) {
    if (block < 1) runtime::ReportError(kBadValue, "BLOCK", static_cast<long>(block), ">0");
    // Rounds up so that a partly filled last block counts: s.end = 23 with BLOCK = 5 gives 22 / 5
    // + 1 = 5.
    const std::int64_t k = (s.end - 1) / block + 1;
    const bool by_period = options.org >= 0 && transform::OptionInteger(options.org) == 2;
    stats.record.periods = block;
    stats.block_size = block;
    stats.blocks = k;
    // ORG = 2 swaps the roles of block and position. With s.end = 12 and BLOCK = 4 there are 3
    // blocks: normally 3 individuals over 4 periods, with ORG = 2 instead 4 individuals over 3
    // periods.
    stats.n = by_period ? block : k;
    stats.t = by_period ? k : block;
    stats.by_blocks = !by_period;
    estimation::PanelTriples(by_period ? estimation::PanelLayout::kByPeriod : estimation::PanelLayout::kByIndividual,
                             stats.individual, stats.period);
    return;
  }
  // Each calendar record is one individual's run of periods: length 40 and s.end = 100 give 99 /
  // 40 + 1 = 3 individuals.
  if (cal.panel_kind == runtime::kPanel && cal.RecordLength() > 0) {
    const std::int64_t t = cal.RecordLength();
    stats.record.periods = t;
    stats.block_size = t;
    stats.t = t;
    stats.n = stats.blocks = (s.end - 1) / t + 1;
    stats.by_blocks = true;
    estimation::PanelTriples(estimation::PanelLayout::kByIndividual, stats.individual, stats.period);
    return;
  }
  runtime::ReportError(kNoGrouping, instruction, "BLOCK or GROUP or panel CALENDAR", static_cast<long>(s.end));
}

}  // namespace quob::regression

// Graph cards: a series' own range from its storage when ends are omitted; the graph range
// is the union of the cards' ranges, completed from the workspace defaults.
#include "instructions/graphs/graph_series_range.h"

#include <algorithm>
#include <bit>

#include "instructions/transform/compiled_formula.h"
#include "instructions/transform/default_range.h"
#include "instructions/transform/series/series_access.h"
#include "interpreter/expression/expr_code.h"
#include "interpreter/expression/opcodes.h"
#include "language/series.h"
#include "runtime/errors/error_report.h"

namespace quob::graphinstr {
namespace {

// Fits each series of a graph to its entries and joins the fitted ranges into the one range that
// the graph covers. FitGraphSeries gives a record whose values point into the series' own storage,
// so the record does not own them. GraphRangeOf takes the smallest first and the largest last
// entry of those records, falls back on the workspace defaults and then applies the sample. The
// remaining functions hand out the mask and recognise a formula that is just 0.
constexpr int kErrNoSeries = 506;
constexpr int kErrEmpty = 514;
constexpr int kErrNoEntries = 510;
constexpr int kErrBackwards = 511;

}  // namespace

GraphSeriesRange FitGraphSeries(language::SERIES* series, std::int64_t start, std::int64_t end) {
  if (series == nullptr) runtime::ReportError(kErrNoSeries);
  language::ESample s;
  s.start = start, s.end = end;
  // Marks the range as unfinished so that FitToSeries can fill the omitted ends; if it is still
  // pending afterwards, the series is reported as empty.
  s.pending = start == kEntryNotGiven || end == kEntryNotGiven;
  language::ESample::FitToSeries(s, series, 0);
  GraphSeriesRange g;
  g.series = series;
  g.name = std::string(series->Name()).substr(0, 32);
  if (s.pending || s.start == transform::kEmpty || s.end == transform::kEmpty)
    runtime::ReportError(kErrEmpty, "Empty", series->Name());
  g.first = s.start, g.last = s.end;
  if (g.last < g.first) return g;  // a reversed range: the graph range reports it
  auto* storage = static_cast<double*>(language::SERIES::Reserve(series, {g.first, g.last}, "Using"));
  // The pointer is moved so that values[0] is entry first: with storage from entry 1 and first 5,
  // it moves on by 4.
  g.values = storage + (g.first - series->StorageFirst());
  return g;
}

language::ESample GraphRangeOf(const std::vector<GraphSeriesRange>& series, const transform::CompiledFormula& smpl) {
  language::ESample s;
  for (const GraphSeriesRange& g : series) {
    if (s.start == kEntryNotGiven || g.first < s.start) s.start = g.first;
    if (s.end == kEntryNotGiven || g.last > s.end) s.end = g.last;
  }
  const language::SampleState& state = language::GetSampleState();
  // With no series both ends are still not given here. The SMPL start is used, or else entry 1.
  if (s.start == kEntryNotGiven) s.start = state.smpl_start != kEntryNotGiven ? state.smpl_start : 1, s.start_defaulted = true;
  if (s.end == kEntryNotGiven) {
    s.end = state.smpl_end != kEntryNotGiven ? state.smpl_end : state.default_length, s.end_defaulted = true;
    if (s.end == kEntryNotGiven) runtime::ReportError(513);
  }
  if (s.end < s.start) {
    // The error depends on where the ends came from: a reversed range with a defaulted end counts
    // as having no entries, while one built from the series' own ends is reported as backwards.
    if (s.start_defaulted || s.end_defaulted) runtime::ReportError(kErrNoEntries);
    runtime::ReportError(kErrBackwards, static_cast<long>(s.start), static_cast<long>(s.end));
  }
  language::ESample::ApplySmpl(s, smpl.OrNull());
  // The range can be in order and still have every entry excluded by the sample, so the count is
  // tested after the mask is applied.
  if (language::ESample::Count(s) == 0) runtime::ReportError(kErrNoEntries);
  return s;
}

const std::int16_t* MaskFrom(const language::ESample& sample) { return transform::MaskFromStart(sample); }

bool IsConstantZero(const transform::CompiledFormula& formula) {
  const std::int64_t* c = formula.Code();
  // The code must be a single two-word instruction, an opcode and its operand. A longer formula
  // that works out to 0 is therefore not recognised.
  if (c == nullptr || c[interp::kHeaderEnd] != interp::kHeaderWords + 2) return false;
  const std::int64_t op = c[interp::kHeaderWords], v = c[interp::kHeaderWords + 1];
  // The operand of a real constant is stored as its bits, so it is cast back before the
  // comparison; -0.0 also counts as 0.
  return (op == interp::kOpPushInteger && v == 0) || (op == interp::kOpPushReal && std::bit_cast<double>(v) == 0.0);
}

}  // namespace quob::graphinstr

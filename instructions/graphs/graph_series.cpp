// Series ranges and the graph range.
#include "instructions/graphs/graph_series.h"

#include <string>

#include "instructions/transform/default_range.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::graphinstr {
namespace {

// Prepares the data of a graph: it fits each series to a range, merges the ranges, applies the
// sample and evaluates formulas over the outcome. FitGraphSeries comes first, because it reserves
// the storage that SeriesItem then points into without copying. Unite gathers the fitted ranges
// into the pair that CompleteGraphRange turns into a sample. The last two functions find and
// report values that a logarithmic scale cannot show.
constexpr int kNoSeries = 506;
constexpr int kBackwards = 511;
constexpr int kNoEntries = 510;
constexpr int kNonPositiveForLog = 4822;

}  // namespace

void FitGraphSeries(language::SERIES* series, std::int64_t* start, std::int64_t* end) {
  if (series == nullptr) runtime::ReportError(kNoSeries);
  std::int64_t first = language::kSeriesNone, last = language::kSeriesNone;
  series->DefinedRange(&first, &last);
  const bool start_given = *start != transform::kNotGiven, end_given = *end != transform::kNotGiven;
  if (!start_given) *start = first;
  if (!end_given) *end = last;
  // Only two given ends are compared here. A given start of 50 with a defined end of 40 passes
  // this test and goes on to Reserve as 50..40.
  if (start_given && end_given && *start > *end)
    runtime::ReportError(kBackwards, static_cast<long>(*start), static_cast<long>(*end));
  // One unknown end makes both unknown, so Reserve never gets a range with just one real end.
  if (*start == language::kSeriesNone || *end == language::kSeriesNone) *start = *end = language::kSeriesNone;
  language::SERIES::Reserve(series, {*start, *end}, "Using");
}

graphics::GraphSeriesItem SeriesItem(const language::SERIES* series, std::int64_t first, std::int64_t last) {
  graphics::GraphSeriesItem item;
  item.first = first;
  item.last = last;
  if (series != nullptr && first <= last)
    item.data = static_cast<const double*>(language::SERIES::EntryAddress(series, first));
  // Without data the item becomes empty: first 5 gets last 4, so a loop from first to last does
  // not run.
  if (item.data == nullptr) item.last = item.first - 1;
  return item;
}

void Unite(std::int64_t* first, std::int64_t* last, std::int64_t start, std::int64_t end) {
  // A reversed range adds nothing. Otherwise the pair grows: 3..10 joined with 1..7 becomes 1..10.
  if (start > end) return;
  if (*first == transform::kNotGiven || start < *first) *first = start;
  if (*last == transform::kNotGiven || end > *last) *last = end;
}

language::ESample CompleteGraphRange(std::int64_t first, std::int64_t last, const transform::CompiledFormula& sample) {
  language::ESample s;
  s.start = first;
  s.end = last;
  // The ends are completed before the sample formula is applied, since the formula is evaluated
  // over them.
  language::ESample::Check(s);
  if (sample.Given()) {
    language::ESample::ApplySmpl(s, &sample);
    if (language::ESample::Count(s) == 0) runtime::ReportError(kNoEntries);
  }
  return s;
}

std::vector<double> FormulaValues(const language::ESample& range, const transform::CompiledFormula& formula) {
  std::vector<double> values;
  if (!formula.Given()) return values;
  language::ESample copy = range;
  // The mask is dropped on a copy, so the formula is evaluated without the sample's exclusions and
  // the caller's range keeps its mask. Element k of the result belongs to entry range.start + k.
  copy.mask = nullptr;
  const double* v = language::ESample::EvaluateSeries(copy, &formula, 0);
  const std::int64_t n = range.end - range.start + 1;
  values.assign(static_cast<std::size_t>(n), 0.0);
  // A given formula without a result yields zeros, one for each entry; an empty vector is left to
  // mean that no formula was given.
  if (v == nullptr) return values;
  for (std::int64_t k = 0; k < n; ++k) values[static_cast<std::size_t>(k)] = runtime::IsValidValue(v[k]) ? v[k] : 0.0;
  return values;
}

std::string SeriesLabel(const language::SERIES* series) {
  char name[17] = {};
  language::SeriesNameOf(series, name);
  return std::string(name).substr(0, 32);
}

NonPositiveValue FirstNonPositive(const graphics::GraphFamily& family, const graphics::GraphSeriesItem* items,
                                  std::int64_t count) {
  for (std::int64_t i = 0; i < count; ++i)
    for (std::int64_t e = family.start; e <= family.end; ++e) {
      double v = 0;
      // Items are searched in order, each over the whole family range, so a hit in item 0 at entry
      // 90 comes before one in item 1 at entry 2.
      if (family.Kept(e) && items[i].ValueAt(e, &v) && !(v > 0)) return {i, e, v};
    }
  return {};
}

void ReportNonPositiveForLog(const char* option, const char* what, const NonPositiveValue& found) {
  // A logarithmic scale cannot place such a value: the graph would look right and not be.
  runtime::ReportError(kNonPositiveForLog, option, what, found.value, static_cast<long>(found.entry));
}

}  // namespace quob::graphinstr

// NPREG: the regression function of one series on another at a grid of points, by
// Nadaraya-Watson kernel regression, local linear fits or nearest-neighbour means.
#include <algorithm>
#include <cmath>
#include <vector>

#include "estimation/least_squares/estimation_sample.h"
#include "estimation/nonparametric/nonparametric.h"
#include "instructions/regression/entry_parameter.h"
#include "instructions/regression/entry_values.h"
#include "instructions/regression/option_formula.h"
#include "instructions/regression/programming/programming_instructions.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/instructions/equation_handler_support.h"
#include "language/reserved_variables.h"
#include "language/sample.h"
#include "language/series.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"
#include "runtime/order_statistics.h"

namespace quob::regression {
namespace {

// Estimates the mean of y given x at a grid of points and writes it to a fit series. InstrNPR
// settles the sample, copies both series into entry-indexed arrays, sorts the included x values,
// reads or builds the grid, and hands raw pointers to one of three estimators. The sorted x values
// supply both the ends of a built grid and the default kernel bandwidth, so the entry map must be
// in place before they are collected.
enum NpregOption : int { kTyp, kGri, kBan, kFra, kMax, kMet, kSmp, kSpr, kWei, kSmo, kShu };
constexpr int kMissingParameter = 403;
constexpr int kNotAllowed = 1502;
constexpr int kBadValue = 1505;
constexpr std::int64_t kGridInput = 2, kLocalLinear = 2, kNearest = 3;
constexpr std::int64_t kNoDefault = -32766;

// Entry-indexed values of a series over 0..last.
std::vector<double> ByEntry(const language::SERIES* series, std::int64_t last) {
  // Holds last + 1 values, entry 0 included, so an entry number is an index with no offset.
  std::vector<double> v(static_cast<std::size_t>(last + 1));
  for (std::int64_t t = 0; t <= last; ++t) v[static_cast<std::size_t>(t)] = series->Value(t);
  return v;
}

}  // namespace

// The weights, map and data vectors live in this function because s and the estimators only borrow
// pointers to them.
void InstrNPR() {
  language::SERIES* y = transform::SeriesParameter(1);
  language::SERIES* x = transform::SeriesParameter(2);
  estimation::ESample s;
  s.start = EntryParameter(3);
  s.end = EntryParameter(4);
  s.pending = true;
  const OptionFormula smpl(kSmp), weight(kWei);
  language::ESample::FitToSeries(s, y, 0);
  language::ESample::FitToSeries(s, x, 0);
  language::ESample::ApplySmpl(s, smpl.OrNull());
  language::ESample::DropMissing(s, y, 0);
  language::ESample::DropMissing(s, x, 0);
  // Read before Normalize and Check, so the shuffle branch below tests the state as it stood
  // before those calls.
  const bool no_default_length = language::GetSampleState().default_length == kNoDefault;
  language::ESample::Normalize(s);
  std::vector<double> weights = EntryValues(s, weight.OrNull(), 1);
  language::ESample::Check(s);
  std::vector<std::int64_t> map;
  if (auto* shuffle = transform::OptionSeries(kShu)) {
    // A first range fixes the defaults: SMPL becomes 1 .. end, without a list.
    if (no_default_length) {
      language::SampleState& g = language::GetSampleState();
      g.smpl_start = 1;
      g.smpl_end = s.end;
      g.exclusion_list.clear();
      g.smpl_set = false;
    }
    const auto* data = static_cast<const std::int64_t*>(language::SERIES::Reserve(shuffle, {s.start, s.end}, "Using"));
    // The map is indexed by entry, with 0 below the start, while data begins at the shuffle
    // series' first stored entry, hence the two different offsets.
    map.assign(static_cast<std::size_t>(s.end + 1), 0);
    for (std::int64_t t = s.start; t <= s.end; ++t) map[static_cast<std::size_t>(t)] = data[t - shuffle->StorageFirst()];
    s.entry_map = map.data();
    estimation::ESample::CheckEntryMap(s, s.start, s.end);
  }
  language::SERIES* grid = transform::SeriesParameter(5);
  language::SERIES* fit = transform::SeriesParameter(6);
  if (grid == nullptr) runtime::ReportError(kMissingParameter, "NPREG", "grid");
  if (fit == nullptr) runtime::ReportError(kMissingParameter, "NPREG", "fit");
  language::SERIES::Reserve(y, {s.start, s.end}, "Using");
  language::SERIES::Reserve(x, {s.start, s.end}, "Using");
  const std::vector<double> yv = ByEntry(y, s.end), xv = ByEntry(x, s.end);

  // The sorted included x values (through the entry map) and their fractiles.
  std::vector<double> sorted;
  // Inclusion is tested at t but x is read at the mapped entry, so an entry the map names twice
  // counts twice in the fractiles.
  for (std::int64_t t = s.start; t <= s.end; ++t)
    if (s.Included(t) && runtime::IsValidValue(xv[static_cast<std::size_t>(s.Mapped(t))]))
      sorted.push_back(xv[static_cast<std::size_t>(s.Mapped(t))]);
  std::sort(sorted.begin(), sorted.end());
  // Fractile takes pointers to the values, so sorted must not grow or be reordered after this.
  std::vector<const double*> pointers(sorted.size());
  for (std::size_t i = 0; i < sorted.size(); ++i) pointers[i] = &sorted[i];
  const auto n = static_cast<std::int64_t>(sorted.size());
  auto fractile = [&](double q) { return runtime::Fractile(pointers.data(), n, q); };

  // The grid: read from the series, or K points evenly from the smallest x to the largest.
  std::int64_t first = 1, last = 0;
  std::vector<double> points;
  if (interp::OptionCount(kGri) == kGridInput) {
    language::SERIES::Reserve(grid, {1, 1}, "Using");
    // points[i] belongs to entry first + i, and the fit is written back over the same range.
    grid->DefinedRange(&first, &last);
    for (std::int64_t t = first; t <= last; ++t) points.push_back(grid->Value(t));
  } else {
    // A MAX below 1 means 100 points. Exactly 1 is refused because the spacing divides by k - 1.
    std::int64_t k = interp::OptionCount(kMax);
    if (k < 1) k = 100;
    if (k == 1) runtime::ReportError(kNotAllowed, "MAX", k, "at least 2");
    const double lo = n > 0 ? sorted.front() : 0.0, hi = n > 0 ? sorted.back() : 0.0;
    grid->Clear();
    auto* g = static_cast<double*>(language::SERIES::BeginWrite(grid, {1, k}));
    for (std::int64_t j = 1; j <= k; ++j) {
      // Both ends are included: with lo 0, hi 10 and k 5 the points are 0, 2.5, 5, 7.5 and 10. An
      // empty sample puts them all at 0.
      points.push_back(lo + static_cast<double>(j - 1) * (hi - lo) / static_cast<double>(k - 1));
      g[j - grid->StorageFirst()] = points.back();
    }
    grid->SetDefined(1, k);
    last = k;
  }
  const auto count = static_cast<std::int64_t>(points.size());
  std::vector<double> values(static_cast<std::size_t>(count), runtime::MissingValue());

  const std::int64_t method = interp::OptionCount(kMet);
  if (method == kLocalLinear || method == kNearest) {
    double fraction = interp::OptionWritten(kFra) ? interp::OptionRealValue(kFra) : 0.5;
    // Written as a negated range test so that NaN is refused too; a bad value only warns and falls
    // back to 0.5.
    if (!(fraction > 0.0 && fraction < 1.0)) {
      runtime::ReportWarning(kBadValue, "FRACTION", fraction, "in (0.0,1.0)");
      fraction = 0.5;
    }
    if (method == kLocalLinear) estimation::LocalLinearRegression(yv.data(), xv.data(), s, values.data(), points.data(), count, fraction);
    else estimation::NearestNeighbourMean(yv.data(), xv.data(), s, values.data(), points.data(), count, fraction);
  } else {
    const double q25 = fractile(0.25), q75 = fractile(0.75), q01 = fractile(0.01), q99 = fractile(0.99);
    const double shrink = std::pow(static_cast<double>(n), -0.2);
    // The interquartile range sets the width; if it is 0, as with many tied x values, the 1% to
    // 99% range does, and if that is 0 too h is 1. With n 32 shrink is 0.5, so quartiles 1 and 3
    // give 0.79 * 2 * 0.5 = 0.79.
    double h = q75 > q25 ? 0.79 * (q75 - q25) * shrink : q99 > q01 ? 0.2 * (q99 - q01) * shrink : 1.0;
    if (interp::OptionWritten(kSmo)) {
      const double smooth = interp::OptionRealValue(kSmo);
      if (smooth > 0.0) h *= smooth;
      else runtime::ReportWarning(kBadValue, "SMOOTHING", smooth, ">0");
    }
    // BANDWIDTH replaces h, so a valid one also overrides SMOOTHING, which only multiplies the
    // default. A refused value of either leaves h as it was.
    if (interp::OptionWritten(kBan)) {
      const double band = interp::OptionRealValue(kBan);
      if (band > 0.0) h = band;
      else runtime::ReportWarning(kBadValue, "BANDWIDTH", band, ">0");
    }
    if (!weights.empty()) {
      // An entry whose weight is missing or negative leaves the sample.
      if (s.mask == nullptr) language::ESample::AllocateMask(s);
      // A weight of 0 keeps its entry. The grid and h are already set by now, so exclusions here
      // change the fit but neither of those.
      for (std::int64_t t = s.start; t <= s.end; ++t) {
        const double w = weights[static_cast<std::size_t>(t)];
        if (!runtime::IsValidValue(w) || w < 0.0) s.Exclude(t);
      }
      s.weight = weights.data();
    }
    // Codes outside 1 to 6 are pulled to the nearer end: 0 becomes 1 and 9 becomes 6.
    const auto code = static_cast<int>(std::clamp<std::int64_t>(interp::OptionCount(kTyp), 1, 6));
    estimation::KernelRegression(yv.data(), xv.data(), s, values.data(), points.data(), count, code, h);
    language::SetReservedScalar("%EBW", h);
  }
  // A missing grid value has a missing fit.
  for (std::int64_t i = 0; i < count; ++i)
    if (!runtime::IsValidValue(points[static_cast<std::size_t>(i)])) values[static_cast<std::size_t>(i)] = runtime::MissingValue();

  fit->Clear();
  // With no grid points the fit is left cleared, since there is no range to write.
  if (count > 0) {
    auto* out = static_cast<double*>(language::SERIES::BeginWrite(fit, {first, last}));
    for (std::int64_t t = first; t <= last; ++t) out[t - fit->StorageFirst()] = values[static_cast<std::size_t>(t - first)];
    fit->SetDefined(first, last);
  }
}

}  // namespace quob::regression

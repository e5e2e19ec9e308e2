// PFORM: a panel series (the periods of individual 1, then individual 2, ...) built by
// stacking series, transposing blocks, repeating over a panel calendar, or placing each
// observation by its individual and time identifiers.
#include <algorithm>
#include <vector>

#include "estimation/panel/panel_grouping.h"
#include "instructions/regression/panel/panel_instructions.h"
#include "instructions/transform/default_range.h"
#include "instructions/transform/entry_scope.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/blocks/supplementary_cards.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/working_calendar.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::regression {
namespace {

// The values are the positions handed to the transform::Option... accessors, so renumbering one
// changes which option is read.
enum PformOption { kTra = 0, kBlo = 1, kInd = 2, kTim = 3, kInp = 4, kRep = 5, kTin = 6, kId = 7, kTid = 8, kSmp = 9 };
constexpr int kMissingParameter = 403, kCardCount = 703, kBadValue = 1502, kNoCalendar = 210, kNoData = 601;
constexpr int kEmptySeries = 514;

// n counts individuals and t periods per individual. Each builder lays the cell for 0-based
// individual i and period p at offset i * t + p of its output, and InstrPFO publishes t as %NOBS
// and n as %NGROUP.
struct Shape {
  std::int64_t n = 0, t = 0;
};

// The output's entries first..last, all missing, as a writable array from first.
double* FreshOutput(language::SERIES* out, std::int64_t first, std::int64_t last) {
  language::SERIES::BeginWrite(out, {first, last});
  auto* data = static_cast<double*>(language::SERIES::EntryAddress(out, first));
  std::fill(data, data + (last - first + 1), runtime::MissingValue());
  return data;
}

// The copy is taken before FreshOutput runs, because the output series may also be an input, and
// FreshOutput fills the output with missing values. Element 0 of the result is entry start, so
// callers subtract start from an entry number. The range must satisfy end >= start - 1, or the
// size goes negative.
std::vector<double> Values(const language::SERIES* series, std::int64_t start, std::int64_t end) {
  std::vector<double> v(static_cast<std::size_t>(end - start + 1));
  for (std::int64_t e = start; e <= end; ++e) v[static_cast<std::size_t>(e - start)] = series->Value(e);
  return v;
}

// Each listed series supplies l values, one per entry of the range. By default a series is one
// individual and the entries are its periods. With by_time a series is one period and each entry
// of the range is an individual.
Shape Stack(language::SERIES* out, const std::vector<language::SERIES*>& list, const language::ESample& s,
            bool by_time) {
  const std::int64_t f = static_cast<std::int64_t>(list.size()), l = s.end - s.start + 1;
  const Shape shape = by_time ? Shape{l, f} : Shape{f, l};
  std::vector<std::vector<double>> inputs;
  for (language::SERIES* series : list) inputs.push_back(Values(series, s.start, s.end));
  double* y = FreshOutput(out, 1, shape.n * shape.t);
  for (std::int64_t j = 0; j < f; ++j) {
    const std::int64_t first = std::max(s.start, list[static_cast<std::size_t>(j)]->DefinedFirst());
    const std::int64_t last = std::min(s.end, list[static_cast<std::size_t>(j)]->DefinedLast());
    // A series without data in the range only warns. Its cells stay missing and the shape is
    // unchanged, so the other series keep their positions.
    if (first > last || list[static_cast<std::size_t>(j)]->DefinedLast() < 1) {
      runtime::ReportWarning(kEmptySeries, "Empty", list[static_cast<std::size_t>(j)]->Name());
      continue;
    }
    for (std::int64_t i = first; i <= last; ++i) {
      // With two series over entries 5 to 7, entry 6 of the second (j = 1) goes to offset 1 * 3 +
      // 1 = 4 by default, and to 1 * 2 + 1 = 3 by time.
      const std::int64_t at = by_time ? (i - s.start) * f + j : j * shape.t + (i - s.start);
      y[at] = inputs[static_cast<std::size_t>(j)][static_cast<std::size_t>(i - s.start)];
    }
  }
  return shape;
}

// Reads the range as k consecutive blocks of b entries and writes, for each position p within a
// block, the k values found at that position. Position becomes the individual and block number
// becomes the period.
Shape Transpose(language::SERIES* out, language::SERIES* in, const language::ESample& s, std::int64_t b) {
  // Blocks are counted from entry 1, so the start is moved back to the first entry of its block.
  // With b = 4 and range 6 to 11, s0 = 6 - 5 % 4 = 5 and k = 6 / 4 + 1 = 2, covering entries 5 to
  // 12.
  const std::int64_t s0 = s.start - (s.start - 1) % b, k = (s.end - s0) / b + 1;
  const std::vector<double> x = Values(in, s0, s0 + b * k - 1);
  double* y = FreshOutput(out, s0, s0 + b * k - 1);
  for (std::int64_t p = 0; p < b; ++p)
    for (std::int64_t q = 0; q < k; ++q) {
      const std::int64_t source = s0 + q * b + p;
      // Completing the first and last blocks can add entries outside the range, such as 5 and 12
      // in the example above, and their cells stay missing. Entry 10 has q = 1 and p = 1 and lands
      // at offset 1 * 2 + 1 = 3.
      if (source >= s.start && source <= s.end) y[p * k + q] = x[static_cast<std::size_t>(source - s0)];
    }
  return {b, k};  // %NGROUP = B, %NOBS = K
}

// Spreads a short series over the whole panel. By time, each individual receives the same t
// values; otherwise value g + 1 is held constant over all periods of individual g.
Shape Repeat(language::SERIES* out, language::SERIES* in, const language::ESample& s, bool by_time) {
  const runtime::ECalendar& cal = language::WorkingCalendar();
  if (cal.panel_kind != runtime::kPanel || cal.RecordLength() < 1)
    runtime::ReportError(kNoCalendar, "PFORM(REPEAT)", "panel-dated CALENDAR");
  const std::int64_t t = cal.RecordLength();
  const std::int64_t length = std::max<std::int64_t>(language::GetSampleState().default_length, 1);
  // The individuals are the default length divided by the record length, rounded up: length 10
  // with t = 4 gives 9 / 4 + 1 = 3.
  const std::int64_t n = (length - 1) / t + 1;
  // The source entry runs up to t by time and up to n otherwise, so reading max(n, t) values
  // covers both modes.
  const std::vector<double> x = Values(in, 1, std::max(n, t));
  double* y = FreshOutput(out, 1, n * t);
  for (std::int64_t g = 0; g < n; ++g)
    for (std::int64_t p = 0; p < t; ++p) {
      const std::int64_t source = by_time ? p + 1 : g + 1;
      if (source >= s.start && source <= s.end) y[g * t + p] = x[static_cast<std::size_t>(source - 1)];
    }
  return {n, t};
}

// Works in passes over the included entries: collect the distinct identifiers, turn each entry's
// identifiers into indexes, fill in the index that has no identifier series by counting, then
// place the values. At least one of indiv and time must be given, since counting in one dimension
// needs an index in the other.
Shape ByIdentifiers(language::SERIES* out, language::SERIES* in, const language::ESample& s,
                    const language::SERIES* indiv, const language::SERIES* time, const language::MATRIX* tindex) {
  estimation::GROUPSEARCH individuals = estimation::GROUPSEARCH::Create();
  estimation::GROUPSEARCH periods = estimation::GROUPSEARCH::Create();
  std::int64_t tindex_length = 0;
  if (tindex != nullptr) {
    // A one-row matrix is read along its columns; otherwise the row count is the length. TINDEX
    // fixes the period list in advance, which is why the pass below does not collect time values
    // when it is present.
    tindex_length = tindex->Rows() == 1 ? tindex->Cols() : tindex->Rows();
    const auto* v = static_cast<const double*>(
        language::MATRIX::DataAtLeast(const_cast<language::MATRIX*>(tindex), std::max<std::int64_t>(tindex_length, 1)));
    if (tindex_length < 1) runtime::ReportError(kNoData, "TINDEX");
    periods.AddValues(v, tindex_length);
  }
  const std::vector<double> x = Values(in, s.start, s.end);
  const std::vector<double> ids = indiv != nullptr ? Values(indiv, s.start, s.end) : std::vector<double>();
  const std::vector<double> tids = time != nullptr ? Values(time, s.start, s.end) : std::vector<double>();
  std::int64_t most_periods = tindex != nullptr ? tindex_length : 1, most_individuals = 1;
  for (std::int64_t e = s.start; e <= s.end; ++e) {
    if (!s.Included(e)) continue;
    const auto k = static_cast<std::size_t>(e - s.start);
    if (indiv != nullptr) most_periods = std::max(most_periods, individuals.FindValue(ids[k]));
    if (time != nullptr && tindex == nullptr) most_individuals = std::max(most_individuals, periods.FindValue(tids[k]));
  }
  // Indexes of each entry: identifier positions, or running counts within the other one.
  const std::int64_t groups_i = static_cast<std::int64_t>(individuals.Groups().size());
  const std::int64_t groups_t = static_cast<std::int64_t>(periods.Groups().size());
  // -1 marks an entry with no place: outside the sample, or with a missing or unmatched
  // identifier. Indexes are taken in a separate pass so that they refer to the complete set of
  // groups.
  std::vector<std::int64_t> index_i(x.size(), -1), index_t(x.size(), -1);
  for (std::int64_t e = s.start; e <= s.end; ++e) {
    if (!s.Included(e)) continue;
    const auto k = static_cast<std::size_t>(e - s.start);
    if (indiv != nullptr && runtime::IsValidValue(ids[k])) index_i[k] = individuals.GroupIndex(ids[k]);
    if (time != nullptr && runtime::IsValidValue(tids[k])) index_t[k] = periods.GroupIndex(tids[k]);
  }
  std::vector<std::int64_t> seen_i(static_cast<std::size_t>(std::max<std::int64_t>(groups_i, 1)), 0);
  std::vector<std::int64_t> seen_t(static_cast<std::size_t>(std::max<std::int64_t>(groups_t, 1)), 0);
  for (std::int64_t e = s.start; e <= s.end; ++e) {
    if (!s.Included(e)) continue;
    const auto k = static_cast<std::size_t>(e - s.start);
    // With times only, the first entry seen for a period becomes individual 0, the second
    // individual 1, and so on. With individuals only, periods are numbered the same way. The
    // result therefore depends on entry order.
    if (indiv == nullptr && index_t[k] >= 0) index_i[k] = seen_t[static_cast<std::size_t>(index_t[k])]++;
    if (time == nullptr && index_i[k] >= 0) index_t[k] = seen_i[static_cast<std::size_t>(index_i[k])]++;
  }
  Shape shape;
  // Without individual identifiers every entry of a period is the next individual: the
  // panel has as many individuals as the fullest period.
  shape.n = indiv != nullptr ? groups_i : std::max(most_individuals, *std::max_element(seen_t.begin(), seen_t.end()));
  shape.t = time != nullptr ? groups_t : std::max(most_periods, tindex_length);
  // If no group was found the product is 0, and the output still gets one missing entry.
  double* y = FreshOutput(out, 1, std::max<std::int64_t>(shape.n * shape.t, 1));
  for (std::size_t k = 0; k < x.size(); ++k) {
    const std::int64_t i = index_i[k], t = index_t[k];
    if (i < 0 || t < 0 || i >= shape.n || t >= shape.t) continue;
    // When two entries share an individual and a period, the later one overwrites the earlier.
    y[i * shape.t + t] = x[k];
  }
  return shape;
}

}  // namespace

// Resolves the input list and the range, then lets exactly one builder fill the output and return
// its shape.
void InstrPFO() {
  language::SERIES* out = transform::SeriesParameter(1);
  if (out == nullptr) runtime::ReportError(kMissingParameter, "PFORM", "series");
  std::vector<language::SERIES*> list;
  for (const std::int64_t word : interp::ReadSeriesListCard(language::kTypeSeriesReal, false))
    if (auto* series = reinterpret_cast<language::SERIES*>(word)) list.push_back(series);
  if (list.empty()) runtime::ReportError(kMissingParameter, "PFORM", "series");
  const bool transpose = transform::OptionSwitch(kTra), repeat = transform::OptionSwitch(kRep);
  const bool block_given = transform::OptionGiven(kBlo);
  language::SERIES* indiv = transform::OptionSeries(kInd);
  language::SERIES* time = transform::OptionSeries(kTim);
  const bool by_time = transform::OptionInteger(kInp) == 2;
  const auto f = static_cast<long>(list.size());
  if ((transpose || repeat || indiv != nullptr || time != nullptr) && f > 1) runtime::ReportError(kCardCount, 1, f);
  std::int64_t first = transform::EntryParameter(2), last = transform::EntryParameter(3);
  if (first == transform::kNotGiven || last == transform::kNotGiven) {
    std::int64_t lo = 0, hi = 0;
    // An omitted bound comes from the union of the inputs' data: series defined over 3 to 10 and 1
    // to 8 give 1 to 10. Series without data are passed over, and if none has data both bounds
    // stay 0 for CheckRange to judge.
    for (const language::SERIES* series : list) {
      if (series->DefinedLast() < 1) continue;
      lo = lo == 0 ? series->DefinedFirst() : std::min(lo, series->DefinedFirst());
      hi = std::max(hi, series->DefinedLast());
    }
    if (first == transform::kNotGiven) first = lo;
    if (last == transform::kNotGiven) last = hi;
  }
  language::ESample s;
  s.start = first, s.end = last;
  transform::CheckRange(s);
  {
    const transform::CompiledFormula smpl = transform::OptionFormula(kSmp);
    transform::EntryScope scope;
    language::ESample::ApplySmpl(s, smpl.OrNull());
  }
  Shape shape;
  // The order of the tests sets precedence when several options are given: TRANSPOSE with BLOCK,
  // then REPEAT, then the identifiers. Plain stacking is the fallback and the one form that
  // accepts several series.
  if (transpose && block_given) {
    const std::int64_t b = transform::OptionInteger(kBlo);
    if (b < 1) runtime::ReportError(kBadValue, "BLOCK", static_cast<long>(b), ">0");
    shape = Transpose(out, list[0], s, b);
  } else if (repeat) {
    shape = Repeat(out, list[0], s, by_time);
  } else if (indiv != nullptr || time != nullptr) {
    shape = ByIdentifiers(out, list[0], s, indiv, time, static_cast<const language::MATRIX*>(transform::OptionObject(kTin)));
  } else if (transpose) {
    runtime::ReportError(kMissingParameter, "PFORM(TRANSPOSE)", "BLOCK");
  } else {
    shape = Stack(out, list, s, by_time);
  }
  language::SetReservedScalar("%NOBS", shape.t);
  language::SetReservedScalar("%NGROUP", shape.n);
}

}  // namespace quob::regression

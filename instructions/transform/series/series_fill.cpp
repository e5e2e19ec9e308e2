// UNITS, ZEROS and SEASONAL over the default range and the SMPL mask.
#include "instructions/transform/series/series_fill.h"

#include <cstring>

#include "instructions/transform/default_range.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/series/series_access.h"
#include "interpreter/reader/instruction_lookup.h"
#include "language/series.h"
#include "language/working_calendar.h"
#include "runtime/errors/error_report.h"

namespace quob::transform {
namespace {

// Fills a series over a range with a constant or a periodic 0/1 pattern. The handlers collect
// parameters and options and pass them to FillSeries or SeasonalDummy, which both write through
// FillRange, so range, mask and storage are treated alike. SeasonalDummy first reduces its
// settings to a span g and an in-phase position o.
constexpr int kNoSeriesWarning = 403;
constexpr int kBadSpan = 1501;
constexpr int kNotPerYear = 1209;

// Options of SEASONAL, in the order of its option list.
enum SeasonalOption { kCen = 0, kSpa = 1, kPer = 2 };

// Fills the included entries of the range with value(position k, entry i).
template <typename Value>
void FillRange(language::SERIES* series, const language::ESample& s, Value value) {
  // An inverted range writes nothing and asks for no storage.
  if (s.end < s.start) return;
  double* data = WritableRange(series, s.start, s.end);
  const std::int16_t* mask = MaskFromStart(s);
  // k counts from the range start for data and mask, while value receives the entry number.
  for (std::int64_t k = 0; k <= s.end - s.start; ++k)
    if (mask == nullptr || mask[k] != 0) data[k] = value(s.start + k);
}

// The % operator keeps the sign of a, so m is added back: -3 and 4 give -3, then 1. m must not be
// 0.
std::int64_t PositiveMod(std::int64_t a, std::int64_t m) { return ((a % m) + m) % m; }

}  // namespace

void FillSeries(language::SERIES* series, std::int64_t start, std::int64_t end, double value, const char* instruction) {
  if (series == nullptr) {
    runtime::ReportWarning(kNoSeriesWarning, instruction, "series");
    return;
  }
  FillRange(series, DefaultRange(start, end), [value](std::int64_t) { return value; });
}

void SeasonalDummy(language::SERIES* series, std::int64_t start, std::int64_t end, const SeasonalPattern& pattern) {
  if (series == nullptr) {
    runtime::ReportWarning(kNoSeriesWarning, "SEASONAL", "series");
    return;
  }
  const runtime::ECalendar& cal = language::WorkingCalendar();
  const bool per_year = cal.calendar_class == runtime::kPerYear;
  std::int64_t g = pattern.span;
  if (g == SeasonalPattern::kSeasonalNotGiven) {
    g = cal.frequency;
    if (!per_year) runtime::ReportWarning(kNotPerYear);
  }
  if (g <= 0) runtime::ReportError(kBadSpan, "seasonal", static_cast<long>(g), 2L, 32767L);
  // With neither period nor entry given, the 1 falls on the last position of the span.
  std::int64_t l = g;
  // A period wins over an entry. With start period 3, period 1 becomes l = -1, and for g = 4
  // outside a panel o = 4 - 1 = 3, the first entry in period 1.
  if (pattern.period != SeasonalPattern::kSeasonalNotGiven) l = per_year ? pattern.period + 1 - cal.start_period : pattern.period;
  else if (pattern.entry != SeasonalPattern::kSeasonalNotGiven) l = pattern.entry;
  const std::int64_t m = cal.panel_kind == runtime::kPanel ? cal.RecordLength() : 0;
  std::int64_t o;
  if (l > 0) o = PositiveMod(m > 0 ? PositiveMod(l - 1, m) : l - 1, g) + 1;
  else o = m > 0 ? m - PositiveMod(-l, m) : g - PositiveMod(-l, g);
  language::ESample s = DefaultRange(start, end);
  // With no range given and no panel, the dummy runs g - 1 entries past the default end, 100 to
  // 111 for a span of 12. The mask was made for the shorter range, so it is dropped and the
  // exclusion list applied anew.
  if (start == kNotGiven && end == kNotGiven && m == 0) {
    s.end += g - 1;
    s.mask = nullptr;
    const std::vector<std::int64_t>& list = language::GetSampleState().exclusion_list;
    if (!list.empty()) language::ESample::FromExclusionList(s, list.data());
  }
  // For g = 4 the values become 0.75 and -0.25, which sum to 0 over a full span.
  const double shift = pattern.centred ? 1.0 / static_cast<double>(g) : 0.0;
  FillRange(series, s, [&](std::int64_t i) {
    // In a panel the count restarts with each record: for records of 20, entry 21 has w = 1.
    const std::int64_t w = m > 0 ? PositiveMod(i - 1, m) + 1 : i;
    return (PositiveMod(w - o, g) == 0 ? 1.0 : 0.0) - shift;
  });
}

void InstrUNI() {
  const bool zeros = std::strncmp(interp::CurrentInstruction().key, "ZER", 3) == 0;
  FillSeries(SeriesParameter(1), EntryParameter(2), EntryParameter(3), zeros ? 0.0 : 1.0, zeros ? "ZEROS" : "UNITS");
}

void InstrSEA() {
  SeasonalPattern pattern;
  pattern.centred = OptionSwitch(kCen);
  // SPA takes precedence over parameter 4; without either, span keeps its marker and SeasonalDummy
  // uses the calendar frequency.
  if (OptionGiven(kSpa)) pattern.span = OptionInteger(kSpa);
  else if (ParameterGiven(4)) pattern.span = EntryParameter(4);
  if (OptionGiven(kPer)) pattern.period = OptionInteger(kPer);
  if (ParameterGiven(5)) pattern.entry = EntryParameter(5);
  SeasonalDummy(SeriesParameter(1), EntryParameter(2), EntryParameter(3), pattern);
}

}  // namespace quob::transform

// EXTREMUM: scan of the sample, the reserved variables and the two-line report.
#include "instructions/transform/statistics/extremum_instruction.h"

#include "instructions/transform/default_range.h"
#include "instructions/transform/entry_scope.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/report_output.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/spreadreport.h"
#include "language/working_calendar.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"
#include "runtime/text/number_picture.h"

namespace quob::transform {
namespace {

// Options of EXTREMUM, in the order of its option list.
enum ExtremumOption { kPri = 0, kTit = 1, kSmp = 2, kShu = 3 };

// The initial state is also the result for a sample without valid values: missing extremes and
// entry 0.
struct Extremes {
  double minimum = runtime::MissingValue(), maximum = runtime::MissingValue();
  std::int64_t min_entry = 0, max_entry = 0;
  bool found = false;
};

// The date range line and the entry labels appear only with a dated or panel calendar; otherwise
// the label stays empty and the entry number alone locates the value.
void Report(const language::SERIES* series, const language::ESample& s, const Extremes& e) {
  language::SPREADREPORT* r = NewTemporaryReport();
  char text[256];
  const char* title = OptionText(kTit);
  if (title != nullptr) runtime::FormatString(text, sizeof text, "%s", title);
  else runtime::FormatString(text, sizeof text, "Extreme Values of Series %s", series->Name());
  r->SetTitle(text);
  r->PutTextSpan(0, 0, 0, language::kFlagSpan, text);
  // Row 0 is the title. Without a range line the extremes go to rows 1 and 2, with one to rows 2
  // and 3.
  std::int64_t row = 1;
  const runtime::ECalendar& cal = language::WorkingCalendar();
  const bool dated = !cal.IsUndatedKind() || cal.panel_kind != runtime::kNoPanel;
  if (dated && s.start != kEmpty && s.end != kEmpty) {
    cal.RangeText(text, sizeof text, s.start, s.end, 2);
    r->PutTextSpan(row++, 0, 0, language::kFlagSpan, text);
  }
  runtime::PictureResult picture;
  // One picture is chosen from both values so that the two lines show them in the same format.
  runtime::CommonPictureV(13, picture, 2, e.minimum, e.maximum);
  char label[64] = "";
  if (dated && e.found) cal.EntryLabel(e.min_entry, label, true);
  runtime::FormatString(text, sizeof text, "Minimum Value is %Y at %s  Entry %ld", picture.picture, e.minimum, label,
                        static_cast<long>(e.min_entry));
  r->PutText(row++, 0, language::kFlagLeft, text);
  label[0] = '\0';
  if (dated && e.found) cal.EntryLabel(e.max_entry, label, true);
  runtime::FormatString(text, sizeof text, "Maximum Value is %Y at %s  Entry %ld\n\n", picture.picture, e.maximum, label,
                        static_cast<long>(e.max_entry));
  r->PutText(row, 0, language::kFlagLeft, text);
  OutputReport(r, nullptr);
}

// Without a valid value the extremes are missing and the entries 0, the INTEGER form of the
// missing value (no entry has that number).
void Publish(const language::SERIES* series, const language::ESample& s, const Extremes& e) {
  // A warning rather than an error, so the four reserved variables are still set and do not keep
  // values from an earlier call.
  if (!e.found) runtime::ReportWarning(510);
  language::SetReservedScalar("%MAXENT", e.max_entry);
  language::SetReservedScalar("%MAXIMUM", e.maximum);
  language::SetReservedScalar("%MINENT", e.min_entry);
  language::SetReservedScalar("%MINIMUM", e.minimum);
  if (OptionSwitch(kPri)) Report(series, s, e);
}

}  // namespace

// Every path that ends without an error goes through Publish, so the reserved variables are set
// even if no value was found.
void InstrEXT() {
  language::SERIES* series = SeriesParameter(1);
  if (series == nullptr) runtime::ReportError(506);
  language::ESample s = FitRangeToSeries(EntryParameter(2), EntryParameter(3), series, RangeRules{true, false, false, false});
  if (s.start == kEmpty || s.end == kEmpty) {
    // Stored values that are all missing leave no range to fit: the same results as a range
    // given over them.
    if (!series->HasStorage()) runtime::ReportError(510);
    // A default Extremes has found = false, which makes Publish warn and store the missing
    // results.
    Publish(series, s, Extremes{});
    return;
  }
  CheckRange(s);
  EntryScope scope;
  const CompiledFormula sample = OptionFormula(kSmp);
  language::ESample::ApplySmpl(s, sample.OrNull());
  language::SERIES* shuffle = OptionSeries(kShu);
  const std::int64_t* map = nullptr;
  if (shuffle != nullptr) {
    const auto* data = static_cast<const std::int64_t*>(language::SERIES::Reserve(shuffle, {s.start, s.end}, "Using"));
    // Shifted so that map[0] belongs to s.start, whatever entry the shuffle's storage begins at.
    map = data + (s.start - shuffle->StorageFirst());
  }
  CheckRange(s);
  language::SERIES::Reserve(series, {s.start, s.end}, "Using");
  Extremes e;
  for (std::int64_t i = s.start; i <= s.end; ++i) {
    if (!s.Included(i)) continue;
    // The shuffle changes which value is read, not which entry is reported. If position 5 maps to
    // entry 12 and that value is the largest, %MAXENT is 5.
    const std::int64_t entry = map != nullptr ? map[i - s.start] : i;
    // A mapped number can lie outside the stored entries; it is skipped before its address is
    // taken.
    if (entry < series->StorageFirst() || entry > series->StorageLast()) continue;
    const double v = *static_cast<const double*>(language::SERIES::EntryAddress(series, entry));
    if (!runtime::IsValidValue(v)) continue;
    // The first valid value sets both extremes, so later values are not compared with the missing
    // start values.
    if (!e.found) {
      e.found = true;
      e.minimum = e.maximum = v;
      e.min_entry = e.max_entry = i;
    } else if (v > e.maximum) {
      // The strict comparison keeps the earliest entry among equal values. For 3, 7, 7, 1 at
      // entries 1 to 4 the maximum is at 2 and the minimum at 4. One value cannot pass both tests
      // because the minimum never exceeds the maximum.
      e.maximum = v, e.max_entry = i;
    } else if (v < e.minimum) {
      e.minimum = v, e.min_entry = i;
    }
  }
  Publish(series, s, e);
}

}  // namespace quob::transform

// Portable text: series blocks whose data lines start at a group of four periods (periods a
// year) or at a Monday (days a week), so that every line covers a year's quarter or a week.
#include "datafiles/textbanks/portable_writer.h"

#include "datafiles/round_trip_number.h"
#include "runtime/calendar/day_number.h"
#include "runtime/missing_value.h"
#include "runtime/text/formatter.h"

namespace quob::datafiles {

namespace {

constexpr const char* kRule = "===============================================================================";

}  // namespace

void CopyPortable::BeginSeries(const CopyInfo& info, const SeriesInfo& comments) {
  const runtime::ECalendar& calendar = info.calendar;
  char range[128];
  calendar.RangeText(range, sizeof range, info.first, info.last, 2);
  char text[400];
  runtime::FormatString(text, sizeof text, "\n\n %s\n %s\n", info.name, range);
  WriteText(text);
  const char* lines[2] = {comments.comment1, comments.comment2};
  for (int i = 0; i < comments.comment_lines && i < 2; ++i) {
    if (lines[i][0] == '\0') continue;  // a header line the source did not give
    runtime::FormatString(text, sizeof text, " %s\n", lines[i]);
    WriteText(text);
  }
  WriteText("\n");
  WriteText(kRule);
  count_ = 0;
  per_line_ = 5;
  gap_ = 0;
  if (calendar.panel_kind != runtime::kNoPanel) return;
  if (calendar.calendar_class == runtime::kPerYear) {
    per_line_ = 4;
    gap_ = (calendar.EntryToDate(info.first).period - 1) % 4;
  } else if (calendar.calendar_class == runtime::kPerWeek && calendar.frequency > 1) {
    const runtime::EDate date = calendar.EntryToDate(info.first);
    gap_ = runtime::WeekdayOfDay(runtime::DayNumber(date.year, date.period, date.day)) % 5;
  }
}

void CopyPortable::WriteValue(const CopyInfo& info) {
  char text[400];
  const bool first_with_gap = count_ == 0 && gap_ > 0;
  if ((gap_ + count_) % per_line_ == 0 || first_with_gap) {
    char label[runtime::kCalendarLabelSize];
    const std::int64_t start = info.first + count_ - (count_ == 0 ? gap_ : 0);
    runtime::FormatString(text, sizeof text, "\n%10.10s", info.calendar.EntryLabel(start, label, true));
    WriteText(text);
    if (first_with_gap) {
      runtime::FormatString(text, sizeof text, "%*s", static_cast<int>(gap_ * (per_line_ == 4 ? 16 : 13)), "");
      WriteText(text);
    }
  }
  const int width = per_line_ == 4 ? 15 : 12;
  if (runtime::IsValidValue(info.value)) {
    // The fixed form drops digits of very small and very large values: such a value is
    // written in the shortest form that reads back to it, in the same field.
    text[0] = ' ';
    FixedOrRoundTripNumber(info.value, per_line_ == 4 ? "%15.8lf" : "%12.5lf", width, text + 1, sizeof text - 1);
  } else {
    runtime::FormatString(text, sizeof text, " %^*s", width, "NA");
  }
  WriteText(text);
  ++count_;
}

void CopyPortable::EndSeries(const CopyInfo&) { WriteText("\n"); }

}  // namespace quob::datafiles

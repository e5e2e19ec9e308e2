// The series listing.
#include "framework/printing/series_listing.h"

#include <algorithm>
#include <vector>

#include "framework/printing/appl_printer.h"
#include "runtime/calendar/day_number.h"
#include "runtime/text/formatter.h"
#include "runtime/text/number_picture.h"
#include "runtime/units/standard_units.h"

namespace quob::framework::printing {

namespace {
// Prints a stretch of a series as labelled rows of equal cells. The calendar decides how many
// values form a group and how many blank cells stand before the first value; the loop then counts
// down a group and a row side by side and starts a new labelled line when either runs out. One
// number picture is chosen for the whole stretch, so the values share their format.
constexpr int kCellWidth = 12;
constexpr int kRowCells = 6;
}  // namespace

ListingLayout SeriesListingLayout(const runtime::ECalendar& calendar) {
  // In a panel a group is one individual's whole record, with no blanks in front.
  if (calendar.panel_kind != runtime::kNoPanel) return {static_cast<int>(calendar.RecordLength()), 0};
  const int frequency = calendar.frequency;
  // A week of five or six days is one group, and the blanks move the first day to its place in the
  // week.
  if (calendar.calendar_class == runtime::kPerWeek && (frequency == 5 || frequency == 6)) {
    return {frequency, runtime::WeekdayOfDay(calendar.start_number)};
  }
  if (calendar.calendar_class == runtime::kPerYear) {
    // Months go six to a row. A calendar starting in month 9 gets (9 - 1) % 6 = 2 blanks, which
    // puts September third in its row.
    if (frequency == 12) return {6, (calendar.start_period - 1) % 6};
    // Takes 2 and the multiples of 4. The test for at least 2 comes first and keeps 4 % frequency
    // from dividing by zero. Quarters starting in the third give 2 blanks.
    if (frequency >= 2 && (frequency % 4 == 0 || 4 % frequency == 0)) return {4, (calendar.start_period - 1) % 4};
  }
  return {6, 0};
}

bool PrintSeriesValues(const double* values, std::int64_t first, std::int64_t last, const char* name,
                       const runtime::ECalendar& calendar, const char* comment1, const char* comment2) {
  runtime::UNIT* unit = runtime::PrinterUnit();
  // Checked before the new page, so that a refused call prints nothing.
  if (unit == nullptr || values == nullptr || first < 1 || last < first) return false;
  BasePrinter().NewPage();
  runtime::FormatToUnit(unit, "\n%Fs\n", name != nullptr ? name : "");
  char range[128];
  calendar.RangeText(range, sizeof range, first, last, 2);
  runtime::FormatToUnit(unit, "%s\n", range);
  for (const char* comment : {comment1, comment2}) {
    if (comment != nullptr && comment[0] != '\0') runtime::FormatToUnit(unit, "%s\n", comment);
  }
  const ListingLayout layout = SeriesListingLayout(calendar);
  // A group of 0 would send both counters below zero, and no further row would ever start.
  const int group = std::max(layout.group, 1);
  runtime::PictureResult picture;
  runtime::CommonPicture(values + (first - 1), static_cast<int>(last - first + 1), kCellWidth, picture);
  int group_left = 0, row_left = 0;
  char label[runtime::kCalendarLabelSize + 2];
  // Begins before the first value: with first 1 and 2 blanks, entries -1 and 0 print as empty
  // cells and entry 1 is the third cell.
  for (std::int64_t entry = first - layout.blanks; entry <= last; ++entry) {
    if (group_left == 0 || row_left == 0) {
      const char* text = calendar.EntryLabel(entry, label, true);
      runtime::FormatToUnit(unit, "\n%10.10s", text);
      // Refilled just when the group is used up. A group of 10 thus prints as a row of 6 and a row
      // of 4, and the next group starts a row of its own.
      if (group_left == 0) group_left = group;
      row_left = std::min(group_left, kRowCells);
    }
    if (entry < first) {
      runtime::FormatToUnit(unit, " %*s", kCellWidth, "");
    } else {
      // The picture may be narrower than the cell: the value is right-aligned in the
      // cell's 12 characters, as wide as a blank cell, so the columns stay aligned.
      char cell[64];
      runtime::FormatString(cell, sizeof cell, "%Y", picture.picture, values[entry - 1]);
      runtime::FormatToUnit(unit, " %*s", kCellWidth, cell);
    }
    --group_left;
    --row_left;
  }
  runtime::FormatToUnit(unit, "\n");
  ApplPrinter& printer = BasePrinter();
  printer.PrintFooter();
  printer.FinishPage();
  printer.page_ended = true;
  return true;
}

}  // namespace quob::framework::printing

// The two copy drivers: series one after another, and series laid out as a table of cells.
#include <cstring>
#include <vector>

#include "datafiles/base_copy.h"
#include "runtime/calendar/calendar_labels.h"
#include "runtime/errors/error_report.h"
#include "runtime/progress_hooks.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_output.h"

namespace quob::datafiles {

using runtime::ECalendar;

namespace {

constexpr int kNoUsableData = 510;
constexpr std::size_t kDateTextSize = 30;

// Closes the progress box also when an error unwinds the copy.
class ProgressScope {
 public:
  // Begins with 0 because the extent isn't known yet; the copy loops set it through ProgressRange.
  ProgressScope() { runtime::ProgressBegin(0); }
  ~ProgressScope() { runtime::ProgressEnd(); }
  // A copy would run the destructor a second time and call ProgressEnd twice for one
  // ProgressBegin.
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;
};

// A dated calendar with a two-digit start year is taken as 19xx.
void NormaliseStartYear(ECalendar& calendar) {
  // A start year of 85 becomes 1985 and 0 becomes 1900, while 100 and above stay as they are.
  if (!calendar.IsUndatedKind() && calendar.start_year < 100) calendar.start_year += 1900;
}

}  // namespace

// Works in a single pass: each series is fetched, headed, written value by value and closed before
// the next is asked for. A series without data costs a warning and the copy goes on with the rest.
void ESeriesCopy::CopyAll(ECopySource& source) {
  BeginFile(source);
  ProgressScope progress;
  const std::int64_t n = source.SeriesCount();
  runtime::ProgressRange(1, static_cast<double>(n));
  CopyInfo info;
  info.source_data = nullptr;
  for (std::int64_t i = 0; i < n; ++i) {
    runtime::ProgressStep(static_cast<double>(i));
    // Made anew for each series, so comment lines of one series can't carry over into the next.
    SeriesInfo comments;
    source.NextSeries(info, &comments);
    if (!info.has_data) {
      runtime::ReportWarning(kNoUsableData);
      continue;
    }
    // Header lines asked of the writer take the place of the series' own comment lines;
    // without them the lines the source handed over are written.
    if (header_lines > 0) comments.comment_lines = 0;
    CollectComments(source, &comments);
    BeginSeries(info, comments);
    // Both ends are included: first 5 and last 8 write four values. When last is below first,
    // BeginSeries and EndSeries still run with nothing between them.
    for (std::int64_t j = info.first; j <= info.last; ++j) {
      source.ValueAt(j, info);
      WriteValue(info);
    }
    EndSeries(info);
  }
  EndFile();
}

// Mapped calendars with a table and undated kinds have fixed widths. Otherwise the label of entry
// 999 serves as the sample, plus one: a label of 7 characters gives 8.
std::int64_t ETableCopy::DateColumnWidth() const {
  if (common.calendar_class == runtime::kMapped && common.mapping_table != nullptr) return 10;
  if (common.IsUndatedKind()) return 7;
  char label[runtime::kCalendarLabelSize];
  const char* text = common.EntryLabel(999, label, true);
  return static_cast<std::int64_t>(std::strlen(text)) + 1;
}

// Counts with the same PositionWanted test that WriteInColumns uses to skip rows, so the size
// announced there agrees with the rows written. The common calendar must be settled first.
std::int64_t ETableCopy::CountRows(ECopySource& source) const {
  std::int64_t rows = 0;
  TablePosition position = FirstPosition();
  do {
    if (PositionWanted(source, position)) ++rows;
  } while (AdvancePosition(position));
  return rows;
}

// Takes two passes: the first gathers every series' info and builds the common calendar, the
// second writes cells by position. The infos are kept because the writing loops return to each
// series through ValueAt.
void ETableCopy::CopyAll(ECopySource& source) {
  const std::int64_t n = source.SeriesCount();
  if (n < 1) {
    runtime::ReportWarning(kNoUsableData);
    return;
  }
  std::vector<CopyInfo> infos(static_cast<std::size_t>(n));
  bool any = false;
  for (CopyInfo& info : infos) {
    info.source_data = nullptr;
    source.NextSeries(info, nullptr);
    // A series without data leaves the common calendar alone but keeps its place in infos, so the
    // later column or row numbers don't shift.
    if (!info.has_data) continue;
    // Must come before the calendars are merged, or a start year of 85 would be set against one of
    // 1985.
    NormaliseStartYear(info.calendar);
    if (any) MergeCalendar(info);
    else SetCommonCalendar(info);
    any = true;
  }
  if (!any) {
    runtime::ReportWarning(kNoUsableData);
    return;
  }
  const std::int64_t rows = CountRows(source);
  DataOptions requested;
  // A refusal here ends the copy before BeginTable, so neither EndBody nor Finish is called.
  if (!source.Prepare(requested)) return;
  options = requested;
  BeginTable(options);
  const int dates = options.dates_in_data ? 1 : 0;
  CollectComments(source, nullptr);
  ProgressScope progress;
  if (options.orientation == kAcrossPage) {
    WriteInRows(source, infos.data(), n, rows, dates);
  } else {
    WriteInColumns(source, infos.data(), n, rows, dates);
  }
  EndBody();
  Finish();
}

void ETableCopy::WriteInColumns(ECopySource& source, CopyInfo* infos, std::int64_t n, std::int64_t rows,
                                int dates) {
  // One row is added for the header and one column for the dates: 3 series over 12 positions with
  // dates give 13 by 4.
  SetSize(rows + 1, n + dates);
  BeginBody();
  if (across == 0) {
    BeginRow(0);
    if (dates) HeaderCell(0, "Date", kHeaderDate, DateColumnWidth(), common);
    for (std::int64_t i = 0; i < n; ++i) HeaderCell(i + dates, infos[i].name, kHeaderSeries, 14, common);
    EndRow(0);
  }
  runtime::ProgressRange(1, static_cast<double>(rows));
  char text[kDateTextSize];
  std::int64_t r = 0;
  TablePosition position = FirstPosition();
  do {
    // In a do-while loop, continue goes to the condition, so the position still advances. Skipped
    // positions use up no row number.
    if (!PositionWanted(source, position)) continue;
    ++r;
    runtime::ProgressStep(static_cast<double>(r));
    BeginRow(r);
    if (dates) {
      FormatDateColumn(position, text, sizeof text);
      DateCell(r, 0, text);
    }
    for (std::int64_t j = 0; j < n; ++j) {
      // With across at 3, breaks come before series 0, 3 and 6; the date column isn't counted.
      if (across > 0 && j % across == 0) LineBreak(r, j);
      std::int64_t e = 0;
      if (SeriesHasValue(source, infos[j], position, e)) {
        source.ValueAt(e, infos[j]);
        NumberCell(r, j + dates, infos[j].value, nullptr);
      } else {
        EmptyCell(r, j + dates);
      }
    }
    EndRow(r);
  } while (AdvancePosition(position));
}

// Lays out one series per row. Here k counts just the positions where the series has a value, and
// SeriesHasValue fills e with the entry that ValueAt then reads.
void ETableCopy::WriteInRows(ECopySource& source, CopyInfo* infos, std::int64_t n, std::int64_t rows,
                             int dates) {
  SetSize(n + dates, rows + 1);
  BeginBody();
  char text[kDateTextSize];
  std::int64_t e = 0;
  if (dates && across == 0) {
    // The date row follows the first series that has data.
    const CopyInfo* first = infos;
    while (first < infos + n - 1 && !first->has_data) ++first;
    BeginRow(0);
    EmptyCell(0, 0);
    std::int64_t k = 0;
    TablePosition position = FirstPosition();
    do {
      if (!SeriesHasValue(source, *first, position, e)) continue;
      FormatDateColumn(position, text, sizeof text);
      // The increment comes first, so dates start in column 1, above the values; column 0 holds
      // the series names.
      DateCell(0, ++k, text);
    } while (AdvancePosition(position));
    EndRow(0);
  }
  runtime::ProgressRange(0, static_cast<double>(n));
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int64_t row = i + dates;
    runtime::ProgressStep(static_cast<double>(i));
    BeginRow(row);
    if (across == 0) TextCell(row, 0, infos[i].name);
    std::int64_t k = 0;
    TablePosition position = FirstPosition();
    do {
      if (!SeriesHasValue(source, infos[i], position, e)) continue;
      ++k;
      // With across at 4, a new line starts before values 1, 5 and 9, and the date of that value
      // is repeated at its head.
      if (across > 0 && (k - 1) % across == 0) {
        LineBreak(row, k - 1);
        if (dates) {
          FormatDateColumn(position, text, sizeof text);
          DateCell(row, k - 1, text);
        }
      }
      source.ValueAt(e, infos[i]);
      NumberCell(row, k, infos[i].value, nullptr);
    } while (AdvancePosition(position));
    EndRow(row);
  }
}

// Defaults of the cell operations: each forwards to a plainer one.

void ETableCopy::HeaderCell(std::int64_t column, const char* text, int, std::int64_t, const ECalendar&) {
  TextCell(0, column, text);
}

// Copies at most 16 characters, so a label of 20 loses its last 4. A null label gives an empty
// cell.
void ETableCopy::LabelCell(std::int64_t row, std::int64_t column, const char* label) {
  char text[17];
  std::size_t n = 0;
  for (; n < 16 && label != nullptr && label[n] != 0; ++n) text[n] = label[n];
  text[n] = 0;
  TextCell(row, column, text);
}

void ETableCopy::StyledTextCell(std::int64_t row, std::int64_t column, const char* text, int,
                                std::int64_t) {
  TextCell(row, column, text);
}

void ETableCopy::StyledNumberCell(std::int64_t row, std::int64_t column, double value, const char* text,
                                  int) {
  NumberCell(row, column, value, text);
}

void ETableCopy::StyledIntegerCell(std::int64_t row, std::int64_t column, std::int64_t value, int) {
  IntegerCell(row, column, value);
}

void ETableCopy::StyledEmptyCell(std::int64_t row, std::int64_t column, const CellStyle&) {
  EmptyCell(row, column);
}

void ETableCopy::EmptyCell(std::int64_t row, std::int64_t column) { TextCell(row, column, ""); }

// Goes by way of MissingCell, so both kinds of cell read "NA" unless one is given its own form.
void ETableCopy::NoValueCell(std::int64_t row, std::int64_t column) { MissingCell(row, column); }

void ETableCopy::MissingCell(std::int64_t row, std::int64_t column) { TextCell(row, column, "NA"); }

void ETableCopy::DateCell(std::int64_t row, std::int64_t column, const char* text) {
  TextCell(row, column, text);
}

// Without a unit there is nothing to close. The alias is resolved first, so that CloseDevice
// reaches the unit it stands for.
void ETableCopy::Finish() {
  if (unit != nullptr) runtime::ResolveUnitAlias(unit)->CloseDevice();
}

}  // namespace quob::datafiles

// PRINT: series in blocks of columns that fit the output width, one line per entry.
#include "instructions/data/print_instruction.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "instructions/data/series_arguments.h"
#include "instructions/data/unit_instructions.h"
#include "instructions/transform/compiled_formula.h"
#include "instructions/transform/default_range.h"
#include "instructions/transform/entry_scope.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/report_output.h"
#include "language/sample.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/spreadreport.h"
#include "language/working_calendar.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"
#include "runtime/text/number_picture.h"

namespace quob::datainstr {
namespace {

// Lists series side by side, one line per entry, either as text blocks or as a report table.
// InstrPRI settles the labels, the entry range and the sample, then has a picture chosen for each
// column that has data. Both forms of output work from that same column list, and both show a
// missing value wherever an entry lies outside a series' own range. The text form splits the
// columns into blocks that fit the output width and repeats the entries for each block.
enum PrintOption { kDAT, kNUM, kPIC, kWID, kWIN, kSMP, kTIT };

constexpr int kColumnStride = 17;  // columns per block are counted at this width
constexpr int kMaxColumnsPerBlock = 7;

// The range is the series' own defined range, not the printed one. When empty is set the range is
// meaningless and the series must not be read. The left and right counts are the blanks put around
// each formatted number.
struct Column {
  const language::SERIES* series;
  std::int64_t first, last;
  bool empty;
  std::string picture;
  int left, right;
};

std::string Centred(const char* text, int width) {
  const int n = static_cast<int>(std::strlen(text));
  if (n >= width) return text;
  // An odd blank goes to the right: "NA" in a width of 15 gets 6 blanks before it and 7 after.
  // Text that is too wide is returned uncut.
  const int left = (width - n) / 2;
  return std::string(static_cast<std::size_t>(left), ' ') + text +
         std::string(static_cast<std::size_t>(width - n - left), ' ');
}

int LabelWidth(const runtime::ECalendar& c, bool dates) {
  if (!dates || c.calendar_class == runtime::kUndated || c.calendar_class == runtime::kIrregular) return 7;
  if (c.calendar_class == runtime::kMapped) return c.mapping_table != nullptr ? 10 : 7;
  char buffer[runtime::kCalendarLabelSize];
  // Entry 999 serves as the sample label for the width; one column is added to its length and the
  // result is at least 6.
  const char* label = c.EntryLabel(999, buffer, true);
  return std::max(6, static_cast<int>(std::strlen(label)) + 1);
}

// Call only for a column that is not empty, since the first value is read to measure the picture.
void ChooseColumnPicture(Column& col, int width, const std::string& pic, bool simple) {
  // A picture from the option is used only if it is simple. Otherwise one is fitted to the valid
  // values of the series' whole defined range, even if fewer entries are printed.
  if (!pic.empty() && simple) {
    col.picture = pic;
  } else {
    std::vector<double> values;
    for (std::int64_t t = col.first; t <= col.last; ++t) {
      const double v = col.series->Value(t);
      if (runtime::IsValidValue(v)) values.push_back(v);
    }
    runtime::PictureResult result{};
    runtime::CommonPicture(values.data(), static_cast<int>(values.size()), width, result);
    col.picture = result.picture;
  }
  char probe[64];
  // The padding is worked out from the first value and then used for the whole column. If it takes
  // 10 characters in a width of 15, left is 3 and right is 2, which fills the 15.
  runtime::FormatString(probe, sizeof probe, col.picture.c_str(), col.series->Value(col.first));
  const int picture_width = static_cast<int>(std::strlen(probe));
  col.left = std::max(0, (width + 1 - picture_width) / 2);
  col.right = std::max(0, (width - picture_width) / 2);
}

// The listing as a report table: an "Entry" column of labels and a column per series.
void ShowWindowReport(const std::vector<Column>& columns, const runtime::ECalendar& calendar, bool show_dates,
                      std::int64_t start, std::int64_t end, const language::ESample& sample, int label_width,
                      int column_width, const char* window) {
  language::SPREADREPORT* report = transform::NewTemporaryReport();
  const char* title = transform::OptionText(kTIT);
  report->SetTitle(title != nullptr ? title : "Series Print");
  report->SetColumnHeader(0, label_width, 'm', "Entry", 0);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    char name[17];
    language::SeriesNameOf(columns[i].series, name);
    // Report column 0 holds the labels, so series i goes into column i + 1.
    const auto c = static_cast<std::int64_t>(i + 1);
    report->SetColumnHeader(c, column_width, 'm', name, 0);
  }
  char label[runtime::kCalendarLabelSize];
  // Counts only the entries in the sample, so skipped ones leave no blank rows.
  std::int64_t row = 0;
  for (std::int64_t t = start; t <= end; ++t) {
    if (!sample.Included(t)) continue;
    report->PutText(row, 0, language::kFlagLeft, calendar.EntryLabel(t, label, show_dates));
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const Column& c = columns[i];
      const double v = c.empty || t < c.first || t > c.last ? runtime::MissingValue() : c.series->Value(t);
      report->PutReal(row, static_cast<std::int64_t>(i + 1), 0, v);
    }
    ++row;
  }
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const auto c = static_cast<std::int64_t>(i + 1);
    if (!columns[i].empty) report->SetFormat(0, language::kReportLast, c, c, columns[i].picture.c_str());
  }
  // Without windows the report is printed, its title first.
  runtime::FormatOutput("%s\n", title != nullptr ? title : "Series Print");
  transform::OutputReport(report, window);
}

}  // namespace

// Turns a picture of # marks into a printf format by counting digits on each side of the point.
// "###.##" gives 3 before and 2 after, so "%6.2lf"; "####" gives "%4.0lf"; "*.###" gives "%.3lf";
// "*" gives "%lf". The optional flag reports whether the picture held nothing but # marks and at
// most one point.
std::string PictureFromPIC(const char* pic, bool* simple) {
  int digits = 0, before = 0, decimals = -1;
  bool point = false, ok = true, after_star = false;
  int points = 0;
  for (const char* p = pic; *p != '\0'; ++p) {
    if (*p == '*') {
      // The value -1 marks a free width; later # marks are not counted until a point resets the
      // count to 0.
      digits = -1;
      after_star = true;
      ok = false;
    } else if (*p == '#') {
      if (after_star) ok = false;
      after_star = false;
      if (digits >= 0) ++digits;
    } else if (*p == '.') {
      ++points;
      point = true;
      before = digits;
      digits = 0;
      after_star = false;
    } else {
      ok = false;
    }
  }
  if (point) decimals = digits;
  if (simple != nullptr) *simple = ok && points <= 1;
  char out[32];
  if (!point) {
    if (digits == -1) return "%lf";
    std::snprintf(out, sizeof out, "%%%d.0lf", digits);
  } else if (before == -1) {
    std::snprintf(out, sizeof out, "%%.%dlf", decimals);
  } else {
    // The extra 1 is the column taken by the point.
    std::snprintf(out, sizeof out, "%%%d.%dlf", before + decimals + 1, decimals);
  }
  return out;
}

void InstrPRI() {
  SeriesArguments args = ReadSeriesArguments();
  runtime::ECalendar calendar = language::WorkingCalendar();
  bool dates = transform::OptionSwitch(kDAT);
  // Numbering replaces the calendar copy with an undated one starting at the given number. Dates
  // are switched on because the labels have to come from this calendar.
  if (transform::OptionGiven(kNUM)) {
    calendar = runtime::ECalendar{};
    calendar.calendar_class = runtime::kUndated;
    calendar.start_number = static_cast<std::int32_t>(transform::OptionInteger(kNUM));
    dates = true;
  }
  const bool dated = calendar.calendar_class != runtime::kUndated && calendar.calendar_class != runtime::kIrregular;
  const bool show_dates = dates && (dated || calendar.panel_kind != runtime::kNoPanel || transform::OptionGiven(kNUM));
  // A width below 1 falls back to 15.
  const int width = transform::OptionInteger(kWID) >= 1 ? static_cast<int>(transform::OptionInteger(kWID)) : 15;

  std::vector<Column> columns;
  for (language::SERIES* s : args.series) {
    Column c{s, 0, 0, false, "%lf", 0, 0};
    s->DefinedRange(&c.first, &c.last);
    c.empty = c.last == transform::kEmpty || c.first == transform::kEmpty;
    columns.push_back(c);
  }
  const language::SampleState& smpl = language::GetSampleState();
  std::int64_t start = args.start, end = args.end;
  // Each end is settled separately: the instruction's own value first, then the SMPL setting, then
  // the span of the series. Series over 5 to 90 and 20 to 120, with neither end given, print 5 to
  // 120.
  if (start == transform::kNotGiven && smpl.smpl_set) start = smpl.smpl_start;
  if (end == transform::kNotGiven && smpl.smpl_set) end = smpl.smpl_end;
  if (start == transform::kNotGiven || end == transform::kNotGiven) {
    std::int64_t lo = INT64_MAX, hi = INT64_MIN;
    for (const Column& c : columns)
      if (!c.empty) {
        lo = std::min(lo, c.first);
        hi = std::max(hi, c.last);
      }
    // Every series is empty, so there is nothing to take a range from and nothing is printed.
    if (lo == INT64_MAX) return;
    if (start == transform::kNotGiven) start = lo;
    if (end == transform::kNotGiven) end = hi;
  }
  if (end < start) return;

  language::ESample sample;
  sample.start = start;
  sample.end = end;
  transform::CompiledFormula formula = transform::OptionFormula(kSMP);
  if (formula.Given()) {
    // Kept in a block of its own so that the scope ends as soon as the sample formula has been
    // applied.
    transform::EntryScope scope;
    language::ESample::ApplySmpl(sample, formula.OrNull());
  }

  bool simple = false;
  const char* pic_text = transform::OptionText(kPIC);
  const std::string pic = pic_text != nullptr ? PictureFromPIC(pic_text, &simple) : std::string();
  int column_width = width;
  for (Column& c : columns)
    if (!c.empty) ChooseColumnPicture(c, column_width, pic, simple);

  const int label_width = show_dates ? LabelWidth(calendar, true) : 7;
  // Branches off only here because the report needs the sample, pictures and label width prepared
  // above.
  if (const char* window = transform::OptionText(kWIN))
    return ShowWindowReport(columns, calendar, show_dates, start, end, sample, label_width, column_width, window);
  // With an output width of 80 and labels of 7, 73 / 17 gives 4 columns. The result is held
  // between 1 and 7, so even a very narrow output prints one column per block.
  const int per_block = std::max(
      1, std::min(kMaxColumnsPerBlock, (Environment().output_width - label_width) / kColumnStride));
  if (const char* title = transform::OptionText(kTIT)) runtime::FormatOutput("%s\n", title);
  char label[runtime::kCalendarLabelSize];
  for (std::size_t b = 0; b < columns.size(); b += static_cast<std::size_t>(per_block)) {
    const std::size_t e = std::min(columns.size(), b + static_cast<std::size_t>(per_block));
    runtime::FormatOutput("\n\n");
    std::string head = Centred("ENTRY", label_width);
    // The 2 blanks match the one after the label and the one before each column in the lines
    // below. With labels of 7 and a width of 15, columns start at offsets 9 and 25 in both.
    head.resize(static_cast<std::size_t>(label_width + 2), ' ');
    for (std::size_t i = b; i < e; ++i) {
      char name[17];
      language::SeriesNameOf(columns[i].series, name);
      head += Centred(name, column_width) + " ";
    }
    runtime::FormatOutput("%s\n", head.c_str());
    for (std::int64_t t = start; t <= end; ++t) {
      if (!sample.Included(t)) continue;
      const char* text = show_dates ? calendar.EntryLabel(t, label, true) : calendar.EntryLabel(t, label, false);
      // Labels are aligned right. The lower limit of 0 stops a label that is too long from turning
      // into a huge unsigned count.
      std::string line(static_cast<std::size_t>(std::max(0, label_width - static_cast<int>(std::strlen(text)))), ' ');
      line += text;
      line += ' ';
      for (std::size_t i = b; i < e; ++i) {
        const Column& c = columns[i];
        line += ' ';
        // The range tests come first so that the series is read only inside its defined range.
        // Missing values within the range end up as NA as well.
        const double v = c.empty || t < c.first || t > c.last ? runtime::MissingValue() : c.series->Value(t);
        if (!runtime::IsValidValue(v)) {
          line += Centred("NA", column_width);
        } else {
          char number[64];
          runtime::FormatString(number, sizeof number, c.picture.c_str(), v);
          line += std::string(static_cast<std::size_t>(c.left), ' ') + number +
                  std::string(static_cast<std::size_t>(c.right), ' ');
        }
      }
      runtime::FormatOutput("%s\n", line.c_str());
    }
  }
  runtime::FormatOutput("\n\n");
}

}  // namespace quob::datainstr

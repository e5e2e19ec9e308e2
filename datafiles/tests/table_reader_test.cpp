// Reading labeled and delimited text through the table framework: labels, date detection,
// calendar inference, values, missing codes, bad cells, the label shift and the preview.
#include <gtest/gtest.h>

#include <string>

#include "datafiles/labeled_text.h"
#include "datafiles/reader_factory.h"
#include "reader_test_support.h"
#include "runtime/calendar/day_number.h"

namespace quob::datafiles {
namespace {

using testing::BytesUnit;
using testing::RecordingTarget;

//! A read of a text through a fresh reader of the format.
struct TextRead {
  // The order of the members matters: they are destroyed in reverse, so the unit whose address
  // SetUnit receives outlives the reader. A TextRead serves one read, and options must be set
  // before Run.
  BytesUnit unit;
  std::unique_ptr<EBaseRead> reader;
  RecordingTarget target;
  TextRead(const std::string& text, int code) : unit(text), reader(CreateDataReader(code)) {
    reader->SetUnit(&unit.unit);
  }
  // The format code must name a reader derived from ETableRead, because the cast gives null for
  // another type.
  ETableRead& Table() { return *dynamic_cast<ETableRead*>(reader.get()); }
  void Run() { reader->ReadAll(target); }
};

// Column x holds the 1-based row number in the text, so a stored value tells which row it came
// from: {"2000:4", "2000:3"} gives the rows "2000:4,1" and "2000:3,2".
std::string Csv(const std::vector<std::string>& dates) {
  std::string text = "date,x\n";
  for (std::size_t i = 0; i < dates.size(); ++i) text += dates[i] + "," + std::to_string(i + 1) + "\n";
  return text;
}

TEST(TableReaderTest, MonthlyCsvWithLabelsAndDates) {
  std::string text = "Date,GDP,CPI\n";
  for (int y = 1990; y <= 1999; ++y) {
    for (int m = 1; m <= 12; ++m) {
      char line[64];
      // GDP runs from 1 to 120 over the ten years and CPI repeats the month plus a half. February
      // 1991 is therefore row (1991 - 1990) * 12 + 2 = 14, with CPI 2.5. At counts entries from 1.
      std::snprintf(line, sizeof line, "%d:%02d,%d,%d.5\n", y, m, (y - 1990) * 12 + m, m);
      text += line;
    }
  }
  TextRead read(text, 122);
  read.Run();
  const runtime::ECalendar& c = read.reader->source_calendar;
  EXPECT_EQ(c.calendar_class, runtime::kPerYear);
  EXPECT_EQ(c.frequency, 12);
  EXPECT_EQ(c.start_year, 1990);
  EXPECT_EQ(c.start_period, 1);
  EXPECT_EQ(read.reader->options.dates_in_data, 1);
  // The label of the date column must not become a series. The assertion ends the test here,
  // before values are looked up under names that were not stored.
  ASSERT_EQ(read.target.order, (std::vector<std::string>{"GDP", "CPI"}));
  EXPECT_EQ(read.target.values["GDP"].size(), 120u);
  EXPECT_DOUBLE_EQ(read.target.At("GDP", 1), 1);
  EXPECT_DOUBLE_EQ(read.target.At("GDP", 120), 120);
  EXPECT_DOUBLE_EQ(read.target.At("CPI", 14), 2.5);
}

struct InferenceCase {
  const char* name;
  std::vector<std::string> dates;
  int calendar_class;
  // The meaning depends on the class: periods a year for kPerYear, days a week for kPerWeek, and
  // days from one date to the next for kDaysPer (1, 7 or 14 in the cases).
  int frequency;
  int start_year, start_period;
  int panel_kind;
};

// Stepping through day numbers carries the dates over month ends and the leap day: 8 dates 7 days
// apart from 2024-01-01 end at 2024-02-19.
std::vector<std::string> Days(int year, int month, int first_day, int count, int step) {
  std::vector<std::string> dates;
  for (int i = 0; i < count; ++i) {
    const std::int64_t dn = runtime::DayNumber(year, month, first_day) + static_cast<std::int64_t>(i) * step;
    const runtime::CivilDate d = runtime::DayNumberToDate(dn);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    dates.push_back(text);
  }
  return dates;
}

std::vector<std::string> Weekdays() {  // Monday 2024-01-01 to Friday 2024-01-12
  std::vector<std::string> dates;
  // The jump from 5 to 8 leaves out the weekend, and that gap is what separates this case from ten
  // consecutive days.
  for (int day : {1, 2, 3, 4, 5, 8, 9, 10, 11, 12}) dates.push_back("2024-01-" + std::string(day < 10 ? "0" : "") + std::to_string(day));
  return dates;
}

TEST(TableReaderTest, CalendarsInferredFromDateColumns) {
  // The cases lie close together on purpose of the inference. Month ends are 29, 31 and 30 days
  // apart, so no fixed number of days fits and the calendar must be monthly. Dates that start
  // again at 2000:1 after 2000:4 make a panel, while dates that run steadily backwards make a
  // plain series starting at the earliest one.
  const InferenceCase cases[] = {
      {"weekdays", Weekdays(), runtime::kPerWeek, 5, 2024, 1, 0},
      {"daily", Days(2024, 1, 1, 10, 1), runtime::kDaysPer, 1, 2024, 1, 0},
      {"weekly", Days(2024, 1, 1, 8, 7), runtime::kDaysPer, 7, 2024, 1, 0},
      {"biweekly", Days(2024, 1, 1, 8, 14), runtime::kDaysPer, 14, 2024, 1, 0},
      {"month ends", {"2000-01-31", "2000-02-29", "2000-03-31", "2000-04-30"}, runtime::kPerYear, 12, 2000, 1, 0},
      {"quarter ends", {"2000-03-31", "2000-06-30", "2000-09-30", "2000-12-31"}, runtime::kPerYear, 4, 2000, 1, 0},
      {"quarters", {"1990Q3", "1990Q4", "1991Q1", "1991Q2"}, runtime::kPerYear, 4, 1990, 3, 0},
      {"quoted years", {"\"1990\"", "\"1991\"", "\"1992\""}, runtime::kPerYear, 1, 1990, 1, 0},
      {"stacked panel", {"2000:1", "2000:2", "2000:3", "2000:4", "2000:1", "2000:2", "2000:3", "2000:4"},
       runtime::kPerYear, 4, 2000, 1, runtime::kPanel},
      {"descending", {"2000:4", "2000:3", "2000:2", "2000:1"}, runtime::kPerYear, 4, 2000, 1, 0},
  };
  for (const InferenceCase& c : cases) {
    TextRead read(Csv(c.dates), 122);
    read.Run();
    const runtime::ECalendar& cal = read.reader->source_calendar;
    EXPECT_EQ(cal.calendar_class, c.calendar_class) << c.name;
    EXPECT_EQ(cal.frequency, c.frequency) << c.name;
    EXPECT_EQ(cal.start_year, c.start_year) << c.name;
    EXPECT_EQ(cal.start_period, c.start_period) << c.name;
    EXPECT_EQ(cal.panel_kind, c.panel_kind) << c.name;
  }
}

TEST(TableReaderTest, StackedPanelRecordLengthAndValues) {
  TextRead read(Csv({"2000:1", "2000:2", "2000:3", "2000:1", "2000:2", "2000:3"}), 122);
  read.Run();
  // The record length is the number of rows before the dates start again, here 3. The second
  // 2000:1 stays an entry of its own, number 4, and does not overwrite entry 1.
  EXPECT_EQ(read.reader->source_calendar.panel_record_length, 3);
  EXPECT_DOUBLE_EQ(read.target.At("x", 1), 1);
  EXPECT_DOUBLE_EQ(read.target.At("x", 4), 4);
  EXPECT_DOUBLE_EQ(read.target.At("x", 6), 6);
}

// The values must move together with their dates: row k holds k, so after the reversal entry n
// holds 5 - n.
TEST(TableReaderTest, DescendingDatesAreStoredInAscendingOrder) {
  TextRead read(Csv({"2000:4", "2000:3", "2000:2", "2000:1"}), 122);
  read.Run();
  EXPECT_EQ(read.reader->source_calendar.panel_kind, runtime::kNoPanel);
  EXPECT_DOUBLE_EQ(read.target.At("x", 1), 4);  // 2000:1 was the last row
  EXPECT_DOUBLE_EQ(read.target.At("x", 4), 1);
}

TEST(TableReaderTest, MissingCodesAndFortranExponents) {
  // The D is Fortran's double precision exponent, so 1.5D3 is 1.5 * 1000 = 1500. The four rows
  // after it each spell a missing value differently and become entries 2 to 5.
  TextRead read("date x\n1990 1.5D3\n1991 NA\n1992 #N/A\n1993 .\n1994 nan\n1995 2\n", 121);
  read.Table().options.calendar_given = 1;  // no dates: undated copy
  read.target.requested = {};
  read.Run();
  EXPECT_DOUBLE_EQ(read.target.At("x", 1), 1500);
  for (std::int64_t n = 2; n <= 5; ++n) EXPECT_FALSE(runtime::IsValidValue(read.target.At("x", n))) << n;
  EXPECT_DOUBLE_EQ(read.target.At("x", 6), 2);
}

TEST(TableReaderTest, ExactlyFortyNineBadCellsAreWarnedAbout) {
  std::string text = "x\n";
  // Sixty cells exceed the limit on warnings, which shows that the messages stop at 49 while
  // bad_cells goes on counting to 60.
  for (int i = 0; i < 60; ++i) text += "abc\n";
  TextRead read(text, 122);
  testing::MessageCounter counter;
  read.Run();
  EXPECT_EQ(counter.texts().size(), 49u);
  EXPECT_EQ(read.Table().bad_cells, 60);
}

TEST(TableReaderTest, LabelShiftPutsEachLabelOverItsValues) {
  // The header has two cells and the rows have three, so the labels move one column to the right.
  // Without the shift A would stand over the dates and B over 1 and 3.
  TextRead shifted("A B\n1990:1 1 2\n1990:2 3 4\n", 121);
  shifted.Run();
  EXPECT_EQ(shifted.target.order, (std::vector<std::string>{"A", "B"}));
  EXPECT_DOUBLE_EQ(shifted.target.At("A", 2), 3);
  EXPECT_DOUBLE_EQ(shifted.target.At("B", 2), 4);

  // Here the header is as wide as the rows, so the labels stay in place and Date names the date
  // column.
  TextRead kept("Date A B\n1990:1 1 2\n1990:2 3 4\n", 121);
  kept.Run();
  EXPECT_EQ(kept.target.order, (std::vector<std::string>{"A", "B"}));
  EXPECT_DOUBLE_EQ(kept.target.At("B", 1), 2);
}

TEST(TableReaderTest, ADateCellThatIsNoDateEndsTheValues) {
  TextRead read("d,x\n1990:1,1\n1990:2,2\nlater,3\n1990:4,4\n", 122);
  testing::MessageCounter counter;
  read.Run();
  // The text of the first message is indexed next, so an empty list must end the test here.
  ASSERT_EQ(counter.texts().size(), 1u);
  EXPECT_NE(counter.texts()[0].find("later"), std::string::npos);
  EXPECT_DOUBLE_EQ(read.target.At("x", 2), 2);
  // Entry 3 takes neither the 3 beside the bad date nor the 4 from the valid row after it.
  EXPECT_FALSE(runtime::IsValidValue(read.target.At("x", 3)));
}

TEST(TableReaderTest, NamesFromTheInstructionWhenTheDataHaveNoLabels) {
  TextRead read("1 2\n3 4\n", 121);
  ETableRead& table = read.Table();
  read.target.requested = {"A", "B"};
  // A target with names of its own reads without labels.
  struct NoLabels : RecordingTarget {
    // The reader member is inherited from RecordingTarget. With labels_mode 0 the line "1 2"
    // counts as data, so A holds 1 and 3; taken as labels, it would leave a single row of values.
    bool CheckLayout() override {
      reader->options.labels_mode = 0;
      return true;
    }
  } target;
  target.requested = {"A", "B"};
  // ReadAll is called directly because Run would pass the wrapper's own target.
  table.ReadAll(target);
  EXPECT_DOUBLE_EQ(target.At("A", 2), 3);
  EXPECT_DOUBLE_EQ(target.At("B", 1), 2);
}

TEST(TableReaderTest, ImportPreviewOffersTheLabels) {
  TextRead read("date,A,\"B C\"\n1990:1,1,2\n", 122);
  EXPECT_EQ(read.reader->ImportToTable(read.target), 0);
  // The quotes are removed but the blank inside them stays, and the date label is not offered. The
  // value count of 1 below is the single data row without the header.
  EXPECT_EQ(read.target.imported, (std::vector<std::string>{"A", "B C"}));
  EXPECT_EQ(read.reader->options.value_count, 1);
}

struct TextCheckCase {
  std::string bytes;
  bool text;
};

TEST(TableReaderTest, FilesThatAreNotTextAreRefusedWith1819) {
  std::string six_controls = std::string(194, 'a');
  // Six control characters spread through 200 bytes make 3 percent, which is refused. One in 40 is
  // 2.5 percent and passes, and two in 40 are 5 percent and fail, so these cases enclose the limit
  // from both sides. Bytes above 127 pass as valid UTF-8, while a run of lone \xE9 bytes is not
  // valid UTF-8 and is refused.
  for (int i = 0; i < 6; ++i) six_controls.insert(static_cast<std::size_t>(i * 30), 1, '\x01');
  const TextCheckCase cases[] = {
      {six_controls, false},
      {std::string(39, 'a') + "\x01", true},
      {std::string(38, 'a') + "\x01\x02", false},
      {"Gr\xC3\xB6\xC3\x9F" "e,\xC3\x9C" "bersch\xC3\xBC\xC3\x9F,\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E,\xD0\x94\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5\n"
       "1,2,3,4\n", true},
      {std::string(40, '\xE9'), false},
  };
  for (const TextCheckCase& c : cases) {
    TextRead read(c.bytes, 122);
    const int error = testing::ErrorOf([&] { read.Run(); });
    EXPECT_EQ(error, c.text ? 0 : 1819) << c.bytes.size();
  }
}

}  // namespace
}  // namespace quob::datafiles

namespace quob::datafiles {
namespace {

struct PandasCase {
  const char* file;
  int calendar_class;
  int frequency;
  int start_year, start_period;
  std::int64_t rows;
};

// Files written by pandas (make_pandas_calendars.py): the calendar comes from the dates.
TEST(TableReaderTest, PandasFilesAreReadWithTheirCalendars) {
  const PandasCase cases[] = {
      {"pandas_monthly.csv", runtime::kPerYear, 12, 1995, 1, 30},
      {"pandas_quarterly.csv", runtime::kPerYear, 4, 1990, 1, 12},
      {"pandas_daily.csv", runtime::kDaysPer, 1, 2021, 12, 20},
      {"pandas_annual.csv", runtime::kPerYear, 1, 1980, 1, 15},
  };
  for (const PandasCase& c : cases) {
    TextRead read(testing::ReadFixture(c.file), 122);
    read.Run();
    const runtime::ECalendar& cal = read.reader->source_calendar;
    EXPECT_EQ(cal.calendar_class, c.calendar_class) << c.file;
    EXPECT_EQ(cal.frequency, c.frequency) << c.file;
    EXPECT_EQ(cal.start_year, c.start_year) << c.file;
    EXPECT_EQ(cal.start_period, c.start_period) << c.file;
    ASSERT_EQ(read.target.order, (std::vector<std::string>{"level", "count"})) << c.file;
    EXPECT_EQ(static_cast<std::int64_t>(read.target.values["level"].size()), c.rows) << c.file;
    for (std::int64_t k = 1; k <= c.rows; ++k) {
      // The fixtures follow fixed formulas, so a lost or shifted row shows at once: row 3 must
      // hold level 1 + 0.5 * 2 = 2 and count 30.
      EXPECT_DOUBLE_EQ(read.target.At("level", k), 1 + 0.5 * static_cast<double>(k - 1)) << c.file << k;
      EXPECT_DOUBLE_EQ(read.target.At("count", k), 10.0 * static_cast<double>(k)) << c.file << k;
    }
  }
}

}  // namespace
}  // namespace quob::datafiles

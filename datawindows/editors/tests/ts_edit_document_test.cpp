// The series editor headless: layout by calendar, moves at the ends, cell texts, paste,
// undo, find and pictures.
#include "datawindows/editors/ts_edit_document.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/documents/table_document.h"
#include "runtime/application_hooks.h"
#include "runtime/calendar/day_number.h"
#include "runtime/missing_value.h"

namespace quob::datawindows {
namespace {

// Holds the alert texts outside the fixture, since the capture-free lambda in SetUp can reach only
// static storage.
std::vector<std::string>& Alerts() {
  static std::vector<std::string> alerts;
  return alerts;
}

// Swaps the alert hook for the length of one test, so that a refused text is recorded and can be
// checked instead of opening a message box.
class SeriesEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Alerts().clear();
    saved_ = runtime::GetApplicationHooks().alert_box;
    runtime::GetApplicationHooks().alert_box = [](const char* text) { Alerts().push_back(text); };
  }
  void TearDown() override { runtime::GetApplicationHooks().alert_box = saved_; }
  void (*saved_)(const char*) = nullptr;
};

// A window over given values.
class Editor : public TSEditDocument {
 public:
  // The order matters. values_ is filled in the initializer list because InitValues calls
  // FetchValues, which reads it; SetSeriesInfo must give the count before that. The width of 6
  // cells is what annual and undated series show per row in the tests below.
  Editor(const runtime::ECalendar& c, std::vector<double> v) : values_(std::move(v)) {
    SetSeriesInfo("X", c, static_cast<std::int64_t>(values_.size()));
    InitValues();
    LayOut(6);
  }
  void FetchValues(double* out, std::int64_t n) override {
    for (std::int64_t i = 0; i < n; ++i) out[i] = values_[static_cast<std::size_t>(i)];
  }

 private:
  std::vector<double> values_;
};

// Builds a calendar with a number of periods per year; period counts from 1.
runtime::ECalendar PerYear(int frequency, int year, int period) {
  runtime::ECalendar c;
  c.calendar_class = runtime::kPerYear;
  c.frequency = frequency;
  c.start_year = static_cast<std::int16_t>(year);
  c.start_period = static_cast<std::int16_t>(period);
  return c;
}

// For a weekly calendar start_period carries the month. start_number must agree with the date,
// because LayOut takes the weekday of the first value from it and not from year, month and day.
runtime::ECalendar Weekly(int days, int year, int month, int day) {
  runtime::ECalendar c;
  c.calendar_class = runtime::kPerWeek;
  c.frequency = days;
  c.start_year = static_cast<std::int16_t>(year);
  c.start_period = static_cast<std::int16_t>(month);
  c.start_day = static_cast<std::int16_t>(day);
  c.start_number = static_cast<std::int32_t>(runtime::DayNumber(year, month, day));
  return c;
}

TEST_F(SeriesEditorTest, RowsFollowTheCalendar) {
  // 2026-12-30 is a Wednesday, the weekday numbered 3.
  ASSERT_EQ(runtime::WeekdayOfDay(runtime::DayNumber(2026, 12, 30)), 2);
  struct Case {
    const char* what;
    runtime::ECalendar calendar;
    std::int64_t per_row;
    std::int64_t first_column;  // 1-based, as the column labels show it
  } cases[] = {
      {"quarterly from Q3", PerYear(4, 2000, 3), 4, 3},
      {"monthly from March", PerYear(12, 2000, 3), 4, 3},
      {"annual", PerYear(1, 2000, 1), 6, 1},
      {"weekly of 7 days from a Wednesday", Weekly(7, 2026, 12, 30), 7, 3},
      {"undated fills the width", runtime::ECalendar{}, 6, 1},
  };
  for (const Case& c : cases) {
    // Each calendar gets the same five values, so only the calendar can change the layout.
    Editor e(c.calendar, {1, 2, 3, 4, 5});
    EXPECT_EQ(e.NumbersPerRow(), c.per_row) << c.what;
    // Monthly from March, for example, has the offset (3 - 1) % 4 = 2, so entry 0 stands in the
    // third column. EntryOfCell must lead back from that cell to the entry.
    const TSGridCell cell = e.CellOfEntry(0);
    EXPECT_EQ(cell.row, 0) << c.what;
    EXPECT_EQ(e.ColumnLabel(cell.column), std::to_string(c.first_column)) << c.what;
    EXPECT_EQ(e.EntryOfCell(cell), 0) << c.what;
  }
  // The rows are dated by their first cell, even before the first value.
  Editor q(PerYear(4, 2000, 3), {1, 2, 3, 4, 5});
  EXPECT_EQ(q.RowLabel(0), "2000:01");
  EXPECT_EQ(q.RowLabel(1), "2001:01");
  // Row 0 starts at entry -2, so column 1 is entry -1. It lies before the first value and shows as
  // empty, not as NA.
  EXPECT_EQ(q.CellText({0, 1}), "");
  EXPECT_EQ(q.HeaderLine(), "Quarterly Data From 2000:03 To 2001:03");
}

TEST_F(SeriesEditorTest, EmptySeriesOpensWithOneMissingValue) {
  Editor e(PerYear(4, 2000, 1), {});
  // The count given was 0, but the editor needs a cell to stand on and makes one. This does not
  // count as a change.
  EXPECT_EQ(e.Count(), 1);
  EXPECT_FALSE(runtime::IsValidValue(e.Value(0)));
  EXPECT_EQ(e.Title(), "Series Edit: X");
  EXPECT_FALSE(e.IsModified());
}

TEST_F(SeriesEditorTest, MovesPastTheEndsAddMissingValues) {
  Editor e(PerYear(4, 2000, 1), {1, 2, 3});
  e.HandleKey(TSEditKey::kEnd);
  e.HandleKey(TSEditKey::kRight);
  // Right from entry 2, the last, goes to entry 3 and creates it on the way.
  EXPECT_EQ(e.Last(), 3);
  EXPECT_EQ(e.Current(), 3);
  std::string step;
  ASSERT_TRUE(e.UndoText(step));
  EXPECT_EQ(step, "Add Item");
  e.HandleKey(TSEditKey::kHome);
  e.HandleKey(TSEditKey::kLeft);
  EXPECT_EQ(e.First(), -1);
  EXPECT_EQ(e.Count(), 5);
  // The prepended value is dated one quarter before the former first value.
  EXPECT_EQ(e.RowLabel(e.CellOfEntry(-1).row), "1999:01");
  // Entry -1 lies in row -1, which covers the entries -4 to -1, so it takes the last of the four
  // columns.
  EXPECT_EQ(e.CellOfEntry(-1).column, 3);
  // Entry numbers stay with their values when one is prepended: the former first value is still
  // entry 0.
  EXPECT_EQ(e.Value(0), 1);
  // The grid grows by the row above the origin: the prepended value is on a shown row.
  EXPECT_EQ(e.FirstGridRow(), -1);
  EXPECT_EQ(e.GridRows(), 2);
  // Undo removes it again; the others keep their entries.
  e.Undo();
  EXPECT_EQ(e.First(), 0);
  EXPECT_EQ(e.Value(0), 1);
  // Up, Down and Page moves stop at the ends.
  e.HandleKey(TSEditKey::kPageDown);
  EXPECT_EQ(e.Current(), e.Last());
  // From entry 3 one row up is entry -1, exactly the place where Left would prepend a value. Up
  // must stop at entry 0 instead.
  e.HandleKey(TSEditKey::kUp);
  e.HandleKey(TSEditKey::kUp);
  EXPECT_EQ(e.Current(), 0);
}

TEST_F(SeriesEditorTest, RemoveKeepsAtLeastOneValue) {
  Editor one(PerYear(4, 2000, 1), {7});
  one.RemoveValueCommand();
  EXPECT_EQ(one.Count(), 1);
  // A refused removal leaves no undo step behind.
  EXPECT_FALSE(one.CanUndo());
  Editor e(PerYear(4, 2000, 1), {1, 2, 3});
  e.RemoveValueCommand();  // the first: later values move one entry earlier
  EXPECT_EQ(e.Count(), 2);
  EXPECT_EQ(e.Value(0), 2);
  e.Undo();
  EXPECT_EQ(e.Value(0), 1);
  EXPECT_EQ(e.Value(2), 3);
}

TEST_F(SeriesEditorTest, CellTexts) {
  struct Case {
    const char* text;
    bool accepted;
    bool missing;
    double value;
  } cases[] = {
      {"NA", true, true, 0}, {"na", true, true, 0},  {".", true, true, 0},  {" 2.5 ", true, false, 2.5},
      {"-3", true, false, -3}, {"1e5", false, false, 0}, {"", false, false, 0}, {"1.2.3", false, false, 0},
  };
  for (const Case& c : cases) {
    Editor e(PerYear(4, 2000, 1), {1, 2, 3});
    // The list outlives the loop pass, so an alert from the case before would be counted against
    // this one.
    Alerts().clear();
    e.TypeInBox(c.text);
    // HandleKey returns true for a refused Enter as well, since the key has been used up. Only the
    // absence of an alert tells that the text was taken.
    const bool moved = e.HandleKey(TSEditKey::kEnter) && Alerts().empty();
    EXPECT_EQ(moved, c.accepted) << c.text;
    if (!c.accepted) {
      ASSERT_EQ(Alerts().size(), 1u) << c.text;
      EXPECT_EQ(Alerts()[0], "Bad number");
      EXPECT_EQ(e.Value(0), 1) << c.text;
      // A refused text also blocks the move away from the cell.
      e.HandleKey(TSEditKey::kRight);
      EXPECT_EQ(e.Current(), 0) << c.text;
      continue;
    }
    EXPECT_EQ(!runtime::IsValidValue(e.Value(0)), c.missing) << c.text;
    if (!c.missing) {
      EXPECT_EQ(e.Value(0), c.value) << c.text;
    }
    EXPECT_TRUE(e.IsModified());
    e.Undo();
    EXPECT_EQ(e.Value(0), 1) << c.text;
  }
}

TEST_F(SeriesEditorTest, PasteExtendsTheSeriesAsOneStep) {
  std::vector<double> v(13, 0.5);  // entries 0..12
  Editor e(PerYear(4, 2000, 1), v);
  for (int i = 0; i < 10; ++i) e.HandleKey(TSEditKey::kRight);
  ASSERT_EQ(e.Current(), 10);
  using P = TSEditDocument::PasteCell;
  // Two rows: (1, 2, 3, absent) and (4, absent, 5, 6).
  e.PasteCells({P{true, 1}, P{true, 2}, P{true, 3}, P{false, 0}, P{true, 4}, P{false, 0}, P{true, 5}, P{true, 6}});
  // Six cells are present, so the paste fills entries 10 to 15. Absent cells are skipped and leave
  // no gap.
  EXPECT_EQ(e.Last(), 15);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(e.Value(10 + k), k + 1);
  std::string step;
  e.UndoText(step);
  EXPECT_EQ(step, "Paste");
  e.Undo();
  // One Undo takes away the three entries that the paste added, 13 to 15, and restores the three
  // it overwrote.
  EXPECT_EQ(e.Last(), 12);
  for (int k = 10; k <= 12; ++k) EXPECT_EQ(e.Value(k), 0.5);
  e.Redo();
  EXPECT_EQ(e.Last(), 15);
  EXPECT_EQ(e.Value(15), 6);
}

TEST_F(SeriesEditorTest, FindUsesTheRelativeTolerance) {
  // 1.5001 is too far from 1.5 to match, while 1.5 + 1e-13 is within the tolerance. The missing
  // value between them can be found only by a search for a missing value.
  Editor e(PerYear(4, 2000, 1), {1.5001, runtime::MissingValue(), 1.5 + 1e-13, 2});
  EXPECT_EQ(e.FindEntry(1.5), 2);
  EXPECT_EQ(e.FindEntry(runtime::MissingValue()), 1);
  EXPECT_EQ(e.FindEntry(3), -1);
  // Stands in for the find dialog: it enters 7 and confirms by returning true, so FindValue goes
  // on to its search.
  framework::documents::SetValueFindDialog([](double& v) {
    v = 7;
    return true;
  });
  EXPECT_FALSE(e.FindValue());
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0], "Not found");
  // The dialog is a process-wide setting and must not stay in place for other tests.
  framework::documents::SetValueFindDialog(nullptr);
  e.GoToExtreme(true);
  EXPECT_EQ(e.Current(), 3);
  e.GoToExtreme(false);
  // The smallest valid value is 1.5 + 1e-13 at entry 2. The missing value at entry 1 takes no part
  // in either search.
  EXPECT_EQ(e.Current(), 2);
}

// The fixed pictures print as C's printf does; a general picture ("%15lg", numbers too wide
// for the width) goes through the system formatter's own choice of notation.
TEST_F(SeriesEditorTest, PicturesAgreeWithPrintf) {
  struct Case {
    std::vector<double> values;
    std::int64_t decimals;  // layout dialog's Decimal Width (0: general)
  } cases[] = {
      {{1.25, -30.5, 1000}, 0}, {{0.001, 12345.678}, 0}, {{1.25, -30.5, 1000}, 3}, {{-0.5, 7}, 1},
  };
  for (const Case& c : cases) {
    Editor e(runtime::ECalendar{}, c.values);
    ASSERT_TRUE(e.SetLayout(0, 15, c.decimals));
    for (std::size_t k = 0; k < c.values.size(); ++k) {
      char expected[64];
      // The expected text is made with the editor's own picture, so the test compares the two
      // formatters and not the choice of the picture.
      std::snprintf(expected, sizeof expected, e.Picture(), c.values[k]);
      EXPECT_EQ(e.CellText(e.CellOfEntry(static_cast<std::int64_t>(k))), expected) << e.Picture();
    }
  }
  Editor wide(runtime::ECalendar{}, {1e20, 2});
  EXPECT_STREQ(wide.Picture(), "%15lg");
  Editor e(runtime::ECalendar{}, {1.25, -30.5});
  // 1.25 needs two decimals, and -30.50 with two decimals is six characters wide.
  EXPECT_STREQ(e.Picture(), "%6.2lf");
  EXPECT_FALSE(e.SetLayout(0, 3, 0));  // Number Width below 4 is refused
  EXPECT_TRUE(e.SetLayout(5, 8, 0));
  EXPECT_EQ(e.NumbersPerRow(), 5);
}

TEST_F(SeriesEditorTest, BrowseOnlyRefusesChanges) {
  Editor e(PerYear(4, 2000, 1), {1, 2});
  e.SetReadOnly(true);
  e.MissingValueCommand();
  e.InsertValueCommand();
  e.HandleKey(TSEditKey::kEnd);
  // At the last entry Right would append a value in an editable window; here it stays where it is.
  e.HandleKey(TSEditKey::kRight);
  e.PasteCells({TSEditDocument::PasteCell{true, 9}});
  EXPECT_EQ(e.Count(), 2);
  EXPECT_EQ(e.Value(1), 2);
  EXPECT_EQ(e.Title(), "Series Edit: X (Browse Only)");
}

TEST_F(SeriesEditorTest, ShiftExtendsTheSelectedRun) {
  Editor e(PerYear(4, 2000, 1), {1, 2, 3, 4, 5});
  // The anchor stays at entry 0 while Shift is held, so two moves select entries 0 to 2. The first
  // move without Shift drops the run.
  e.HandleKey(TSEditKey::kRight, true);
  e.HandleKey(TSEditKey::kRight, true);
  EXPECT_EQ(e.SelectionFirst(), 0);
  EXPECT_EQ(e.SelectionLast(), 2);
  e.HandleKey(TSEditKey::kRight);
  EXPECT_EQ(e.SelectionLast(), -1);
  e.SelectAll();
  EXPECT_TRUE(e.IsEntrySelected(4));
}

}  // namespace
}  // namespace quob::datawindows

// The workspace series editor over the language's series: the start kept, ends removed in
// the window shortening the series, new series named NewSeries00 and NewSeries01 and
// saved under the dialog's name with its comment lines, a gone series, and Save during a run.
#include "datawindows/editors/workspace_series_editor.h"

#include <gtest/gtest.h>

#include "interpreter/reader/interpreter_state.h"
#include "language/language_reset.h"
#include "language/predefined_types.h"
#include "language/series.h"
#include "language/symbol_table.h"
#include "language/working_calendar.h"
#include "runtime/missing_value.h"
#include "runtime/units/window_device.h"

namespace quob::datawindows {
namespace {

class WorkspaceEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    language::ResetLanguageState();
    runtime::ECalendar& w = language::WorkingCalendar();
    w.calendar_class = runtime::kPerYear;
    w.frequency = 4;
    w.start_year = 2000;
    w.start_period = 1;
    SetSeriesNameDialog(nullptr);
  }
  void TearDown() override { runtime::GetRunState().running = false; }

  // A quarterly series with values at entries first..first+n-1.
  static language::SERIES* Series(const char* name, std::int64_t first, std::int64_t n) {
    auto* s = static_cast<language::SERIES*>(language::DeclareGlobalVariable(name, language::kTypeSeriesReal));
    language::SERIES::BeginWrite(s, {first, first + n - 1});
    for (std::int64_t k = 0; k < n; ++k)
      *static_cast<double*>(language::SERIES::EntryAddress(s, first + k)) = static_cast<double>(10 + k);
    return s;
  }
  static void Defined(const language::SERIES* s, std::int64_t& first, std::int64_t& last) { s->DefinedRange(&first, &last); }
};

TEST_F(WorkspaceEditorTest, SavesBackFromTheStartEntryAndShortensTheEnd) {
  language::SERIES* s = Series("GDP", 5, 6);
  QUOBTSEditDocument w;
  ASSERT_TRUE(w.LoadSeries(s->Number()));
  w.InitValues();
  w.LayOut(4);
  EXPECT_EQ(w.Name(), "GDP");
  EXPECT_EQ(w.Value(0), 10);
  EXPECT_EQ(w.RowLabel(w.CellOfEntry(0).row), "2001:01");  // entry 5 is 2001:1
  EXPECT_EQ(w.TargetStart(), 5);
  // Delete the last two values, then save: the series ends two entries earlier.
  w.HandleKey(TSEditKey::kEnd);
  w.RemoveValueCommand();
  w.RemoveValueCommand();
  ASSERT_TRUE(w.Save());
  std::int64_t first = 0, last = 0;
  Defined(s, first, last);
  EXPECT_EQ(first, 5);
  EXPECT_EQ(last, 8);
  EXPECT_FALSE(w.IsModified());
  // Removing the first value keeps the others' dates when undone; removing it moves the start.
  w.HandleKey(TSEditKey::kHome);
  w.HandleKey(TSEditKey::kLeft);  // prepends a missing value at entry 4
  w.TypeInBox("3");
  w.HandleKey(TSEditKey::kEnter);
  ASSERT_TRUE(w.Save());
  Defined(s, first, last);
  EXPECT_EQ(first, 4);
  EXPECT_EQ(s->Value(4), 3);
  EXPECT_EQ(s->Value(5), 10);
}

TEST_F(WorkspaceEditorTest, NewSeriesAreNumberedAndNamedOnSave) {
  QUOBTSEditDocument a, b;
  ASSERT_TRUE(a.LoadSeries(-1));
  a.InitValues();
  ASSERT_TRUE(b.LoadSeries(-1));
  b.InitValues();
  EXPECT_EQ(a.Name(), "NewSeries00");
  EXPECT_EQ(b.Name(), "NewSeries01");
  EXPECT_EQ(a.Count(), 1);  // one missing value
  EXPECT_FALSE(a.Save());  // the naming dialog is cancelled
  SetSeriesNameDialog([](SeriesNaming& naming) {
    std::string message;
    return ValidateSeriesNaming("rates", "Policy rate", "", naming, message);
  });
  a.TypeInBox("2.5");
  a.HandleKey(TSEditKey::kEnter);
  ASSERT_TRUE(a.Save());
  EXPECT_EQ(a.Name(), "RATES");
  EXPECT_EQ(a.Title(), "Series Edit: RATES");
  language::SymbolEntry entry{};
  ASSERT_TRUE(language::FindSymbol("RATES", &entry, 1));
  auto* s = static_cast<language::SERIES*>(entry.value.object);
  EXPECT_EQ(s->Value(1), 2.5);
  const SeriesNaming* comments = WorkspaceSeriesComments(a.SeriesNumber());
  ASSERT_NE(comments, nullptr);
  EXPECT_EQ(comments->comment_count, 1);
  EXPECT_EQ(comments->comments[0], "Policy rate");
  SeriesNaming bad;
  std::string message;
  EXPECT_FALSE(ValidateSeriesNaming("1abc", "", "", bad, message));
  EXPECT_FALSE(message.empty());
}

TEST_F(WorkspaceEditorTest, AGoneSeriesIsNotWrittenAndRunsGreySave) {
  language::SERIES* s = Series("X", 1, 3);
  QUOBTSEditDocument w;
  ASSERT_TRUE(w.LoadSeries(s->Number()));
  w.InitValues();
  runtime::GetRunState().running = true;
  EXPECT_FALSE(w.SaveEnabled());
  EXPECT_FALSE(w.Save());
  interp::GetInterpreterState().pause_count = 1;  // a paused run lets the user save
  EXPECT_TRUE(w.SaveEnabled());
  interp::GetInterpreterState().pause_count = 0;
  runtime::GetRunState().running = false;
  language::ResetLanguageState();  // Clear Memory while the window is open
  EXPECT_FALSE(w.Save());
  language::SymbolEntry entry{};
  EXPECT_FALSE(language::FindSymbol("X", &entry, 1));
}

}  // namespace
}  // namespace quob::datawindows

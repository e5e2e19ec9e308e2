// The workspace list of series: the list follows the series table, drops ask for the
// workspace calendar once and convert into it, nothing is stored while a run is active,
// %SELSERIES's selection, and the covariance matrix against numpy's and R's.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "datawindows/dialogs/start_date_dialog.h"
#include "datawindows/workspace_series_list.h"
#include "framework/dialogs/tests/dialog_test_support.h"
#include "instructions/data/calendar_instruction.h"
#include "language/language_reset.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/spreadreport.h"
#include "language/symbol_table.h"
#include "language/type_table.h"
#include "language/working_calendar.h"

namespace quob::datawindows {
namespace {

using framework::dialogs::EDialog;
using framework::dialogs::MemoryDialogHost;
using framework::dialogs::PressItem;

bool g_running = false;
bool Running() { return g_running; }

struct SentReport {
  std::string title;
  std::vector<std::vector<std::string>> cells;
};
std::vector<SentReport>& Sent() {
  static std::vector<SentReport> sent;
  return sent;
}
bool Capture(const language::SPREADREPORT& report, const char* title) {
  SentReport r{title, {}};
  for (std::int64_t row = 0; row < report.RowCount(); ++row) {
    r.cells.emplace_back();
    for (std::int64_t c = 0; c < report.ColumnCount(); ++c) {
      language::CellRecord cell;
      if (!report.GetCell(row, c, cell)) {
        r.cells.back().emplace_back();
      } else if (cell.Type() == language::kCellReal) {
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", cell.value.real);
        r.cells.back().emplace_back(text);
      } else {
        language::CellDisplay display;
        report.CellText(row, c, display);
        r.cells.back().emplace_back(display.text);
      }
    }
  }
  Sent().push_back(r);
  return true;
}

language::SERIES* Make(const char* name, const std::vector<double>& values, std::int64_t first = 1) {
  auto* s = static_cast<language::SERIES*>(language::DeclareGlobalVariable(name, language::kTypeSeriesReal));
  language::SERIES::BeginWrite(s, {first, first + static_cast<std::int64_t>(values.size()) - 1});
  for (std::size_t i = 0; i < values.size(); ++i)
    *static_cast<double*>(language::SERIES::EntryAddress(s, first + static_cast<std::int64_t>(i))) = values[i];
  return s;
}

class WorkspaceListTest : public ::testing::Test {
 protected:
  WorkspaceListTest() {
    language::ResetLanguageState();
    datainstr::ResetCalendarState();
    RegisterStartDateDescription();
    SetRunActiveQuery(&Running);
    SetSeriesListReportSink(&Capture);
    g_running = false;
    Sent().clear();
  }
  ~WorkspaceListTest() override {
    SetRunActiveQuery(nullptr);
    SetSeriesListReportSink(nullptr);
    language::ResetLanguageState();
    datainstr::ResetCalendarState();
  }
  framework::dialogs::testing::DialogFixture dialogs;
};

TEST_F(WorkspaceListTest, WithoutTheListTheSelectionIsEmpty) {
  EXPECT_EQ(QUOBSeriesList::Instance(), nullptr);
  EXPECT_TRUE(SelectedSeriesSnapshot().empty());
}

TEST_F(WorkspaceListTest, TheListFollowsTheSeriesAndTheSelectionIsTakenOutsideRuns) {
  Make("A", {1, 2, 3});
  Make("B", {4, 5}, 3);
  QUOBSeriesList list;
  ASSERT_EQ(list.ShownCount(), 2);
  EXPECT_EQ(list.Item(2).count, 2);
  list.SelectAll();
  list.StateRefresh();
  EXPECT_EQ(SelectedSeriesSnapshot(), (std::vector<std::int64_t>{1, 2}));
  // During a run the snapshot stays and the list takes no store.
  g_running = true;
  list.ClearSelection();
  list.StateRefresh();
  EXPECT_EQ(SelectedSeriesSnapshot(), (std::vector<std::int64_t>{1, 2}));
  EXPECT_TRUE(list.IsReadOnly());
  SeriesListItem item;
  item.SetName("C");
  item.count = 1;
  const double one = 1;
  item.loaded_values = &one;
  EXPECT_EQ(list.DropSeries({item}), 0);
  EXPECT_FALSE(language::FindSymbol("C", nullptr, 1));
  g_running = false;
  // A series made elsewhere shows after notification 516.
  Make("D", {});
  list.SeriesChanged();
  list.StateRefresh();
  EXPECT_EQ(list.ShownCount(), 3);
  EXPECT_EQ(list.LineText(2).substr(0, 13), "D\t0\tU\tNo Data");
}

TEST_F(WorkspaceListTest, ADropAsksForTheWorkspaceCalendarOnceAndConverts) {
  QUOBSeriesList list;
  runtime::ECalendar monthly;
  monthly.calendar_class = runtime::kPerYear;
  monthly.frequency = 12;
  monthly.start_year = 2000;
  monthly.start_period = 1;
  const double values[6] = {1, 2, 3, 4, 5, 6};
  SeriesListItem m1;
  m1.SetName("M1");
  m1.calendar = monthly;
  m1.count = 6;
  m1.loaded_values = values;
  dialogs.runner.scripts.push_back([](EDialog& dialog, MemoryDialogHost& host) {
    EXPECT_EQ(host.Check(6), 1);  // starts from the dropped series' monthly calendar
    PressItem(dialog, 1);
  });
  EXPECT_EQ(list.DropSeries({m1}), 1);
  EXPECT_EQ(dialogs.runner.titles.size(), 1u);
  // The second drop starts two months later: no question, entries shift by two.
  SeriesListItem m2 = m1;
  m2.SetName("M2");
  m2.calendar.start_period = 3;
  EXPECT_EQ(list.DropSeries({m2}), 1);
  EXPECT_EQ(dialogs.runner.titles.size(), 1u);
  list.StateRefresh();
  ASSERT_EQ(list.ShownCount(), 2);
  language::SymbolEntry entry;
  ASSERT_TRUE(language::FindSymbol("M2", &entry, 1));
  const auto* m2s = static_cast<const language::SERIES*>(entry.value.object);
  EXPECT_EQ(m2s->Value(3), 1);
  EXPECT_EQ(m2s->Value(8), 6);
}

TEST_F(WorkspaceListTest, CovarianceMatrixEqualsNumpyAndR) {
  std::ifstream in(QUOB_SOURCE_DIR "/datawindows/tests/fixtures/covariance.txt");
  std::vector<std::vector<double>> rows;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    rows.emplace_back();
    double v;
    while (fields >> v) rows.back().push_back(v);
  }
  ASSERT_EQ(rows.size(), 6u);
  const char* names[5] = {"S1", "S2", "S3", "S4", "S5"};
  for (int k = 0; k < 5; ++k) Make(names[k], rows[static_cast<std::size_t>(k)]);
  QUOBSeriesList list;
  EXPECT_FALSE(list.CovarianceMatrix());  // nothing selected: nothing happens
  EXPECT_TRUE(Sent().empty());
  list.SelectAll();
  ASSERT_TRUE(list.CovarianceMatrix());
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0].title, "Covariance\\Correlation Matrix");
  // The lower triangle holds the covariances; find them after the header row.
  const auto& cells = Sent()[0].cells;
  std::size_t k = 0;
  for (const auto& row : cells) {
    if (row.empty() || row[0].empty() || row[0][0] != 'S' || row.size() < 2 || row[1].empty()) continue;
    const int i = row[0][1] - '1';
    for (int j = 0; j <= i; ++j, ++k)
      EXPECT_NEAR(std::stod(row[static_cast<std::size_t>(j + 1)]), rows[5][k], 1e-12) << i << "," << j;
  }
  EXPECT_EQ(k, 15u);
  list.SelectOnly(0);
  ASSERT_TRUE(list.DataTable());
  EXPECT_EQ(Sent()[1].title, "Data View");
  EXPECT_EQ(Sent()[1].cells.size(), 40u);
}

}  // namespace
}  // namespace quob::datawindows

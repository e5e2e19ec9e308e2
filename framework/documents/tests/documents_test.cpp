// List and table documents: export rows of the selection, the cell protocol at and beyond
// the list's ends, Select All's notification, clicks and keys, the value find and the
// extremes over tables with ties, zeros and missing cells, and the menu states.
#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "framework/documents/list_document.h"
#include "framework/menus/menu_bar.h"
#include "runtime/application_hooks.h"
#include "runtime/missing_value.h"

namespace quob::framework::documents {
namespace {

using selection::Cell;

// Keeps the last state given for each command. A command that was not set has no entry, so
// comparing the whole map also shows commands that were touched unexpectedly.
class RecordingMenuBar : public menus::MenuBar {
 public:
  void SetItemText(int, const std::string&) override {}
  void EnableItem(int command, bool enable) override { enabled[command] = enable; }
  void CheckItem(int, bool) override {}
  void EnableSubMenuItems(int, int, bool) override {}
  std::map<int, bool> enabled;
};

// Counts the selection notices and records the opened lines, so a test can tell selecting from
// opening.
class ListDoc : public EListDocument {
 public:
  explicit ListDoc(std::int64_t n) { SetCount(n, false); }
  void SelectionChanged() override { ++notifications; }
  bool OpenItem(long line) override {
    opened.push_back(line);
    return true;
  }
  int notifications = 0;
  std::vector<long> opened;
};

// Builds the export row by row through RowIncluded and checks that RowCount gives the same total,
// since the two answers must agree for either value of the flag.
std::vector<std::int64_t> ExportedRows(ListDoc& doc, bool selection) {
  std::vector<std::int64_t> rows;
  for (std::int64_t r = 0; r < doc.Count(); ++r)
    if (doc.RowIncluded(selection, r)) rows.push_back(r);
  EXPECT_EQ(static_cast<std::int64_t>(rows.size()), doc.RowCount(selection));
  return rows;
}

TEST(ListDocument, ExportTakesTheSelectedItemsInListOrderOrAll) {
  ListDoc doc(6);
  // The range is given backwards, from 4 to 3, and must still select both rows.
  doc.SelectCellRange({4, 0}, {3, 0}, 1);
  doc.ToggleCell({1, 0});
  // Row 1 was selected last but comes first: the export follows the list, not the order of
  // selecting.
  EXPECT_EQ(ExportedRows(doc, true), (std::vector<std::int64_t>{1, 3, 4}));
  EXPECT_EQ(ExportedRows(doc, false), (std::vector<std::int64_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(doc.SelectedItems(), 3);
  EXPECT_EQ(doc.TotalItems(), 6);
  ListDoc empty(0);
  EXPECT_TRUE(ExportedRows(empty, true).empty());
  // With no items, even row 0 is outside the list and must read as unselected.
  EXPECT_FALSE(empty.RowIncluded(true, 0));
}

TEST(ListDocument, CellProtocolAtAndBeyondTheEnds) {
  const struct {
    std::int64_t row;
    bool answer;  // ToggleCell's answer on an unselected list of 3
  } cases[] = {{-1, false}, {0, true}, {2, true}, {3, false}, {1000, false}};
  // A fresh list for each row, so that one toggle cannot change the starting state of the next
  // case.
  for (const auto& c : cases) {
    ListDoc doc(3);
    EXPECT_EQ(doc.ToggleCell({c.row, 0}), c.answer) << c.row;
    EXPECT_EQ(doc.IsCellSelected({c.row, 0}), c.answer) << c.row;
    EXPECT_EQ(doc.EList::SelectedCount(), c.answer ? 1 : 0) << c.row;
  }
  ListDoc doc(3);
  EXPECT_TRUE(doc.ToggleCell({1, 0}));
  EXPECT_FALSE(doc.ToggleCell({1, 0}));  // the second toggle deselects
  doc.SelectAllCells(1);
  EXPECT_EQ(doc.EList::SelectedCount(), 3);
  doc.SelectAllCells(0);
  EXPECT_EQ(doc.EList::SelectedCount(), 0);
}

TEST(ListDocument, SelectAllNotifiesOnlyWhenHavingASelectionChanges) {
  ListDoc empty(0);
  // There was no selection before and there is none after, so the change bracket closes without a
  // notice.
  empty.SelectAll();
  EXPECT_EQ(empty.notifications, 0);
  EXPECT_FALSE(empty.CanCopy());

  ListDoc doc(4);
  doc.SelectAll();
  EXPECT_EQ(doc.notifications, 1);
  EXPECT_EQ(doc.EList::SelectedCount(), 4);
  EXPECT_TRUE(doc.CanCut() && doc.CanCopy() && doc.CanDelete());
  doc.SelectAll();  // already all selected: still a selection, no notice
  EXPECT_EQ(doc.notifications, 1);
}

TEST(ListDocument, DoubleClickOpensSingleClickOnlySelects) {
  ListDoc doc(5);
  EXPECT_TRUE(doc.ClickLine(2, 0, false));
  EXPECT_TRUE(doc.opened.empty());
  EXPECT_TRUE(doc.IsSelected(2));
  EXPECT_TRUE(doc.ClickLine(4, selection::kShiftFlag, false));
  EXPECT_EQ(doc.EList::SelectedCount(), 3);  // 2 to 4 from the anchor
  // The double click goes to OpenItem instead of UpdateSelection, so it adds one opened line.
  EXPECT_TRUE(doc.ClickLine(3, 0, true));
  EXPECT_EQ(doc.opened, (std::vector<long>{3}));
  EXPECT_FALSE(doc.ClickLine(5, 0, true));  // below the last line
  EXPECT_EQ(doc.opened.size(), 1u);
  // With the view from 10 to 100, a point at 120 lies below it and scrolls forward, 5 lies above
  // and scrolls back, and 50 is inside and gives 0.
  EXPECT_EQ(EListDocument::AutoScrollStep(120, 10, 100), 1);
  EXPECT_EQ(EListDocument::AutoScrollStep(5, 10, 100), -1);
  EXPECT_EQ(EListDocument::AutoScrollStep(50, 10, 100), 0);
}

TEST(ListDocument, LineChangeStates) {
  ListDoc doc(3);
  doc.SelectCellRange({0, 0}, {0, 0}, 1);
  doc.SaveSelectionState();  // item 0 now selected at the snapshot too
  // Item 0 loses its selected bit but keeps the snapshot bit; item 1 then gains the selected bit
  // without a snapshot bit. Item 2 has neither, so the three lines show the three states.
  doc.ToggleCell({0, 0});
  doc.ToggleCell({1, 0});
  EXPECT_EQ(doc.LineChangeState(0), selection::kNewlyDeselected);
  EXPECT_EQ(doc.LineChangeState(1), selection::kNewlySelected);
  EXPECT_EQ(doc.LineChangeState(2), selection::kUnchanged);
  // LineChangeState answers 0 for an empty list before it asks for the state of an item.
  EXPECT_EQ(ListDoc(0).LineChangeState(0), 0);
}

// A table of numbers; NaN stands for a text cell.
class TableDoc : public ETwoDDisplayDocument {
 public:
  // The rows must be equally long: the column count is taken from the first row, and CellNumber
  // indexes without a check.
  TableDoc(std::vector<std::vector<double>> cells, int display_mask = 0)
      : ETwoDDisplayDocument(0, display_mask, 0), cells_(std::move(cells)) {}
  std::int64_t TableRows() const override { return static_cast<std::int64_t>(cells_.size()); }
  std::int64_t TableColumns() const override { return cells_.empty() ? 0 : static_cast<std::int64_t>(cells_[0].size()); }
  // The value is written even for a text cell, so a caller has to go by the answer and not by v.
  bool CellNumber(std::int64_t r, std::int64_t c, double& v) const override {
    v = cells_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    return !IsText(v);
  }
  void UpdateFocusBox() override { ++focus_updates; }
  // Compares bit patterns, because a NaN is unequal to itself under ==.
  static bool IsText(double v) { return std::bit_cast<std::uint64_t>(v) == std::bit_cast<std::uint64_t>(kText); }
  static constexpr double kText = std::numeric_limits<double>::signaling_NaN();
  int focus_updates = 0;

 private:
  std::vector<std::vector<double>> cells_;
};

// Replaces the process-wide alert hook and find dialog for one test. The alerts are kept in a
// static member, so the hook's lambda can reach them without a capture.
class TableFind : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hooks are copied before the alert is replaced; otherwise TearDown would put the test's
    // own alert back.
    hooks_ = runtime::GetApplicationHooks();
    runtime::GetApplicationHooks().alert_box = [](const char* text) { alerts_.push_back(text); };
    alerts_.clear();
  }
  void TearDown() override {
    runtime::GetApplicationHooks() = hooks_;
    // The dialog outlives the fixture, so without this a later test would still get this one's
    // answer.
    SetValueFindDialog({});
  }
  // The value is written even when ok is false, so a cancelled find has to be recognised by the
  // returned flag alone.
  static void Answer(bool ok, double value) {
    SetValueFindDialog([ok, value](double& v) {
      v = value;
      return ok;
    });
  }
  runtime::ApplicationHooks hooks_;
  static inline std::vector<std::string> alerts_;
};

TEST_F(TableFind, FindValueMatchesTheFirstCellWithinTheTolerance) {
  const double na = runtime::MissingValue(), text = TableDoc::kText;
  // The near 3 at row 1, column 1 is off by about 3e-13, inside the tolerance of 3e-12, and comes
  // before the exact 3 in column 2. For target 0 the tolerance is itself 0, so 1e-300 is passed
  // over and -0.0 is the first match.
  const std::vector<std::vector<double>> cells = {
      {text, 1e-300, na, 5.0},
      {-0.0, 3.0 * (1 + 1e-13), 3.0, 0.0},
  };
  const struct {
    double target;
    bool found;
    Cell cell;
  } cases[] = {
      {0.0, true, {1, 0}},    // 1e-300 is not 0; -0 is
      {3.0, true, {1, 1}},    // within 3e-12
      {5.0, true, {0, 3}},
      {3.1, false, {}},
      {na, false, {}},        // missing cells never match
      {1e-300, true, {0, 1}},
  };
  for (const auto& c : cases) {
    TableDoc doc(cells);
    Answer(true, c.target);
    alerts_.clear();
    EXPECT_EQ(doc.FindValue(), c.found) << c.target;
    if (c.found) {
      EXPECT_EQ(doc.table_cell, c.cell) << c.target;
      EXPECT_EQ(doc.focus_updates, 1);
      EXPECT_TRUE(alerts_.empty());
    } else {
      EXPECT_EQ(alerts_, (std::vector<std::string>{"Not found"})) << c.target;
      EXPECT_EQ(doc.focus_updates, 0);
    }
  }
  TableDoc doc(cells);
  // Starts away from the default cell, so that a cancelled find that moved the current cell would
  // show.
  doc.table_cell = {0, 2};
  Answer(false, 0.0);  // Cancel: no search, no alert
  EXPECT_FALSE(doc.FindValue());
  EXPECT_EQ(doc.table_cell, (Cell{0, 2}));
  EXPECT_TRUE(alerts_.empty());
  SetValueFindDialog({});  // no dialog installed: cancelled
  EXPECT_FALSE(doc.FindValue());
}

TEST_F(TableFind, ExtremesKeepTheFirstOfTiesInRowOrder) {
  const double na = runtime::MissingValue(), text = TableDoc::kText;
  // In the first case 9 stands at (0,1) and (1,0), and -4 at (1,1) and (1,2); the earlier cell in
  // row order wins both times. The last case holds one hugely negative number, which must be found
  // as the largest although the search starts from a best of 0.
  const struct {
    std::vector<std::vector<double>> cells;
    bool found;
    Cell largest, smallest;
  } cases[] = {
      {{{1, 9, 2}, {9, -4, -4}}, true, {0, 1}, {1, 1}},
      {{{na, 7}, {text, 7}}, true, {0, 1}, {0, 1}},
      {{{na, text}}, false, {}, {}},
      {{}, false, {}, {}},
      {{{-std::numeric_limits<double>::max(), na}}, true, {0, 0}, {0, 0}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    TableDoc doc(cases[i].cells);
    EXPECT_EQ(doc.FindExtreme(true), cases[i].found) << i;
    if (cases[i].found) {
      EXPECT_EQ(doc.table_cell, cases[i].largest) << i;
    }
    // Runs on the same document, so the current cell has to move from the largest number to the
    // smallest.
    EXPECT_EQ(doc.FindExtreme(false), cases[i].found) << i;
    if (cases[i].found) {
      EXPECT_EQ(doc.table_cell, cases[i].smallest) << i;
    }
    // One focus box update for each successful search, and none when the table holds no number.
    EXPECT_EQ(doc.focus_updates, cases[i].found ? 2 : 0) << i;
  }
}

TEST(TableDocument, DisplayMaskSetsOptionsAndSelectionModel) {
  // 0x0A is binary 01010, so B and D are set. 96 is 32 + 64, both model bits, and bit 5 wins with
  // model 1.
  const struct {
    int mask;
    std::int16_t a, b, c, d, e;
    int model;
  } cases[] = {
      {0, 0, 0, 0, 0, 0, 0},  {1, 1, 0, 0, 0, 0, 0},  {0x1F, 1, 1, 1, 1, 1, 0},
      {0x0A, 0, 1, 0, 1, 0, 0}, {32, 0, 0, 0, 0, 0, 1}, {64, 0, 0, 0, 0, 0, 2},
      {96, 0, 0, 0, 0, 0, 1},
  };
  for (const auto& c : cases) {
    TableDoc doc({}, c.mask);
    EXPECT_EQ((std::vector<int>{doc.option_a, doc.option_b, doc.option_c, doc.option_d, doc.option_e}),
              (std::vector<int>{c.a, c.b, c.c, c.d, c.e}))
        << c.mask;
    EXPECT_EQ(doc.selection_model, c.model) << c.mask;
    EXPECT_EQ(doc.wide_field, 0u);
  }
}

// Installs a recording bar for one test. TearDown has to clear the global pointer, because the bar
// is destroyed with the fixture.
class Menus : public ::testing::Test {
 protected:
  void SetUp() override { menus::SetMenuBar(&bar_); }
  void TearDown() override { menus::SetMenuBar(nullptr); }
  RecordingMenuBar bar_;
};

TEST_F(Menus, ViewOnlyMenuState) {
  EnableViewOnlyMenu();
  std::map<int, bool> expected = {{10010, true}, {10005, true}, {10031, true}, {10006, false}, {10007, false},
                                  {10032, false}, {10033, false}, {10068, false}};
  // This range is the edit commands from kCmdCut to kCmdSelectAll, so a view-only table greys even
  // Select All.
  for (int c = 10023; c <= 10028; ++c) expected[c] = false;
  for (int c = 10062; c <= 10067; ++c) expected[c] = false;
  EXPECT_EQ(bar_.enabled, expected);
  // Emptied so that the second comparison sees just what the document's own menu update sets.
  bar_.enabled.clear();
  TableDoc doc({});
  doc.UpdateOwnMenus();
  EXPECT_EQ(bar_.enabled, expected);
}

TEST_F(Menus, EditMenuFollowsTheSelection) {
  ListDoc doc(3);
  doc.UpdateOwnMenus();
  // Select All is enabled with nothing selected, while Cut, Copy and Delete wait for a selection.
  EXPECT_EQ(bar_.enabled, (std::map<int, bool>{{kCmdCut, false}, {kCmdCopy, false}, {kCmdCopySpecial, false},
                                                {kCmdPaste, false}, {kCmdDelete, false}, {kCmdSelectAll, true}}));
  doc.ToggleCell({2, 0});
  doc.UpdateOwnMenus();
  EXPECT_TRUE(bar_.enabled[kCmdCut] && bar_.enabled[kCmdCopy] && bar_.enabled[kCmdDelete]);
  EXPECT_FALSE(bar_.enabled[kCmdCopySpecial]);
}

// A hybrid table of 4 rows whose rows are the selection's items.
class HybridDoc : public EHybridDocument {
 public:
  // Sets the item count itself, as the most-derived class must. TableRows keeps its default of 0,
  // so the key handling here rests on the items and table_cell.
  HybridDoc() : EHybridDocument(0, 0, 0) { SetCount(4, false); }
  bool EscapeClears() const override { return escape_clears; }
  bool EnterOpens() const override { return enter_opens; }
  bool OpenCell(long row, long column) override {
    opened.push_back({row, column});
    return true;
  }
  void SelectionChanged() override { ++notifications; }
  bool escape_clears = true, enter_opens = true;
  std::vector<selection::Cell> opened;
  int notifications = 0;
};

TEST(HybridDocument, NavigationKeys) {
  HybridDoc doc;
  doc.table_cell = {2, 1};
  // Space selects the row of the current cell, here item 2; column 1 plays no part in the
  // selection.
  EXPECT_TRUE(doc.OnNavigationKey(kKeySpace));
  EXPECT_TRUE(doc.IsSelected(2));
  EXPECT_EQ(doc.notifications, 1);
  EXPECT_TRUE(doc.OnNavigationKey(kKeyEnter));
  EXPECT_EQ(doc.opened, (std::vector<Cell>{{2, 1}}));

  // While Escape is refused, the key is reported as not handled and the selection stays.
  doc.escape_clears = false;
  EXPECT_FALSE(doc.OnNavigationKey(kKeyEscape));
  EXPECT_TRUE(doc.IsSelected(2));
  doc.escape_clears = true;
  EXPECT_TRUE(doc.OnNavigationKey(kKeyEscape));
  EXPECT_EQ(doc.EList::SelectedCount(), 0);
  // One notice came from Space and one from the Escape that cleared; the refused Escape gave none.
  EXPECT_EQ(doc.notifications, 2);
  EXPECT_EQ(doc.anchor_state, selection::kNoAnchor);

  doc.enter_opens = false;
  // Enter is still reported as handled when opening is switched off, but no second cell is opened.
  EXPECT_TRUE(doc.OnNavigationKey(kKeyEnter));
  EXPECT_EQ(doc.opened.size(), 1u);
  EXPECT_FALSE(doc.OnNavigationKey(99));
  EXPECT_TRUE(doc.CanCopySpecial());
  // The hybrid table passes Select All to its selection layer, so the export then counts all 4
  // items.
  doc.SelectAll();
  EXPECT_EQ(doc.RowCount(true), 4);
}

}  // namespace
}  // namespace quob::framework::documents

// The table without a window: geometry and column paging with fixed metrics, the keys,
// the cells a paint asks for, copy as tab-delimited text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "datafiles/documents/report_table_adapter.h"
#include "framework/clipboard/clipboard.h"
#include "framework/clipboard/memory_clipboard.h"
#include "framework/display/headless_view_surface.h"
#include "framework/display/scroll_object.h"
#include "framework/export/export_services.h"
#include "framework/table/table_selections.h"
#include "framework/table/tests/table_fixtures.h"
#include "runtime/application_hooks.h"

namespace quob::framework::table {
namespace {

using testing::GridOf;
using Grid = GridOf<ETableEdit>;  // read-only unless edit options are set
using display::ZoneRect;

// A window of 300 x 200: row headers 40 wide, the column header band 20 high.
constexpr ZoneRect kWindow{0, 0, 200, 300};

// A table with its surface, laid out in kWindow. The grid keeps a pointer to the sibling member
// surface, so a Laid must stay where it was built: a copied or moved one would still point into
// the old object. The unnamed namespace keeps it apart from the struct of the same name in
// table_selections_test.cpp.
struct Laid {
  Laid(std::int64_t rows, std::vector<int> widths) : grid(rows, std::move(widths)), surface(kWindow) {
    // Done in the body, when both members are built, since grid is declared before surface and is
    // constructed first.
    grid.surface = &surface;
    grid.SetEditOptions(kEditReadOnly);
    grid.LayOut(kWindow);
  }
  Grid grid;
  display::HeadlessViewSurface surface;
};

TEST(TableGeometry, CellsPointsSpansAndPages) {
  Laid t(100, {50, 60, 70, 80, 90});
  Grid& g = t.grid;
  // Rectangles are top, left, bottom, right, while points are x, y. Rows are 20 high, so row 2
  // runs from 40 to 60; column 3 starts at 50 + 60 + 70 = 180 and ends at 180 + 80 = 260.
  // CellWindowRect adds the 20 of the header band and the 40 of the row headers, which gives 60,
  // 220, 80, 300.
  EXPECT_EQ(g.CellRect(2, 3), (ZoneRect{40, 180, 60, 260}));
  EXPECT_EQ(g.CellWindowRect(2, 3), (ZoneRect{60, 220, 80, 300}));
  EXPECT_EQ(g.data_area, (ZoneRect{20, 40, 200, 300}));
  // The points are relative to the data area, not the window. A cell owns its top and left edge
  // but not its bottom and right one: {49, 39} is still row 1, column 0, while {50, 40} is already
  // row 2, column 1. The same kAboveCells marks a point left of the columns.
  struct Point { display::ZonePoint at; std::int64_t row, column; } points[] = {
      {{0, -1}, kAboveCells, 0}, {{0, 0}, 0, 0}, {{49, 39}, 1, 0}, {{50, 40}, 2, 1}, {{-3, 0}, 0, kAboveCells}};
  for (const Point& p : points) {
    EXPECT_EQ(g.RowFromPoint(p.at), p.row) << p.at.x << "," << p.at.y;
    EXPECT_EQ(g.ColumnFromPoint(p.at), p.column) << p.at.x << "," << p.at.y;
  }
  // Three rows end at y = 60 and the two columns at x = 110, so y = 100 and x = 200 lie past the
  // cells. kBelowCells serves for both directions.
  Laid few(3, {50, 60});
  EXPECT_EQ(few.grid.RowFromPoint({0, 100}), kBelowCells);
  EXPECT_EQ(few.grid.ColumnFromPoint({200, 0}), kBelowCells);
  // Columns 1 to 3 are 60 + 70 + 80 = 210 wide. A span to the view's edge takes what is left of
  // the 260 wide data area: 260 from column 0, and 260 - 50 = 210 from column 1, which equals the
  // sum before it only by the choice of widths.
  struct Span { std::int64_t first, last, width; } spans[] = {
      {1, kSpanNone, 60}, {1, 3, 210}, {0, kSpanToViewEdge, 260}, {1, kSpanToViewEdge, 210}};
  for (const Span& s : spans) EXPECT_EQ(g.ColumnsWidth(s.first, s.last), s.width) << s.first << " " << s.last;
  // The page sizes of the layout: whole rows below the header band, whole columns from 0.
  EXPECT_EQ(g.rows.page, 9);
  EXPECT_EQ(g.columns.page, 4);  // 50 + 60 + 70 + 80 = 260
  EXPECT_EQ(g.columns.last_scroll, 2);  // 70 + 80 + 90 fit, 60 more does not
  // The last position that still fills the page: 100 rows less the 9 of a page.
  EXPECT_EQ(g.rows.last_scroll, 91);
}

// Column 0 is 400 wide in a view of 260, so not even one whole column fits and paging from it
// stays at 0. From column 1 the two columns of 50 fit, and the step answers 2.
TEST(TableGeometry, AColumnWiderThanTheViewPagesNowhere) {
  Laid t(10, {400, 50, 50});
  EXPECT_EQ(t.grid.columns.PageDownStep(0), 0);
  t.grid.columns.PageDown();
  EXPECT_EQ(t.grid.columns.current, 0);
  EXPECT_EQ(t.grid.columns.PageDownStep(1), 2);
}

// Each case starts from a given scroll position and cursor, makes one move and checks both scroll
// positions. The wanted position is limited by the end of the table: column 8 would come first,
// but with ten columns and four to a page the last position is 6, and row 99 likewise stops at 91.
TEST(TableGeometry, ScrollCursorIntoView) {
  // Ten columns of 60: four fit in the 260 of the column view.
  struct Case {
    const char* what;
    std::int64_t first_row, first_column;
    TableCell from, to;
    std::int64_t row_position, column_position;
  } cases[] = {
      {"right by one: the new column is the last that fits", 0, 0, {0, 3}, {0, 4}, 0, 1},
      {"right by more within a page: a page right", 0, 0, {0, 2}, {0, 5}, 0, 4},
      {"from an invisible column: the new one first", 0, 4, {0, 0}, {0, 1}, 0, 1},
      {"left by one: the new column first", 0, 4, {0, 4}, {0, 3}, 0, 3},
      {"both off screen: both positions at once", 0, 0, {0, 0}, {50, 8}, 50, 6},
      {"down by one below the view: one row", 0, 0, {8, 0}, {9, 0}, 1, 0},
      {"down by more than a page: the row at the top", 0, 0, {0, 0}, {40, 0}, 40, 0},
      {"the last row: as far as the end allows", 0, 0, {3, 0}, {99, 0}, 91, 0},
  };
  for (const Case& c : cases) {
    Laid t(100, std::vector<int>(10, 60));
    Grid& g = t.grid;
    // Position and focus are written straight into the scroll objects. Reaching the start with
    // MoveCursorTo could scroll by itself, and a case such as a cursor in column 0 with column 4
    // first could not be set up.
    g.rows.current = c.first_row;
    g.columns.current = c.first_column;
    g.rows.focus = c.from.row;
    g.columns.focus = c.from.column;
    g.MoveCursorTo(c.to.row, c.to.column, 0);
    EXPECT_EQ(g.Cursor(), c.to) << c.what;
    EXPECT_EQ(g.rows.current, c.row_position) << c.what;
    EXPECT_EQ(g.columns.current, c.column_position) << c.what;
  }
}

TEST(TableGeometry, AOneRowMoveScrollsPixelsAndRepaintsOneStrip) {
  Laid t(100, std::vector<int>(10, 60));
  // The cursor starts on row 8, the last whole row of the page of 9, so the move to row 9 scrolls
  // by exactly one row. The log is cleared afterwards, so that what the layout recorded does not
  // count.
  t.grid.rows.focus = 8;
  t.surface.ClearLog();
  t.grid.MoveCursorTo(9, 0, 0);
  ASSERT_EQ(t.surface.moves.size(), 1u);
  EXPECT_EQ(t.surface.moves[0].dy, -20);
  // The strip the move uncovered and the cursor's new focus box, nothing else.
  const ZoneRect strip{180, 0, 200, 300};
  EXPECT_NE(std::find(t.surface.invalidated.begin(), t.surface.invalidated.end(), strip), t.surface.invalidated.end());
  // The strip gives 6000 pixels and one cell 1200. Comparing the total of 7200, not just looking
  // for the strip, makes the test fail when anything more is repainted.
  EXPECT_EQ(t.surface.InvalidatedPixels(), 20 * 300 + 20 * 60);
}

TEST(TableKeys, MovesHooksAndHandling) {
  struct Case {
    const char* what;
    int enter_direction;
    TableCell from;
    int key;
    TableCell to;
    int moves;  // runs of the move hooks
  } cases[] = {
      {"Up at row 0 stays, hooks run", 0, {0, 2}, display::kKeyUp, {0, 2}, 1},
      {"Left at column 0 stays", 0, {3, 0}, display::kKeyLeft, {3, 0}, 1},
      {"Enter, direction 0, stays", 0, {3, 3}, display::kKeyReturn, {3, 3}, 1},
      {"Enter, direction 1, down", 1, {3, 3}, display::kKeyReturn, {4, 3}, 1},
      {"Enter, direction 2, right", 2, {3, 3}, display::kKeyReturn, {3, 4}, 1},
      {"Home, direction 2, the row's start", 2, {3, 3}, display::kKeyHome, {3, 0}, 1},
      {"End, direction 2, the row's end", 2, {3, 3}, display::kKeyEnd, {3, 9}, 1},
      {"Home, direction 0, the first row", 0, {3, 3}, display::kKeyHome, {0, 3}, 1},
      {"End, direction 0, the last row", 0, {3, 3}, display::kKeyEnd, {99, 3}, 1},
      {"Page Down by the page", 0, {3, 3}, display::kKeyNext, {12, 3}, 1},
  };
  for (const Case& c : cases) {
    Laid t(100, std::vector<int>(10, 60));
    Grid& g = t.grid;
    g.enter_direction = c.enter_direction;
    g.MoveCursorTo(c.from.row, c.from.column, 0);
    // The move to the starting cell runs the hooks too, so the counts go back to zero before the
    // key under test.
    g.before_moves = g.after_moves = 0;
    EXPECT_TRUE(g.HandleKey(c.key, true)) << c.what;
    EXPECT_EQ(g.Cursor(), c.to) << c.what;
    EXPECT_EQ(g.before_moves, c.moves) << c.what;
    EXPECT_EQ(g.after_moves, c.moves) << c.what;
  }
  Laid t(100, std::vector<int>(10, 60));
  EXPECT_FALSE(t.grid.HandleKey('a', false));  // characters are not the table's
  EXPECT_FALSE(t.grid.HandleKey(0x70, true));  // nor keys outside the navigation table
}

TEST(TableKeys, ClicksAboveTheRowsAndTablesWithoutCellsMoveNothing) {
  Laid t(100, std::vector<int>(10, 60));
  t.grid.MoveCursorTo(2, 2, 0);
  EXPECT_TRUE(t.grid.OnMouse(display::kMouseDown, 1, {100, 10}));  // in the header band
  EXPECT_EQ(t.grid.Cursor(), (TableCell{2, 2}));
  // x = 100 less the 40 of the row headers is 60, the left edge of column 1; y = 50 less the 20 of
  // the header band is 30, inside row 1.
  t.grid.OnMouse(display::kMouseDown, 1, {100, 50});
  EXPECT_EQ(t.grid.Cursor(), (TableCell{1, 1}));
  // No rows with five columns, then five rows with no columns. Either way there is no cell to
  // stand on, so editing, keys, a click and a direct move must leave the cursor at {0, 0}, even
  // along the direction that does have entries.
  for (auto [rows, columns] : {std::pair<int, int>{0, 5}, {5, 0}}) {
    Laid empty(rows, std::vector<int>(static_cast<std::size_t>(columns), 60));
    Grid& g = empty.grid;
    g.SetEditOptions(kEditInCell);
    g.OpenCellEditor();
    g.BeginEdit();
    for (int key : {display::kKeyDown, display::kKeyEnd, display::kKeyRight, display::kKeyReturn})
      EXPECT_TRUE(g.HandleKey(key, true));
    g.OnMouse(display::kMouseDown, 1, {100, 50});
    g.MoveCursorTo(3, 3, 0);
    EXPECT_EQ(g.Cursor(), (TableCell{0, 0})) << rows << "x" << columns;
    EXPECT_EQ(g.outside, 0) << rows << "x" << columns;
    TableCell hit;
    EXPECT_FALSE(g.HitTest({100, 50}, hit));
  }
}

TEST(TablePaint, OneInvalidatedCellAsksForThatCellAlone) {
  Laid t(100, std::vector<int>(10, 60));
  testing::RecordingSurface paper;
  t.grid.display.SetSurface(&paper);
  // The update rectangle is set by hand in window coordinates, in place of the one a real window
  // would hand over with its paint request.
  t.grid.update_rect = t.grid.CellWindowRect(3, 2);
  t.grid.Paint();
  EXPECT_EQ(t.grid.asked, (std::vector<std::pair<std::int64_t, std::int64_t>>{{3, 2}}));
  // A whole paint asks for the visible cells only: 9 rows by 5 columns (the last cut).
  t.grid.asked.clear();
  t.grid.update_rect = kWindow;
  t.grid.Paint();
  EXPECT_EQ(t.grid.asked.size(), 45u);
  // paper is declared after t and so is destroyed before it; the display must let go of it first.
  // The other paint tests detach it for the same reason.
  t.grid.display.SetSurface(nullptr);
}

// A title spanning a row of empty cells (a report's title rows): the empty cells are not
// painted over it, and a repaint of one of them alone draws the title again.
TEST(TablePaint, TheEmptyCellsASpanningTextCoversAreNotPaintedOverIt) {
  Laid t(100, std::vector<int>(10, 60));
  t.grid.span_row = 1;
  t.grid.span_end = kSpanToViewEdge;
  t.grid.span_covers = false;
  t.grid.cells[{1, 0}] = "Moments of x";
  for (int c = 1; c < 10; ++c) t.grid.cells[{1, c}] = "";
  testing::RecordingSurface paper;
  t.grid.display.SetSurface(&paper);
  t.grid.update_rect = kWindow;
  t.grid.Paint();
  // Counts fills of exactly one cell's width in row 1, which lies from 40 to 60 in the window. The
  // test for left > 40 leaves out column 0, where the title itself starts.
  const auto single_cells_in_row1 = [&] {
    return std::count_if(paper.fills.begin(), paper.fills.end(), [](const ZoneRect& f) {
      return f.top == 40 && f.bottom == 60 && f.left > 40 && f.right - f.left == 60;
    });
  };
  EXPECT_EQ(single_cells_in_row1(), 0);
  EXPECT_NE(std::find(paper.texts.begin(), paper.texts.end(), "Moments of x"), paper.texts.end());
  paper.fills.clear();
  paper.texts.clear();
  t.grid.asked.clear();
  t.grid.update_rect = t.grid.CellWindowRect(1, 2);
  t.grid.Paint();
  t.grid.display.SetSurface(nullptr);
  EXPECT_EQ(single_cells_in_row1(), 1);  // the title's own, cut to the clip; the empty cell draws nothing over it
  EXPECT_EQ(paper.texts, std::vector<std::string>{"Moments of x"});
  // The paint asks for the clipped cell, finds it empty and goes left cell by cell until column 0
  // yields the text that runs over it.
  EXPECT_EQ(t.grid.asked, (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 2}, {1, 1}, {1, 0}}));
}

TEST(TablePaint, ASpanToTheEdgeReachesTheViewsRightEdge) {
  Laid t(100, std::vector<int>(10, 60));
  t.grid.span_row = 1;
  t.grid.span_end = kSpanToViewEdge;
  testing::RecordingSurface paper;
  t.grid.display.SetSurface(&paper);
  t.grid.update_rect = kWindow;
  t.grid.Paint();
  t.grid.display.SetSurface(nullptr);
  const ZoneRect row1{40, 40, 60, 300};
  EXPECT_NE(std::find(paper.fills.begin(), paper.fills.end(), row1), paper.fills.end());
}

class TableCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    hooks_ = runtime::GetApplicationHooks();
    // The lambda captures nothing, so it can reach alerts_ only because that member is static.
    // Being static, the list also outlives a test and has to be cleared here.
    runtime::GetApplicationHooks().alert_box = [](const char* text) { alerts_.push_back(text); };
    alerts_.clear();
    clipboard::SetClipboard(&memory_);
    exporting::InstalledExportServices().make_writer = &datafiles::MakeReportTableWriter;
  }
  void TearDown() override {
    // The hooks, the clipboard and the export services are shared by the whole program. memory_
    // dies with the fixture, so the clipboard pointer must be reset before that.
    runtime::GetApplicationHooks() = hooks_;
    clipboard::SetClipboard(nullptr);
    exporting::InstalledExportServices().make_writer = nullptr;
  }
  runtime::ApplicationHooks hooks_;
  clipboard::MemoryClipboard memory_;
  static inline std::vector<std::string> alerts_;
};

// Writes a JSON string: say "hi" becomes "say \"hi\"". Only quotes and backslashes are escaped, so
// the cells of the test must hold no tabs, line ends or other control characters.
std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) out += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
  return out + "\"";
}

TEST_F(TableCopy, PythonsTabReaderReadsTheCellsBack) {
  Grid g(3, {60, 60, 60});
  g.cells = {{{0, 0}, "say \"hi\""}, {{0, 1}, "\"quoted\""}, {{0, 2}, ""},
             {{1, 0}, "  two blanks"}, {{1, 1}, "a b"}, {{2, 2}, "1.5"}};
  ASSERT_TRUE(g.CopyToClipboardAsText(2));
  const std::optional<std::string> text = memory_.Get("text/plain");
  ASSERT_TRUE(text.has_value());
  const std::string dir = ::testing::TempDir();
  // The temporary stream is closed at the end of the statement, so the file is complete before
  // Python opens it. Binary mode keeps the line ends as they were copied.
  std::ofstream(dir + "/copied.txt", std::ios::binary) << *text;
  std::string expected = "[";
  for (std::int64_t r = 0; r < 3; ++r) {
    expected += r ? ",[" : "[";
    for (std::int64_t c = 0; c < 3; ++c) {
      char cell[kCellTextSize];
      TableCellFormat format;
      // The expected text comes from GetCell and not from the map above, so cells the map leaves
      // out are compared with whatever the grid answers for them.
      g.GetCell(r, c, cell, format);
      expected += (c ? "," : "") + Quoted(cell);
    }
    expected += "]";
  }
  std::ofstream(dir + "/expected.json") << expected << "]";
  const std::string command = "/usr/bin/python3 " QUOB_SOURCE_DIR "/framework/table/tests/read_copied_text.py " + dir +
                              "/copied.txt " + dir + "/expected.json";
  EXPECT_EQ(std::system(command.c_str()), 0) << *text;
}

TEST_F(TableCopy, ARefusingClipboardShowsTheAlertAndKeepsItsContents) {
  ASSERT_TRUE(memory_.Open(true));
  memory_.Put("text/plain", "before");
  memory_.Close();
  // Set only after the first text is in place, since from here on the clipboard refuses the
  // table's attempt to open it.
  memory_.held_elsewhere = true;
  Grid g(3, {60, 60});
  EXPECT_FALSE(g.CopyToClipboardAsText(2));
  EXPECT_EQ(alerts_, (std::vector<std::string>{"ClipBoard is opened by the other application!"}));
  EXPECT_EQ(memory_.Get("text/plain"), "before");
}

}  // namespace
}  // namespace quob::framework::table

// Matrix windows on the desktop offscreen, with the real interpreter thread: MED with MOD
// opens a window in the MDI area and the program waits; an edit saved and the window closed
// let it go on with the new value. Two modal windows both have to close; a row pick goes to
// the target; the list of global variables' Open shows an editable window titled by the
// name; too few labels warn in the program's output. Under Xvfb a 5 x 5 window opened by
// MED is photographed.
#include "app/qt/desktop_matrix_windows.h"

#include <QLabel>
#include <QTest>
#include <cstdlib>

#include "app/globals/qt/global_list_window.h"
#include "app/qt/tests/desktop_run_fixture.h"
#include "framework/table/qt/table_widget.h"

namespace quob::app::qt {
namespace {

using DesktopMatrixWindowsTest = testing::DesktopRunTest;

// Follows one value through the wait: r(2,2) starts as 4.5, the window changes it to 77.25, and
// the statement after MED copies it to seen. Finding 77.25 there shows that the program resumed
// only after the save.
TEST_F(DesktopMatrixWindowsTest, AModalWindowHoldsTheProgramUntilItsSavedEditIsClosed) {
  runs::qt::QtProgramWindow* program = Start(
      "declare rect r(2,2)\n"
      "compute r = ||1.5,2.5|3.5,4.5||\n"
      "med(modal,prompt=\"Check the values\") r\n"
      "compute seen = r(2,2)\n");
  ASSERT_NE(program, nullptr);
  // The program runs on another thread, so the window appears some time after Start returns and
  // has to be waited for.
  ASSERT_TRUE(Pump([this] { return matrices->Windows().size() == 1; }));
  datawindows::MatrixSpread* window = matrices->Windows()[0];
  QMdiSubWindow* sub = SubWindowOf(window);
  ASSERT_NE(sub, nullptr);
  // The program writes r in lower case, but the title and the symbol lookups below use the name in
  // capitals.
  EXPECT_EQ(sub->windowTitle(), QStringLiteral("R"));
  datawindows::qt::MatrixWindowView* view = matrices->ViewOf(window);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(sub->widget(), view);
  EXPECT_TRUE(view->Prompt()->isVisible());
  EXPECT_EQ(view->Prompt()->text(), QStringLiteral("Check the values"));
  // The program waits: the run stays pending and the statement after MED has not run.
  EXPECT_EQ(Pauses(), 1);
  // Gives the interpreter thread time to run on if it were not really held. What it has posted is
  // then dispatched, so the two checks below would notice a program that went past MED.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  application.Windows().DispatchPending();
  EXPECT_TRUE(runs::RunPending());
  EXPECT_FALSE(Exists("SEEN"));

  // The grid counts from 0 and the program from 1, so (1, 1) here is r(2,2) there.
  ASSERT_TRUE(view->Grid().StoreElement(1, 1, "77.25"));
  // The edit is saved before the close, because closing lets the program go on and read the array.
  ASSERT_TRUE(window->Save());
  sub->close();
  ASSERT_TRUE(Pump([] { return !runs::RunPending(); }));
  EXPECT_TRUE(matrices->Windows().empty());
  EXPECT_EQ(Pauses(), 0);
  {
    language::SymbolEntry entry;
    ASSERT_NE(language::GlobalSymbols().Find("SEEN", &entry), nullptr);
    // SEEN is a scalar, so its object is a plain double and not a matrix.
    EXPECT_DOUBLE_EQ(*static_cast<double*>(entry.value.object), 77.25);
  }
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(alerts.empty()) << alerts.front();
}

// Naming the array twice in one MED gives two windows, each adding one to the pause count. The
// count goes 2, 1, 0 as they close, and only then does the program reach the second MED, which
// opens the selection window.
TEST_F(DesktopMatrixWindowsTest, TwoModalWindowsBothCloseBeforeTheProgramGoesOnAndARowPickReachesTheTarget) {
  ASSERT_NE(Start("declare rect a(3,2)\n"
                  "compute a = ||1,2|3,4|5,6||\n"
                  "declare vector[integer] picks\n"
                  "med(modal) a a\n"
                  "med(sel=picks,sty=row,win=\"Pick rows\") a\n"),
            nullptr);
  ASSERT_TRUE(Pump([this] { return matrices->Windows().size() == 2; }));
  EXPECT_EQ(Pauses(), 2);
  SubWindowOf(matrices->Windows()[0])->close();
  ASSERT_TRUE(Pump([] { return Pauses() == 1; }));
  EXPECT_EQ(matrices->Windows().size(), 1u);
  // The same short wait as in the test above: had one close been enough to release the program,
  // the selection window would show up here.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  application.Windows().DispatchPending();
  EXPECT_EQ(matrices->Windows().size(), 1u);  // the selection window has not come yet
  SubWindowOf(matrices->Windows()[0])->close();

  // A count of 1 also fits the spread window just closed if it has not left the list yet, so the
  // type is checked as well.
  ASSERT_TRUE(Pump([this] { return matrices->Windows().size() == 1 && dynamic_cast<datawindows::MatrixSelect*>(matrices->Windows()[0]) != nullptr; }));
  datawindows::MatrixSpread* select = matrices->Windows()[0];
  EXPECT_EQ(SubWindowOf(select)->windowTitle(), QStringLiteral("Pick rows"));
  datawindows::qt::MatrixWindowView* view = matrices->ViewOf(select);
  ASSERT_NE(view->Grid().RowSelection(), nullptr);
  // With sty=row the grid has a row selection and no block selection.
  EXPECT_EQ(view->Grid().Selection(), nullptr);
  // The second range adds to the first. Rows 0 and 2 of the grid become 1 and 3 in the target.
  view->Grid().RowSelection()->SelectRange(0, 0, 1);
  view->Grid().RowSelection()->SelectRange(2, 2, 1);
  // Closing is enough to hand over the picks; a selection needs no Save.
  SubWindowOf(select)->close();
  ASSERT_TRUE(Pump([] { return !runs::RunPending(); }));
  EXPECT_EQ(Pauses(), 0);
  language::SymbolEntry entry;
  ASSERT_NE(language::GlobalSymbols().Find("PICKS", &entry), nullptr);
  auto* picks = static_cast<language::MATRIX*>(entry.value.object);
  // The program declared picks without a size, so the two elements come from the number of rows
  // picked.
  ASSERT_EQ(picks->ElementCount(), 2);
  EXPECT_EQ(static_cast<const std::int64_t*>(picks->RawData())[0], 1);
  EXPECT_EQ(static_cast<const std::int64_t*>(picks->RawData())[1], 3);
}

// MED fails in two ways here: the array to show is empty, or ini asks to start from a target that
// is empty. Either way the run ends at MED, so after is never computed, and no pause may be left
// behind.
TEST_F(DesktopMatrixWindowsTest, AnArrayOrAPreselectTargetWithoutDataIsTheProgramsErrorAndOpensNoWindow) {
  const struct {
    const char* program;
    const char* message;
  } cases[] = {
      {"declare rect e\nmed(modal) e\ncompute after = 1\n", "Array E has no data"},
      {"declare rect a(2,2)\ncompute a = ||1,2|3,4||\ndeclare vector[integer] picked\nmed(sel=picked,sty=byr,ini) a\ncompute after = 1\n",
       "Array PICKED has no data"},
  };
  // Both programs run in the same session. Neither may create AFTER, so the check in the second
  // round is not disturbed by the first.
  for (const auto& c : cases) {
    runs::qt::QtProgramWindow* program = Start(c.program);
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(Pump([] { return !runs::RunPending(); }));
    EXPECT_TRUE(matrices->Windows().empty()) << c.program;
    EXPECT_EQ(Pauses(), 0) << c.program;
    EXPECT_FALSE(Exists("AFTER")) << c.program;
    // The error text is looked for in the program's own window, where the run writes its output.
    EXPECT_NE(program->Editor().GetText().find(c.message), std::string::npos) << program->Editor().GetText();
  }
}

// Too few labels is a warning the program sees, in its own output, while the window still
// opens and numbers those rows or columns; enough labels are shown without a word.
TEST_F(DesktopMatrixWindowsTest, TooFewLabelsWarnTheProgramAndTheWindowNumbersThem) {
  // The array is 2 x 3. Two column labels are too few for three columns, while two row labels are
  // just enough, so one MED covers both outcomes.
  runs::qt::QtProgramWindow* program =
      Start("declare rect a(2,3)\ncompute a = ||1,2,3|4,5,6||\n"
            "declare vector[string] h(2)\ncompute h(1) = \"c1\", h(2) = \"c2\"\n"
            "declare vector[string] v(2)\ncompute v(1) = \"first\", v(2) = \"second\"\n"
            "med(hla=h,vla=v) a\ncompute after = 1\n");
  ASSERT_NE(program, nullptr);
  // This MED is not modal, so the run ends while the window stays open, and both are waited for.
  ASSERT_TRUE(Pump([this] { return !runs::RunPending() && matrices->Windows().size() == 1; }));
  EXPECT_TRUE(Exists("AFTER"));
  const std::string text = program->Editor().GetText();
  const std::string warning = "Required dimensions 3 x 1, but the array is 2 x 1";
  // This has to stop the test on failure: the next line searches from the position found plus one,
  // which means nothing if there was no match.
  ASSERT_NE(text.find(warning), std::string::npos) << text;
  EXPECT_EQ(text.find(warning, text.find(warning) + 1), std::string::npos) << text;  // once
  const datawindows::MatrixSpread& w = *matrices->Windows()[0];
  // The labels are dropped as a set: column 0 shows 1 although the label c1 was given for it.
  EXPECT_EQ(w.ColumnLabel(0), "1");
  EXPECT_EQ(w.ColumnLabel(2), "3");
  EXPECT_EQ(w.RowLabel(0), "first");
  EXPECT_EQ(w.RowLabel(1), "second");
  // This is what the warning would say about the row labels, had they been taken as too few for
  // two rows.
  EXPECT_EQ(text.find("Required dimensions 2 x 1"), std::string::npos) << text;
  SubWindowOf(matrices->Windows()[0])->close();
  ASSERT_TRUE(Pump([this] { return matrices->Windows().empty(); }));
}

// With sty=byr each row has at most one pick, and the target holds one column number per row. The
// values 2, 4, 1 start as cells (0, 1), (1, 3) and (2, 0). Moving the middle pick to column index
// 2 gives 2, 3, 1.
TEST_F(DesktopMatrixWindowsTest, CellPicksFollowTheWindowsRuleAndStartFromTheTargetWithIni) {
  ASSERT_NE(Start("declare rect a(3,4)\n"
                  "compute a = ||1,2,3,4|5,6,7,8|9,10,11,12||\n"
                  "declare vector[integer] cols(3)\n"
                  "compute cols = ||2|4|1||\n"
                  "med(sel=cols,sty=byr,ini) a\n"
                  "declare vector[integer] cell\n"
                  "med(sel=cell,sty=one) a\n"),
            nullptr);
  ASSERT_TRUE(Pump([this] { return matrices->Windows().size() == 1; }));
  datawindows::qt::MatrixWindowView* view = matrices->ViewOf(matrices->Windows()[0]);
  framework::table::ETableScatteredSelect* cells = view->Grid().CellSelection();
  ASSERT_NE(cells, nullptr);
  EXPECT_EQ(view->Grid().Selection(), nullptr);
  // The target's columns show picked, one a row.
  EXPECT_TRUE(cells->IsSelected(0, 1));
  EXPECT_TRUE(cells->IsSelected(1, 3));
  EXPECT_TRUE(cells->IsSelected(2, 0));
  EXPECT_EQ(cells->SelectedCount(), 3);
  // Another cell of row 2 replaces the row's pick.
  cells->ToggleCell({1, 2});
  EXPECT_FALSE(cells->IsSelected(1, 3));
  SubWindowOf(matrices->Windows()[0])->close();

  // Waiting for CELL tells the second window from the first: it is declared only after the first
  // MED has let the program go on.
  ASSERT_TRUE(Pump([this] { return matrices->Windows().size() == 1 && Pauses() == 1 && Exists("CELL"); }));
  datawindows::MatrixSpread* one = matrices->Windows()[0];
  cells = matrices->ViewOf(one)->Grid().CellSelection();
  ASSERT_NE(cells, nullptr);
  cells->ToggleCell({0, 0});
  cells->ToggleCell({1, 2});  // one cell in all: the last pick stays
  // Under sty=one the pick at (1, 2) replaces the one at (0, 0) although they are in different
  // rows, unlike the rule for byr above.
  EXPECT_EQ(cells->SelectedCount(), 1);
  SubWindowOf(one)->close();
  ASSERT_TRUE(Pump([] { return !runs::RunPending(); }));
  EXPECT_EQ(Pauses(), 0);
  language::SymbolEntry entry;
  ASSERT_NE(language::GlobalSymbols().Find("COLS", &entry), nullptr);
  // The elements are read as 64-bit integers because the vector was declared integer.
  const auto* cols = static_cast<const std::int64_t*>(static_cast<language::MATRIX*>(entry.value.object)->RawData());
  EXPECT_EQ(cols[0], 2);
  EXPECT_EQ(cols[1], 3);
  EXPECT_EQ(cols[2], 1);
  ASSERT_NE(language::GlobalSymbols().Find("CELL", &entry), nullptr);
  auto* cell = static_cast<language::MATRIX*>(entry.value.object);
  // A single cell comes back as two elements, row then column, both counted from 1: the grid's (1,
  // 2) becomes 2 and 3.
  ASSERT_EQ(cell->ElementCount(), 2);
  EXPECT_EQ(static_cast<const std::int64_t*>(cell->RawData())[0], 2);
  EXPECT_EQ(static_cast<const std::int64_t*>(cell->RawData())[1], 3);
}

// Here no program is waiting: the run has ended before the window opens, so the edit must reach
// the global variable through Save alone.
TEST_F(DesktopMatrixWindowsTest, OpenFromTheGlobalListShowsAnEditableWindowThatSavesAtRest) {
  globals::DesktopGlobalList list(application, windows);
  matrices->ServeGlobalList(list);
  ASSERT_NE(Start("declare vector v(3)\ncompute v = ||2|4|6||\n"), nullptr);
  ASSERT_TRUE(Pump([] { return !runs::RunPending(); }));
  // Command 10305 shows the list; Open of the array's row opens its window.
  ASSERT_TRUE(application.DoCommand(10305));
  globals::GlobalListDocument* shown = list.Document();
  ASSERT_NE(shown, nullptr);
  // The row is searched for by name, since its place depends on which other globals exist. If V is
  // not listed, row stays -1 and the check after the loop stops the test.
  long row = -1;
  for (long r = 0; r < shown->list.RowCount(); ++r)
    if (shown->list.CellText(r, globals::kNameColumn) == "V") row = r;
  ASSERT_GE(row, 0);
  ASSERT_TRUE(shown->list.OpenEnabled(row));
  ASSERT_TRUE(shown->OpenCell(row, 0));
  ASSERT_EQ(matrices->Windows().size(), 1u);
  datawindows::MatrixSpread* window = matrices->Windows()[0];
  EXPECT_TRUE(window->Editable());
  EXPECT_FALSE(window->Modal());
  // Opening from the list holds no program, so the pause count stays at 0.
  EXPECT_EQ(Pauses(), 0);
  EXPECT_EQ(SubWindowOf(window)->windowTitle(), QStringLiteral("V"));
  EXPECT_FALSE(matrices->ViewOf(window)->Prompt()->isVisible());
  // A vector is shown as one column, so its elements are at column 0. The text NA is accepted by a
  // numeric cell and does not keep Save from succeeding.
  ASSERT_TRUE(matrices->ViewOf(window)->Grid().StoreElement(2, 0, "NA"));
  ASSERT_TRUE(matrices->ViewOf(window)->Grid().StoreElement(0, 0, "8"));
  ASSERT_TRUE(window->Save());
  // Read while the window is still open: the save, not the close, puts the 8 into V.
  EXPECT_DOUBLE_EQ(Global("V", 0), 8.0);
  SubWindowOf(window)->close();
  ASSERT_TRUE(Pump([this] { return matrices->Windows().empty(); }));
  SubWindowOf(shown)->close();
  // The list object is local to this test, so its window has to be gone before the test returns.
  ASSERT_TRUE(Pump([&list] { return list.Document() == nullptr; }));
}

// The picture of a 5 x 5 window opened by MED, with its prompt and a selected block.
TEST_F(DesktopMatrixWindowsTest, MatrixWindowScreenshot) {
  const char* folder_name = std::getenv("QUOB_SCREENSHOT_DIR");
  // Without a folder to write to, the test is skipped rather than failed, so a plain run of the
  // suite does not need a display.
  if (folder_name == nullptr) GTEST_SKIP() << "run by testing/run_screenshot_test.sh under xvfb-run";
  frame->setGeometry(0, 0, 1280, 800);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
  ASSERT_NE(Start("declare rect m(5,5)\n"
                  "compute m = ||1,2,3,4,5|6,7,8,9,10|11,12,13,14,15|16,17,18,19,20|21,22,23,24,25||\n"
                  "med(prompt=\"Five by five\") m\n"),
            nullptr);
  ASSERT_TRUE(Pump([this] { return matrices->Windows().size() == 1 && !runs::RunPending(); }));
  datawindows::MatrixSpread* window = matrices->Windows()[0];
  QMdiSubWindow* sub = SubWindowOf(window);
  sub->setGeometry(0, 0, 900, 400);
  frame->Mdi()->setActiveSubWindow(sub);
  datawindows::qt::MatrixWindowView* view = matrices->ViewOf(window);
  // MED without sel gives the grid a block selection, which the clicks below need.
  ASSERT_NE(view->Grid().Selection(), nullptr);
  QTest::qWait(200);
  // The block (2, 2) to (3, 4) picked as the user does: a click, then a click with Shift.
  framework::table::ETable& grid = view->Grid();
  // The clicks are sent to the viewport, because the cell rectangles used for their positions are
  // relative to it.
  QWidget* cells = view->Table().viewport();
  const auto centre = [&](std::int64_t r, std::int64_t c) {
    const auto rect = grid.CellWindowRect(r, c);
    return QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  };
  QTest::mouseClick(cells, Qt::LeftButton, Qt::NoModifier, centre(1, 1));
  QTest::mouseClick(cells, Qt::LeftButton, Qt::ShiftModifier, centre(2, 3));
  QTest::qWait(300);
  // Indexes count from 0, so the block covers rows 1 to 2 and columns 1 to 3. Cell (2, 2) lies
  // inside it, and (3, 1) is in the row just below.
  EXPECT_TRUE(view->Grid().Selection()->IsSelected(2, 2));
  EXPECT_FALSE(view->Grid().Selection()->IsSelected(3, 1));
  const QImage shot = frame->grab().toImage();
  const std::string dir = folder_name;
  ASSERT_TRUE(shot.save(QString::fromStdString(dir + "/matrix_window_med.png")));
  // Where cells of the block (the cursor's cell with its box aside) and cells outside it lie
  // in the picture (frame coordinates).
  const auto cell = [&](std::int64_t r, std::int64_t c) {
    const auto rect = grid.CellWindowRect(r, c);
    // The picture is of the whole frame, so the cell's corner is moved from viewport to frame
    // coordinates. Width and height need no such change.
    const QPoint origin = cells->mapTo(frame.get(), QPoint(rect.left, rect.top));
    return "[" + std::to_string(origin.x()) + ", " + std::to_string(origin.y()) + ", " + std::to_string(rect.right - rect.left) + ", " +
           std::to_string(rect.bottom - rect.top) + "]";
  };
  const QPoint prompt = view->Prompt()->mapTo(frame.get(), QPoint(0, 0));
  std::ofstream meta(dir + "/matrix_window_med.json");
  // Each entry is x, y, width and height in pixels. The selected cells come from inside the block
  // and the normal ones from outside it, so a reader of the picture can compare their colours.
  meta << "{\"selected\": [" << cell(1, 1) << ", " << cell(2, 2) << ", " << cell(1, 3) << "], \"normal\": [" << cell(0, 4) << ", "
       << cell(4, 4) << ", " << cell(3, 1) << "], \"prompt\": [" << prompt.x() << ", " << prompt.y() << ", " << view->Prompt()->width()
       << ", " << view->Prompt()->height() << "]}\n";
}

}  // namespace
}  // namespace quob::app::qt

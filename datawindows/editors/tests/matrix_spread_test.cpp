// The matrix windows over arrays of the global table: SYMMETRIC cells, write-back, the
// selection targets, labels, the modal pause and a Save after the array was freed.
#include "datawindows/editors/matrix_spread.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter/reader/interpreter_state.h"
#include "language/language_reset.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/symbol_table.h"
#include "runtime/application_hooks.h"
#include "runtime/missing_value.h"
#include "runtime/units/window_device.h"

namespace quob::datawindows {
namespace {

// Collects alert texts for the tests below. It is a free function with a static vector because the
// alert hook is a plain function pointer, so the lambda that replaces it can capture nothing, not
// even the fixture.
std::vector<std::string>& Alerts() {
  static std::vector<std::string> alerts;
  return alerts;
}

// Runs each test on a reset language state with the alert box replaced by a recorder. The hook,
// the pause count and the symbol table are process-wide, so anything a test leaves in them would
// reach the next one.
class MatrixWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    language::ResetLanguageState();
    Alerts().clear();
    // Keep the old hook before replacing it, so that TearDown can put it back.
    saved_ = runtime::GetApplicationHooks().alert_box;
    runtime::GetApplicationHooks().alert_box = [](const char* text) { Alerts().push_back(text); };
    interp::GetInterpreterState().pause_count = 0;
  }
  void TearDown() override { runtime::GetApplicationHooks().alert_box = saved_; }

  // Declares a global array and numbers its elements 1, 2, 3 and so on in storage order, so a test
  // can tell an element from its value. Loop over ElementCount, not rows * cols, because a
  // symmetric array stores fewer elements than its shape has cells.
  static language::MATRIX* Array(const char* name, std::int64_t type, std::int64_t rows, std::int64_t cols) {
    auto* m = static_cast<language::MATRIX*>(language::DeclareGlobalVariable(name, type));
    auto* data = static_cast<double*>(language::MATRIX::Dimension(m, rows, cols));
    for (std::int64_t k = 0; k < m->ElementCount(); ++k) data[k] = static_cast<double>(k + 1);
    return m;
  }
  void (*saved_)(const char*) = nullptr;
};

TEST_F(MatrixWindowTest, SymmetricShowsTheLowerTriangleAndStoresAcross) {
  language::MATRIX* m = Array("S", language::kTypeSymReal, 3, 3);
  MatrixDisplay w(false, false);
  w.SetMatrix(ArrayHandle::Of("S", m), language::kShapeSymmetric);
  EXPECT_EQ(w.Rows(), 3);
  EXPECT_EQ(w.Columns(), 3);
  // A cell above the diagonal is not present, since the same element is already shown at its
  // mirrored place.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(w.CellPresent(r, c), r >= c) << r << c;
  EXPECT_EQ(w.CellText(0, 2), "");
  // The edit goes to an empty cell, yet it is accepted: row 0, column 2 is mirrored to row 2,
  // column 0, the stored half.
  ASSERT_TRUE(w.StoreCellText(0, 2, "9.5"));  // cell (1, 3)
  EXPECT_EQ(*w.ElementAt(2, 0), 9.5);         // element (3, 1)
  ASSERT_TRUE(w.Save());
  EXPECT_EQ(*static_cast<double*>(language::MATRIX::SymmetricElementAddress(m, 3, 1)), 9.5);
  EXPECT_FALSE(w.IsModified());
  // Undo puts the old value back into the copy.
  w.Undo();
  // Saving does not drop the undo step. The 4 comes from the fill order, as the stored triangle
  // reads 1, then 2 3, then 4 5 6, so element (3, 1) is the fourth.
  EXPECT_EQ(*w.ElementAt(2, 0), 4);
}

TEST_F(MatrixWindowTest, VectorsTextsLabelsAndExport) {
  language::MATRIX* v = Array("V", language::kTypeVectorReal, 5, 1);
  MatrixDisplay w(false, false);
  w.SetMatrix(ArrayHandle::Of("V", v), language::kShapeVector);
  EXPECT_EQ(w.Rows(), 5);
  EXPECT_EQ(w.Columns(), 1);
  EXPECT_EQ(w.CellText(1, 0), "     2.0000000");
  // Exponent notation is refused in a typed cell, and the refusal also raises an alert.
  EXPECT_FALSE(w.StoreCellText(1, 0, "1e5"));
  EXPECT_EQ(Alerts().back(), "Bad number");
  // MissingValueCommand takes no cell; it works on the current one, so the row is set first.
  w.current_row = 3;
  w.MissingValueCommand();
  EXPECT_EQ(w.ExportCell(3, 0), "NA");
  const std::vector<std::string> three = {"a", "b", "c"};
  w.SetLabels(&three, 1);  // 3 strings for 5 rows: warning 605, numbers shown
  EXPECT_EQ(w.RowLabel(4), "5");
  const std::vector<std::string> five = {"one", "two", "three", "four", std::string(45, 'x')};
  w.SetLabels(&five, 1);
  EXPECT_EQ(w.RowLabel(2), "three");
  // The label of 45 characters is cut to 39, and the label column is one character wider than
  // that.
  EXPECT_EQ(w.RowLabel(4).size(), 39u);
  EXPECT_EQ(w.RowLabelWidth(), 40);
  // With true as the first argument the window refuses edits. Both the typed text and the missing
  // value command must leave the first cell at the 1 that Array stored.
  MatrixDisplay locked(true, false);
  locked.SetMatrix(ArrayHandle::Of("V", v), language::kShapeVector);
  EXPECT_FALSE(locked.StoreCellText(0, 0, "3"));
  locked.MissingValueCommand();
  EXPECT_EQ(locked.ExportCell(0, 0), "     1.0000000");
}

TEST_F(MatrixWindowTest, SaveAfterTheArrayWasFreedIsRefused) {
  language::MATRIX* m = Array("A", language::kTypeRectReal, 2, 2);
  MatrixDisplay w(false, false);
  w.SetMatrix(ArrayHandle::Of("A", m), language::kShapeRectangular);
  ASSERT_TRUE(w.StoreCellText(0, 0, "7"));
  // From here on m points to freed memory, so the test reads only the window and the alerts.
  language::ResetLanguageState();  // END, Clear Memory: the array is freed
  EXPECT_FALSE(w.Save());
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0], "The array no longer exists");
  // The refused Save leaves the window marked as modified, so the edit does not pass for a stored
  // one.
  EXPECT_TRUE(w.IsModified());
}

// A window opened without MOD lets the program go on: its Save waits until the program
// ends or pauses, so the array is never written beside the program.
TEST_F(MatrixWindowTest, SaveWhileAProgramRunsUnpausedIsRefusedAndKeepsTheEdit) {
  language::MATRIX* m = Array("A", language::kTypeRectReal, 2, 2);
  MatrixDisplay w(false, false);
  w.SetMatrix(ArrayHandle::Of("A", m), language::kShapeRectangular);
  ASSERT_TRUE(w.StoreCellText(1, 1, "9.5"));
  // Only the flag is raised here, no program is started; the pause count is still 0 from SetUp,
  // which makes this an unpaused run.
  runtime::GetRunState().running = true;
  EXPECT_FALSE(w.Save());
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0], kArrayBusyAlert);
  EXPECT_TRUE(w.IsModified());
  // The array still holds its old fourth element, so the 9.5 is only in the window's copy.
  EXPECT_EQ(static_cast<const double*>(m->RawData())[3], 4.0);
  // Paused for the user, or ended: the Save goes through.
  interp::GetInterpreterState().pause_count = 1;
  EXPECT_TRUE(w.Save());
  // The same edit that was refused above is written now, without being typed again, although the
  // running flag is still set.
  EXPECT_EQ(static_cast<const double*>(m->RawData())[3], 9.5);
  interp::GetInterpreterState().pause_count = 0;
  // SetUp and TearDown do not touch this flag themselves, so the test lowers it. The Save that
  // follows covers the other allowed state: no run and no pause.
  runtime::GetRunState().running = false;
  ASSERT_TRUE(w.StoreCellText(0, 0, "-1"));
  EXPECT_TRUE(w.Save());
  EXPECT_EQ(static_cast<const double*>(m->RawData())[0], -1.0);
}

TEST_F(MatrixWindowTest, Notification1025ClosesTheWindowThroughItsOwnersHook) {
  language::MATRIX* m = Array("A", language::kTypeRectReal, 2, 2);
  MatrixDisplay w(false, false);
  w.SetMatrix(ArrayHandle::Of("A", m), language::kShapeRectangular);
  int closes = 0;
  // The window does not destroy itself on the notification; it calls this hook, and the count
  // shows that 1024 leaves it alone while 1025 calls it once.
  w.closed = [&closes](MatrixSpread&) { ++closes; };
  w.Notify(1024, 0);
  EXPECT_EQ(closes, 0);
  w.Notify(1025, 0);
  EXPECT_EQ(closes, 1);
}

// Each window lives in its own block, and the target is read after the block ends, when the window
// has been destroyed. The same integer vector serves all of them, so each result must replace the
// one before it in both size and content.
TEST_F(MatrixWindowTest, SelectionTargets) {
  language::MATRIX* m = Array("M", language::kTypeRectReal, 5, 4);
  auto* t = static_cast<language::MATRIX*>(language::DeclareGlobalVariable("PICKS", language::kTypeVectorInteger));
  const TargetHandle target{ArrayHandle::Of("PICKS", t)};
  // Fetches the data pointer on each call, because the windows redimension the target and an
  // address kept from before could be stale.
  auto element = [&](std::int64_t i) { return static_cast<const std::int64_t*>(t->RawData())[i]; };
  {
    MatrixSelect rows(&target);
    rows.SetMatrix(ArrayHandle::Of("M", m), language::kShapeRectangular);
    rows.ToggleRow(4);
    rows.ToggleRow(1);
  }
  // Rows 4 and 1 were toggled in that order, but the target holds them ascending and counted from
  // 1: 2, 5.
  ASSERT_EQ(t->ElementCount(), 2);
  EXPECT_EQ(element(0), 2);
  EXPECT_EQ(element(1), 5);
  {
    // A window closed without a pick empties the target. The 2, 5 left from before is not taken as
    // a starting selection.
    MatrixSelect rows(&target);
    rows.SetMatrix(ArrayHandle::Of("M", m), language::kShapeRectangular);
  }
  EXPECT_EQ(t->ElementCount(), 0);
  language::MATRIX* m34 = Array("M34", language::kTypeRectReal, 3, 4);
  {
    MatrixSelectScattered byc(&target, false, 2);
    byc.SetMatrix(ArrayHandle::Of("M34", m34), language::kShapeRectangular);
    byc.ToggleCell(1, 0);
    byc.ToggleCell(1, 2);  // the same row for another column
    byc.ToggleCell(2, 3);
  }
  // One element per column of the 3 by 4 array, holding the picked row counted from 1. Columns 1
  // and 3 both give 2 and column 4 gives 3. Column 2 has no pick, and its element is not checked.
  ASSERT_EQ(t->ElementCount(), 4);
  EXPECT_EQ(element(0), 2);
  EXPECT_EQ(element(2), 2);
  EXPECT_EQ(element(3), 3);
  {
    MatrixSelectScattered one(&target, false, 3);
    one.SetMatrix(ArrayHandle::Of("M34", m34), language::kShapeRectangular);
    one.ToggleCell(1, 2);
  }
  // A single cell is stored as its row and then its column, both counted from 1: cell (1, 2) gives
  // 2, 3.
  ASSERT_EQ(t->ElementCount(), 2);
  EXPECT_EQ(element(0), 2);
  EXPECT_EQ(element(1), 3);
  // BYR with INI preselects, in each row i, the column of element i.
  auto* r = static_cast<std::int64_t*>(language::MATRIX::Dimension(t, 3, 1));
  // The values are columns counted from 1, so 4, 1, 2 select the cells (0, 3), (1, 0) and (2, 1).
  r[0] = 4, r[1] = 1, r[2] = 2;
  MatrixSelectScattered byr(&target, true, 1);
  byr.SetMatrix(ArrayHandle::Of("M34", m34), language::kShapeRectangular);
  EXPECT_TRUE(byr.IsCellSelected(0, 3));
  EXPECT_TRUE(byr.IsCellSelected(1, 0));
  EXPECT_TRUE(byr.IsCellSelected(2, 1));
  EXPECT_FALSE(byr.IsCellSelected(0, 0));
}

TEST_F(MatrixWindowTest, AModalWindowPausesOnce) {
  language::MATRIX* m = Array("A", language::kTypeRectReal, 2, 2);
  // A reference to the live counter, so each check sees its present value.
  std::atomic<int>& pause = interp::GetInterpreterState().pause_count;
  {
    MatrixDisplay a(false, true);
    MatrixDisplay b(false, true);
    a.SetMatrix(ArrayHandle::Of("A", m), language::kShapeRectangular);
    a.FileNameChanged();  // the framework's later call takes no second pause
    // One pause for each of the two windows; neither SetMatrix nor FileNameChanged has added
    // another.
    EXPECT_EQ(pause.load(), 2);
    a.BeforeTeardown();
    EXPECT_EQ(pause.load(), 1);  // both windows must close before the program goes on
  }
  // The destructor of b has released its pause, while a, which had already released its own, did
  // not do so twice. A second release would leave -1.
  EXPECT_EQ(pause.load(), 0);
  MatrixDisplay c(false, true);
  pause = 0;  // a reset cleared the count while the window was open
  c.BeforeTeardown();
  // The window may not release a pause that the reset has already removed, or the count would
  // become negative.
  EXPECT_EQ(pause.load(), 0);
}

}  // namespace
}  // namespace quob::datawindows

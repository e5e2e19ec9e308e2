// The series editor's and the matrix window's grids in a TableWidget offscreen: where the
// calendar puts the first value, typing through the real edit box into the document
// ("Bad number", NA, undo), the series growing from the blank cell before its first value,
// and a SYMMETRIC matrix's blank upper cells with a store across the diagonal.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "datawindows/editors/qt/matrix_grid.h"
#include "datawindows/editors/qt/series_grid.h"
#include "framework/painter/qt/font_setup.h"
#include "framework/painter/qt/image_surface.h"
#include "framework/table/qt/table_widget.h"
#include "interpreter/reader/interpreter_state.h"
#include "language/language_reset.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/symbol_table.h"
#include "runtime/application_hooks.h"
#include "testing/qt/offscreen_application.h"
#include "runtime/missing_value.h"
#include "runtime/units/standard_units.h"

namespace quob::datawindows::qt {
namespace {

namespace table = framework::table;
using table::qt::TableWidget;

// Variables of one file are initialised from top to bottom, so this registration comes before that
// of g_painting.
const auto* const g_environment = test_support::RegisterOffscreenApplication();
// The painters are set up once the application exists, as the desktop does at start.
class PaintingEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { painter::EnsurePainting(); }
};
// googletest owns the environment and deletes it; the variable is there to have the registration
// run before main.
const auto* const g_painting = ::testing::AddGlobalTestEnvironment(new PaintingEnvironment);

// The alert hook is a plain function pointer, so the lambda put there can't capture anything. The
// texts go to this static list instead, which all tests share and SetUp empties.
std::vector<std::string>& Alerts() {
  static std::vector<std::string> alerts;
  return alerts;
}

// Swaps the application's alert box for one that records its text, and puts the old one back after
// each test. A derived fixture with its own SetUp must call this one, or its alerts go unrecorded.
class GridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = runtime::GetApplicationHooks().alert_box;
    runtime::GetApplicationHooks().alert_box = [](const char* text) { Alerts().push_back(text); };
    Alerts().clear();
  }
  void TearDown() override { runtime::GetApplicationHooks().alert_box = saved_; }
  // The events are processed and the viewport painted at once, so that the layout is done before a
  // test asks for cells, the cursor or the edit box.
  static void Shown(TableWidget& w) {
    w.resize(640, 360);
    w.show();
    QApplication::processEvents();
    w.viewport()->repaint();
  }
  // Null when the table has no edit widget or when it isn't a QLineEdit.
  static QLineEdit* Box(TableWidget& w) { return qobject_cast<QLineEdit*>(w.EditWidget()); }
  // Ends with Return unless told otherwise, which stores the text. The keys go to the box itself,
  // so they take the way of real typing.
  static void Type(QLineEdit* box, const char* text, Qt::Key key = Qt::Key_Return) {
    QTest::keyClicks(box, text);
    QTest::keyClick(box, key);
    QApplication::processEvents();
  }
  // The buffer starts zeroed, so a cell for which GetCell writes no text reads as "".
  static std::string Cell(table::ETable& t, std::int64_t r, std::int64_t c, int* kind = nullptr) {
    char text[table::kCellTextSize] = {};
    table::TableCellFormat format;
    const int k = t.GetCell(r, c, text, format);
    if (kind) *kind = k;
    return text;
  }
  void (*saved_)(const char*) = nullptr;
};

// Ten quarterly values from 1990 Q3: 100, 101, ...
class Quarterly : public TSEditDocument {
 public:
  Quarterly() {
    runtime::CreateStandardUnits();
    runtime::ECalendar c;
    c.calendar_class = runtime::kPerYear;
    c.frequency = 4;
    c.start_year = 1990;
    c.start_period = 3;
    SetSeriesInfo("GDP", c, 10);
    // Called from this constructor's body, where the object already is a Quarterly, so virtual
    // calls reach the FetchValues below. From the base class's constructor they would not.
    InitValues();
  }
  // Entry i holds 100 + i, so a value found in a cell tells which entry is shown there: 109 is
  // entry 9, the last.
  void FetchValues(double* out, std::int64_t n) override {
    for (std::int64_t i = 0; i < n; ++i) out[i] = 100 + static_cast<double>(i);
  }
};

// Passes width and height, not the right and bottom edges, because QRect's right() is left + width
// - 1.
QRect RectOf(const framework::display::ZoneRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

TEST_F(GridTest, AQuarterlySeriesFromTheThirdQuarterStartsInColumnThree) {
  Quarterly doc;
  SeriesGridTable grid(doc);
  TableWidget w(nullptr, grid);
  Shown(w);
  std::int64_t rows = 0, columns = 0;
  grid.TableSize(rows, columns);
  EXPECT_EQ(columns, 4);
  EXPECT_EQ(rows, 3);  // 2 + 4 + 4 values
  EXPECT_EQ(Cell(grid, 0, 0), "");
  EXPECT_EQ(Cell(grid, 0, 1), "");
  EXPECT_EQ(Cell(grid, 0, 2), doc.CellText({0, 2}));
  EXPECT_NE(Cell(grid, 0, 2).find("100"), std::string::npos);
  // Entry e is at position e + 2, the first two quarters of 1990 being blank. Entry 9 is at
  // position 11 = 2 * 4 + 3, so in row 2, column 3.
  EXPECT_NE(Cell(grid, 2, 3).find("109"), std::string::npos);
  char text[table::kCellTextSize];
  int alignment = 0;
  grid.ColumnHeader(2, text, alignment);
  // Columns count from 0, their labels from 1.
  EXPECT_STREQ(text, "3");
  grid.RowHeader(1, text, alignment);
  EXPECT_EQ(text, doc.RowLabel(1));
  // The cursor and the box start on the first value's cell.
  EXPECT_EQ(grid.Cursor(), (table::TableCell{0, 2}));
  ASSERT_NE(Box(w), nullptr);
  EXPECT_TRUE(Box(w)->isVisible());
  EXPECT_EQ(Box(w)->geometry(), RectOf(grid.CellWindowRect(0, 2)));
}

TEST_F(GridTest, TypingIntoTheSeriesGridGoesThroughTheDocument) {
  Quarterly doc;
  SeriesGridTable grid(doc);
  TableWidget w(nullptr, grid);
  Shown(w);
  QLineEdit* box = Box(w);
  ASSERT_NE(box, nullptr);
  // Return stores without moving on, so the box is still on entry 0 for the next text.
  Type(box, "1.5");
  EXPECT_EQ(doc.Value(0), 1.5);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(Cell(grid, 0, 2), doc.CellText({0, 2}));

  // ParseEditText refuses this: one alert, the stored 1.5 untouched, and the text left in the box
  // fully selected, so that the next typing replaces it.
  Type(box, "abc");
  EXPECT_EQ(Alerts(), std::vector<std::string>{"Bad number"});
  EXPECT_EQ(doc.Value(0), 1.5);
  EXPECT_EQ(box->text().toStdString(), "abc");
  EXPECT_EQ(box->selectedText(), box->text());
  // KeyHook tries to store the waiting "abc" before it moves; the refusal uses up the key.
  QTest::keyClick(box, Qt::Key_Down);  // refused: the cursor stays
  QApplication::processEvents();
  EXPECT_EQ(grid.Cursor(), (table::TableCell{0, 2}));
  // Drops the refused text; with it still waiting, the next Down would be refused as well.
  QTest::keyClick(box, Qt::Key_Escape);

  // Down moves to entry 4; NA stores the missing value there, and undo takes it back.
  QTest::keyClick(box, Qt::Key_Down);
  QApplication::processEvents();
  EXPECT_EQ(grid.Cursor(), (table::TableCell{1, 2}));
  // Cell (1, 2) is position 6, less the two blank cells: entry 4, with the value 104.
  EXPECT_EQ(doc.Current(), 4);
  Type(box, "NA");
  EXPECT_FALSE(runtime::IsValidValue(doc.Value(4)));
  EXPECT_EQ(Cell(grid, 1, 2), "NA");
  // Undone in the document, past the grid, hence the Reload. One step takes back the NA alone; the
  // 1.5 in entry 0 was a step of its own.
  doc.Undo();
  grid.Reload();
  EXPECT_EQ(doc.Value(4), 104);
  EXPECT_EQ(Cell(grid, 1, 2), doc.CellText({1, 2}));
  EXPECT_EQ(doc.Value(0), 1.5);
}

TEST_F(GridTest, AClickOnTheBlankCellBeforeTheFirstValueGrowsTheSeries) {
  Quarterly doc;
  SeriesGridTable grid(doc);
  TableWidget w(nullptr, grid);
  Shown(w);
  // Cell (0, 0) would be entry -2. Only -1, next to the first value, can be added, so CanMoveTo
  // refuses and the cursor stays.
  QTest::mouseClick(w.viewport(), Qt::LeftButton, Qt::NoModifier, RectOf(grid.CellWindowRect(0, 0)).center());
  EXPECT_EQ(doc.Count(), 10);  // two before the first: out of reach
  EXPECT_EQ(grid.Cursor(), (table::TableCell{0, 2}));
  // Entry -1 is within reach: the click adds it as a missing value. The other entries keep their
  // numbers, so First() becomes -1 and not 0.
  QTest::mouseClick(w.viewport(), Qt::LeftButton, Qt::NoModifier, RectOf(grid.CellWindowRect(0, 1)).center());
  EXPECT_EQ(doc.Count(), 11);
  EXPECT_EQ(doc.First(), -1);
  EXPECT_EQ(Cell(grid, 0, 1), "NA");
  // The box has moved to the new entry with the click, so the text is stored there.
  Type(Box(w), "7");
  EXPECT_EQ(doc.Value(-1), 7);
}

class MatrixGridTest : public GridTest {
 protected:
  // The language state is reset so that arrays declared by an earlier test don't carry over.
  void SetUp() override {
    GridTest::SetUp();
    language::ResetLanguageState();
    interp::GetInterpreterState().pause_count = 0;
  }
  // Fills by ElementCount() and not by rows * cols, as a symmetric type need not store every cell.
  // Element k gets k + 1, so the first one holds 1.
  static language::MATRIX* Array(const char* name, std::int64_t type, std::int64_t rows, std::int64_t cols) {
    auto* m = static_cast<language::MATRIX*>(language::DeclareGlobalVariable(name, type));
    auto* data = static_cast<double*>(language::MATRIX::Dimension(m, rows, cols));
    for (std::int64_t k = 0; k < m->ElementCount(); ++k) data[k] = static_cast<double>(k + 1);
    return m;
  }
};

TEST_F(MatrixGridTest, ASymmetricMatrixShowsItsUpperCellsBlankAndStoresAcross) {
  language::MATRIX* m = Array("S", language::kTypeSymReal, 3, 3);
  MatrixDisplay window(false, false);
  window.SetMatrix(ArrayHandle::Of("S", m), language::kShapeSymmetric);
  MatrixGridTable grid(window);
  TableWidget w(nullptr, grid);
  Shown(w);
  // Cells on and below the diagonal carry text, six of the nine; the three above it must be
  // reported as absent, not merely as empty text.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      int kind = 0;
      const std::string text = Cell(grid, r, c, &kind);
      EXPECT_EQ(kind, r >= c ? table::kCellText : table::kCellAbsent) << r << c;
      if (r >= c) {
        EXPECT_EQ(text, window.CellText(r, c)) << r << c;
      }
    }
  // A store above the diagonal lands in its mirror cell: (0, 2) goes to (2, 0), the one that is
  // shown.
  ASSERT_TRUE(grid.StoreElement(0, 2, "9.5"));  // cell (1, 3)
  EXPECT_EQ(*window.ElementAt(2, 0), 9.5);      // element (3, 1)
  EXPECT_EQ(Cell(grid, 2, 0), window.CellText(2, 0));
  EXPECT_TRUE(window.IsModified());

  QLineEdit* box = Box(w);
  ASSERT_NE(box, nullptr);
  // The box stands on (0, 0), so a refused text must leave the 1 that Array put there.
  Type(box, "abc");
  EXPECT_EQ(Alerts(), std::vector<std::string>{"Bad number"});
  EXPECT_EQ(*window.ElementAt(0, 0), 1);
  QTest::keyClick(box, Qt::Key_Escape);
  Type(box, "2.5");
  EXPECT_EQ(*window.ElementAt(0, 0), 2.5);
  // Takes back only the 2.5 typed last, which brings back the 1.
  window.Undo();
  grid.Reload();
  EXPECT_EQ(*window.ElementAt(0, 0), 1);
}

TEST_F(MatrixGridTest, AReadOnlyWindowHasNoBox) {
  language::MATRIX* m = Array("A", language::kTypeRectReal, 2, 3);
  MatrixDisplay window(true, false);
  window.SetMatrix(ArrayHandle::Of("A", m), language::kShapeRectangular);
  MatrixGridTable grid(window);
  TableWidget w(nullptr, grid);
  Shown(w);
  EXPECT_EQ(w.EditWidget(), nullptr);
  // Sent to the table widget itself, as there is no box to take keys. The cursor must still move
  // from column 0 to 1.
  QTest::keyClick(&w, Qt::Key_Right);
  EXPECT_EQ(window.current_column, 1);
  EXPECT_EQ(Cell(grid, 1, 2), window.CellText(1, 2));
}

// Under xvfb-run (run_editor_grids_screenshot.sh): the picture of a grid after a click and a
// Shift+click, with the rectangles of the cells that must show the highlight and of those
// that must not, the edit box and the colours, for the PIL probes.
void Screenshot(TableWidget& w, table::ETable& grid, const std::string& name, table::TableCell from, table::TableCell to,
                const std::vector<table::TableCell>& selected, const std::vector<table::TableCell>& normal) {
  const char* folder = std::getenv("QUOB_SCREENSHOT_DIR");
  // ASSERT macros return from this function only; the calling test goes on to its own checks after
  // a failure here.
  ASSERT_NE(folder, nullptr);
  w.resize(720, 300);
  w.show();
  // The clicks below need cell rectangles that are final, so the window must be on screen first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  // Looks the rectangle up at each call, so the second click uses the layout as the first one left
  // it.
  const auto centre = [&](table::TableCell c) { return RectOf(grid.CellWindowRect(c.row, c.column)).center(); };
  // The plain click sets one end of the selection and the Shift+click extends it to the other,
  // where the cursor and the edit box end up.
  QTest::mouseClick(w.viewport(), Qt::LeftButton, Qt::NoModifier, centre(from));
  QTest::mouseClick(w.viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(to));
  // Runs the event loop meanwhile, so that the repainting after the clicks is in the picture.
  QTest::qWait(200);
  const std::string dir = folder;
  ASSERT_TRUE(w.grab().toImage().save(QString::fromStdString(dir + "/" + name + ".png")));
  // Cell rectangles count from the viewport's corner, but grab() takes the whole widget. With the
  // viewport at (2, 2), a cell at left 50 is at 52 in the picture.
  const QPoint at = w.viewport()->mapTo(&w, QPoint(0, 0));
  const auto box = [&](const framework::display::ZoneRect& r) {
    return "[" + std::to_string(r.left + at.x()) + ", " + std::to_string(r.top + at.y()) + ", " + std::to_string(r.Width()) +
           ", " + std::to_string(r.Height()) + "]";
  };
  const auto cells = [&](const std::vector<table::TableCell>& list) {
    std::string out = "[";
    // The opening bracket alone has size 1, so a comma is put only from the second cell on.
    for (const table::TableCell& c : list) out += (out.size() > 1 ? ", " : "") + box(grid.CellWindowRect(c.row, c.column));
    return out + "]";
  };
  const auto colour = [](const QColor& c) {
    return "[" + std::to_string(c.red()) + ", " + std::to_string(c.green()) + ", " + std::to_string(c.blue()) + "]";
  };
  ASSERT_NE(w.EditWidget(), nullptr);
  // The stream is a temporary that ends with this statement, so the file is written out and closed
  // before the function returns.
  std::ofstream(dir + "/" + name + ".json")
      << "{\"selected\": " << cells(selected) << ", \"normal\": " << cells(normal)
      << ", \"box\": " << box(grid.CellWindowRect(to.row, to.column))
      << ", \"highlight\": " << colour(painter::ColourOf(grid.display.Highlight()))
      << ", \"background\": " << colour(painter::ColourOf(grid.display.WindowBackground()))
      << ", \"box_visible\": " << (w.EditWidget()->isVisible() ? "true" : "false") << "}\n";
  EXPECT_EQ(grid.Cursor(), to);
}

TEST(EditorGridScreenshot, AQuarterlySeriesWithASelectedRun) {
  // Needs a real screen and a folder for the pictures, so an ordinary test run skips it.
  if (!std::getenv("QUOB_SCREENSHOT_DIR")) GTEST_SKIP() << "run by run_editor_grids_screenshot.sh under xvfb-run";
  Quarterly doc;
  SeriesGridTable grid(doc);
  TableWidget w(nullptr, grid);
  // Entries 0 to 3: the last two cells of the first row and the first two of the second.
  Screenshot(w, grid, "series_grid_run", {0, 2}, {1, 1}, {{0, 2}, {0, 3}, {1, 0}}, {{0, 0}, {0, 1}, {1, 2}, {2, 0}});
  // Cell (1, 1) is position 5, so entry 5 - 2 = 3. It is in neither list above, since the edit box
  // stands on it and is reported by its own rectangle.
  EXPECT_EQ(doc.SelectionFirst(), 0);
  EXPECT_EQ(doc.SelectionLast(), 3);
}

TEST(EditorGridScreenshot, AFiveByFiveMatrixWithASelectedBlock) {
  if (!std::getenv("QUOB_SCREENSHOT_DIR")) GTEST_SKIP() << "run by run_editor_grids_screenshot.sh under xvfb-run";
  language::ResetLanguageState();
  auto* m = static_cast<language::MATRIX*>(language::DeclareGlobalVariable("M", language::kTypeRectReal));
  auto* data = static_cast<double*>(language::MATRIX::Dimension(m, 5, 5));
  // Steps of 1.25 from 0 to 30 give the cells texts of different lengths.
  for (int k = 0; k < 25; ++k) data[k] = 1.25 * k;
  MatrixDisplay window(false, false);
  window.SetMatrix(ArrayHandle::Of("M", m), language::kShapeRectangular);
  MatrixGridTable grid(window);
  TableWidget w(nullptr, grid);
  // The block from (1, 1) to (3, 2) has six cells; five are listed as highlighted, the sixth being
  // under the edit box. Among the normal ones, (1, 3) is just right of the block and (4, 2) just
  // below it, to show where the highlight ends.
  Screenshot(w, grid, "matrix_grid_block", {1, 1}, {3, 2}, {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}},
             {{0, 0}, {0, 1}, {1, 0}, {1, 3}, {4, 2}, {4, 4}});
}

}  // namespace
}  // namespace quob::datawindows::qt

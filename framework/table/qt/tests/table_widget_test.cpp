// The table's view offscreen: in-cell editing through the real QLineEdit driven by QTest,
// the "Done" button, a paint asking only for the cells of its region, the owner's key hook;
// and, under xvfb-run, the screenshot of a 10,000 x 8 table with a selected rectangle.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "framework/application.h"
#include "framework/painter/qt/font_setup.h"
#include "framework/painter/qt/image_surface.h"
#include "framework/table/qt/table_widget.h"
#include "framework/table/table_edit_document.h"
#include "framework/table/table_selections.h"
#include "runtime/application_hooks.h"
#include "testing/qt/offscreen_application.h"

namespace quob::framework::table::qt {
namespace {

// Drives the table's view with synthetic keys, clicks and paints and checks the cursor, the stored
// texts, the geometry and the pixels. NumbersOf supplies computed cells on top of an editing table
// or document and counts how often they are asked for, which shows what a paint costs. The fixture
// collects alerts instead of showing them, and Shown brings a widget to a painted state before its
// geometry is used. Document tests also register with the running application, which dispatches
// the actions they request. Each test declares the widget after its table, because the widget's
// destructor still uses the table.
const auto* const g_environment = test_support::RegisterOffscreenApplication();
// The painters are set up once the application exists, as the desktop does at start.
class PaintingEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { painter::EnsurePainting(); }
};
// Initializers in one file run in order, so the application is registered before the painters that
// need it. GoogleTest owns and deletes the environment.
const auto* const g_painting = ::testing::AddGlobalTestEnvironment(new PaintingEnvironment);

// Numbers in rows x columns cells of 70 pixels; a text that is not a number is refused.
template <class Base>
class NumbersOf : public Base {
 public:
  NumbersOf(std::int64_t row_count, std::int64_t column_count) : rows_(row_count), columns_(column_count) {}
  void TableSize(std::int64_t& r, std::int64_t& c) const override {
    r = rows_;
    c = columns_;
  }
  int ColumnWidth(std::int64_t) const override { return 70; }
  int RowHeaderWidth() const override { return 60; }
  void ColumnHeader(std::int64_t c, char* text, int& alignment) override {
    std::snprintf(text, kCellTextSize, "C%lld", static_cast<long long>(c + 1));
    alignment = 2;
  }
  void RowHeader(std::int64_t r, char* text, int& alignment) override {
    std::snprintf(text, kCellTextSize, "%lld", static_cast<long long>(r + 1));
    alignment = 1;
  }
  // A stored text wins over the computed number: cell (3, 2) reads 32 until an edit stores
  // something there. The counter rises with each call, whoever makes it.
  int GetCell(std::int64_t r, std::int64_t c, char* text, TableCellFormat& format) override {
    ++asked;
    const auto found = stored.find({r, c});
    std::snprintf(text, kCellTextSize, "%s",
                  found != stored.end() ? found->second.c_str() : std::to_string(r * 10 + c).c_str());
    format.alignment = 1;
    return kCellText;
  }
  // The whole text must be a number: "12" leaves end on the terminating zero and passes, "abc"
  // stops at its first character and is refused. An empty text also leaves end on the zero, so it
  // needs the test of its own.
  bool ParseEditText(const char* text) override {
    char* end = nullptr;
    std::strtod(text, &end);
    if (*text != 0 && *end == 0) return true;
    // The base is a template parameter, so its members are found only through this.
    this->ReportBadNumber();
    return false;
  }
  // Filed under the cell being edited, the same key that GetCell looks up, so the next paint shows
  // the new text.
  void StoreEditText(const char* text) override { stored[{this->EditedCell().row, this->EditedCell().column}] = text; }
  // Reads through GetCell and so raises the counter too; the tests that count paints do not call
  // it.
  std::string Cell(std::int64_t r, std::int64_t c) {
    char text[kCellTextSize];
    TableCellFormat format;
    GetCell(r, c, text, format);
    return text;
  }
  std::map<std::pair<std::int64_t, std::int64_t>, std::string> stored;
  int asked = 0;

 private:
  std::int64_t rows_, columns_;
};
using Numbers = NumbersOf<ETableEdit>;

class TableWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hooks are shared by the whole process; this copy lets TearDown put them back, so the
    // alert hook does not leak into other tests.
    hooks_ = runtime::GetApplicationHooks();
    runtime::GetApplicationHooks().alert_box = [](const char* text) { alerts_.push_back(text); };
    alerts_.clear();
  }
  void TearDown() override { runtime::GetApplicationHooks() = hooks_; }
  // Processing the events delivers the show and resize, which lay out the table; repaint then
  // paints at once instead of waiting for the event loop.
  static void Shown(TableWidget& w) {
    w.resize(500, 300);
    w.show();
    QApplication::processEvents();
    w.viewport()->repaint();
  }
  runtime::ApplicationHooks hooks_;
  // Static, so the hook's lambda needs no capture; it therefore outlasts a test, and SetUp has to
  // clear it.
  static inline std::vector<std::string> alerts_;
};

QRect RectOf(const display::ZoneRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

TEST_F(TableWidgetTest, InCellEditingThroughTheLineEdit) {
  Numbers table(50, 5);
  table.SetEditOptions(kEditInCell);
  table.enter_direction = 1;
  TableWidget w(nullptr, table);
  Shown(w);
  auto* box = qobject_cast<QLineEdit*>(w.EditWidget());
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  EXPECT_FALSE(box->hasFrame());
  EXPECT_TRUE(box->alignment() & Qt::AlignRight);
  EXPECT_EQ(box->geometry(), RectOf(table.CellWindowRect(0, 0)));
  EXPECT_EQ(box->maxLength(), kEditTextLimit);
  // The steps run in order on one table, each starting where the last one ended. Typing replaces
  // the text because the whole of it is selected: "0" becomes "abc", Down is refused with an alert
  // and the cursor stays. The final Enter reaches (1, 0), whose number is 1 * 10 + 0 = 10.
  struct Step {
    const char* what;
    const char* typed;
    Qt::Key key;
    TableCell cursor;
    const char* box_text;
    const char* cell00;
    bool bad_number;
  } steps[] = {
      {"a bad number stays", "abc", Qt::Key_Down, {0, 0}, "abc", "0", true},
      {"Escape restores", "", Qt::Key_Escape, {0, 0}, "0", "0", false},
      {"a second Escape moves nothing", "", Qt::Key_Escape, {0, 0}, "0", "0", false},
      {"Enter after typing stores and stays", "7", Qt::Key_Return, {0, 0}, "7", "7", false},
      {"Enter without typing moves down", "", Qt::Key_Return, {1, 0}, "10", "7", false},
  };
  for (const Step& s : steps) {
    alerts_.clear();
    // An empty text means that the step presses only its key.
    if (*s.typed) QTest::keyClicks(box, s.typed);
    QTest::keyClick(box, s.key);
    QApplication::processEvents();  // the keys the box passed on were posted to the table
    EXPECT_EQ(table.Cursor(), s.cursor) << s.what;
    EXPECT_EQ(box->text().toStdString(), s.box_text) << s.what;
    EXPECT_EQ(box->selectedText(), box->text()) << s.what;  // the whole text selected
    EXPECT_EQ(table.Cell(0, 0), s.cell00) << s.what;
    EXPECT_EQ(alerts_, s.bad_number ? std::vector<std::string>{"Bad number"} : std::vector<std::string>{}) << s.what;
  }
  // The cell scrolled out hides the box; scrolled back, the box is over it again.
  w.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  w.viewport()->repaint();
  // A page down takes row 1, where the last step left the cursor, out of view.
  EXPECT_FALSE(box->isVisible());
  w.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
  w.viewport()->repaint();
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->geometry(), RectOf(table.CellWindowRect(1, 0)));
}

TEST_F(TableWidgetTest, AReadOnlyTableHasNoBox) {
  Numbers table(50, 5);
  table.SetEditOptions(kEditReadOnly);
  TableWidget w(nullptr, table);
  Shown(w);
  EXPECT_TRUE(w.findChildren<QLineEdit*>().isEmpty());
  // Without a box the widget itself receives the keys.
  QTest::keyClick(&w, Qt::Key_Down);
  EXPECT_EQ(table.Cursor(), (TableCell{1, 0}));
}

TEST_F(TableWidgetTest, APaintAsksOnlyForTheCellsOfItsRegion) {
  Numbers table(100000, 8);
  table.SetEditOptions(kEditReadOnly);
  TableWidget w(nullptr, table);
  Shown(w);
  // Showing the table has already asked for every visible cell, so the count restarts here.
  table.asked = 0;
  w.viewport()->repaint(RectOf(table.CellWindowRect(3, 2)));
  EXPECT_EQ(table.asked, 1);
  table.asked = 0;
  // Two cells apart from each other: their bounding rectangle covers rows 1 to 4 and columns 1 to
  // 4, so painting that instead would ask for 16 cells, not 2.
  QRegion two(RectOf(table.CellWindowRect(1, 1)));
  two += RectOf(table.CellWindowRect(4, 4));
  w.viewport()->repaint(two);
  EXPECT_EQ(table.asked, 2);
}

TEST_F(TableWidgetTest, ATextWiderThanItsCellStaysInsideIt) {
  Numbers table(10, 3);
  table.SetEditOptions(kEditReadOnly);
  // An empty text leaves the cell blank, so any other colour in it must come from the neighbour.
  table.stored[{0, 0}] = "";
  table.stored[{0, 1}] = "12345678901234567890";  // right-aligned: it would run left over (0, 0)
  TableWidget w(nullptr, table);
  Shown(w);
  QTest::keyClick(&w, Qt::Key_Down);  // the focus box away from the cells probed
  const QImage shot = w.viewport()->grab().toImage();
  const QColor back = painter::ColourOf(table.display.WindowBackground());
  const QRect left = RectOf(table.CellWindowRect(0, 0));
  int foreign = 0;
  for (int y = left.top(); y <= left.bottom(); ++y)
    for (int x = left.left(); x <= left.right(); ++x) foreign += shot.pixelColor(x, y) != back;
  EXPECT_EQ(foreign, 0);
  const QRect right = RectOf(table.CellWindowRect(0, 1));
  // Counted as well because a table that drew no text at all would pass the first check.
  int text = 0;
  for (int y = right.top(); y <= right.bottom(); ++y)
    for (int x = right.left(); x <= right.right(); ++x) text += shot.pixelColor(x, y) != back;
  EXPECT_GT(text, 20);  // the text's end shows in its own cell
}

TEST_F(TableWidgetTest, KeysTheTableDidNotUseGoToTheOwner) {
  Numbers table(10, 3);
  table.SetEditOptions(kEditReadOnly);
  TableWidget w(nullptr, table);
  std::vector<int> offered;
  // Returning true takes the key, so Tab does not move the focus either.
  w.unused_key = [&](int key, Qt::KeyboardModifiers) {
    offered.push_back(key);
    return true;
  };
  Shown(w);
  QTest::keyClick(&w, Qt::Key_Tab);
  QTest::keyClick(&w, Qt::Key_F5);
  QTest::keyClick(&w, Qt::Key_Down);
  // Tab is offered from event() and F5 from keyPressEvent, so both paths are covered. Down moved
  // the cursor and is not offered.
  EXPECT_EQ(offered, (std::vector<int>{Qt::Key_Tab, Qt::Key_F5}));
}

// Counts the calls and reports success without writing a file or leaving the application, so each
// test has to remove the document itself.
class SavedDocument : public NumbersOf<ETableEditDocument> {
 public:
  SavedDocument() : NumbersOf(20, 4) {}
  bool Save() override {
    ++saves;
    return true;
  }
  bool Close() override {
    ++closes;
    return true;
  }
  void SelectAll() override { ++select_alls; }
  int saves = 0, closes = 0, select_alls = 0;
};

TEST_F(TableWidgetTest, DoneInTheBandAboveTheTableSavesAndCloses) {
  SavedDocument doc;
  doc.SetEditOptions(kEditDoneButton);
  EApplication& app = *EApplication::Current();
  // The document is added and made active before its widget exists, since its actions are
  // dispatched through the application.
  app.AddDocument(&doc);
  app.ActivateDocument(&doc);
  {
    // The inner scope destroys the widget, which still refers to the document, before the document
    // is removed.
    TableWidget w(nullptr, doc);
    Shown(w);
    auto* box = qobject_cast<QLineEdit*>(w.EditWidget());
    ASSERT_NE(box, nullptr);
    ASSERT_NE(w.DoneButton(), nullptr);
    EXPECT_TRUE(box->hasFrame());
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->geometry(), RectOf(doc.EditorRect()));
    EXPECT_EQ(w.DoneButton()->text(), "Done");
    EXPECT_EQ(w.DoneButton()->geometry(), RectOf(doc.DoneButtonRect()));
    // The band holds the box and the button, so the first row may not begin above the box's lower
    // edge.
    EXPECT_GE(doc.CellWindowRect(0, 0).top, box->geometry().bottom());  // the table starts below the band
    QTest::keyClicks(box, "12");
    QTest::mouseClick(w.DoneButton(), Qt::LeftButton);
    // The press only requests the action; dispatching the pending work here runs the save and the
    // close.
    app.Windows().DispatchPending();
    EXPECT_EQ(doc.saves, 1);
    EXPECT_EQ(doc.closes, 1);
    // No Enter was pressed after typing, so Done itself must have stored the text still in the
    // box.
    EXPECT_EQ(doc.Cell(0, 0), "12");
  }
  app.RemoveDocument(&doc);
}

TEST_F(TableWidgetTest, TheContextMenuIsAQMenuWhoseChoiceIsDispatched) {
  SavedDocument doc;
  doc.SetEditOptions(kEditReadOnly);
  EApplication& app = *EApplication::Current();
  app.AddDocument(&doc);
  app.ActivateDocument(&doc);
  QStringList texts;
  {
    TableWidget w(nullptr, doc);
    Shown(w);
    // Set before the click because the menu's exec blocks inside mouseClick; the timer fires in
    // the menu's own event loop. If no popup is open, texts stays empty and the comparison below
    // fails.
    QTimer::singleShot(50, [&texts] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      for (QAction* action : menu->actions()) texts << (action->isSeparator() ? QString("-") : action->text());
      for (QAction* action : menu->actions())
        if (action->text() == "Select All") menu->setActiveAction(action);
      // Return triggers the active action and ends exec, which lets mouseClick return.
      QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::mouseClick(w.viewport(), Qt::RightButton, Qt::NoModifier, QPoint(100, 60));
  }
  app.RemoveDocument(&doc);
  EXPECT_EQ(texts, (QStringList{"Copy", "Copy->TeX", "Select All", "-", "Export"}));
  // Shows that the command carried by the action came back from the runner and was dispatched to
  // the document.
  EXPECT_EQ(doc.select_alls, 1);
}

// Under xvfb-run (testing/run_screenshot_test.sh): 10,000 x 8 cells, the rectangle (2, 1) to (5, 3)
// selected by a click and a Shift+click, and the edit box open on the cursor cell.
TEST(TableScreenshot, TenThousandRowsWithASelectedRectangle) {
  const char* folder = std::getenv("QUOB_SCREENSHOT_DIR");
  // Without the folder variable the test is skipped, so an ordinary run writes no files.
  if (!folder) GTEST_SKIP() << "run by testing/run_screenshot_test.sh under xvfb-run";
  Numbers table(10000, 8);
  table.SetEditOptions(kEditInCell);
  ETableRectSelect selection(table);
  TableWidget w(nullptr, table);
  w.resize(700, 420);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  // Centres are computed when needed, from where the cell lies at that moment, in viewport
  // coordinates.
  const auto centre = [&](std::int64_t r, std::int64_t c) { return RectOf(table.CellWindowRect(r, c)).center(); };
  QTest::mouseClick(w.viewport(), Qt::LeftButton, Qt::NoModifier, centre(2, 1));
  // Shift reaches the table through key_state, which the widget sets from the press, so this click
  // extends the selection from (2, 1) rather than starting a new one.
  QTest::mouseClick(w.viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(5, 3));
  // Lets posted events and pending paints finish before the picture is taken.
  QTest::qWait(200);
  const std::string dir = folder;
  const QImage shot = w.grab().toImage();
  ASSERT_TRUE(shot.save(QString::fromStdString(dir + "/table_selection.png")));
  // The picture shows the whole widget while cell rectangles count from the viewport, so box()
  // adds this offset.
  const QPoint at = w.viewport()->mapTo(&w, QPoint(0, 0));
  const auto box = [&](const display::ZoneRect& r) {
    return "[" + std::to_string(r.left + at.x()) + ", " + std::to_string(r.top + at.y()) + ", " + std::to_string(r.Width()) +
           ", " + std::to_string(r.Height()) + "]";
  };
  const display::ZoneRect first = table.CellWindowRect(2, 1), last = table.CellWindowRect(5, 3);
  // The fields run top, left, bottom, right; the rectangle joins the first cell's upper left
  // corner to the last cell's lower right.
  const display::ZoneRect selected{first.top, first.left, last.bottom, last.right};
  const QColor highlight = painter::ColourOf(table.display.Highlight());
  const QColor normal = painter::ColourOf(table.display.WindowBackground());
  const QWidget* edit = w.EditWidget();
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->isVisible());
  // Written beside the picture: where the selection, the edit box and the data lie in it, and the
  // two background colours.
  std::ofstream(dir + "/table_selection.json")
      << "{\"selected\": " << box(selected) << ", \"box\": " << box(table.CellWindowRect(5, 3))
      << ", \"data\": " << box(table.data_area) << ", \"highlight\": [" << highlight.red() << ", " << highlight.green()
      << ", " << highlight.blue() << "], \"normal\": [" << normal.red() << ", " << normal.green() << ", " << normal.blue()
      << "], \"box_visible\": " << (edit->isVisible() ? "true" : "false") << "}\n";
  // Cell (3, 2) was never clicked; it is selected only because it lies inside the rectangle.
  EXPECT_TRUE(selection.IsSelected(3, 2));
  EXPECT_EQ(table.Cursor(), (TableCell{5, 3}));
}

}  // namespace
}  // namespace quob::framework::table::qt

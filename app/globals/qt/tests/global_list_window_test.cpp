// The list of global variables on the desktop offscreen: command 10305 opens the window over
// a scalar, a series and a matrix, Delete of a selected row removes its name from the symbol
// table only while no program runs, and the frame's close ends the window.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "app/globals/qt/global_list_window.h"
#include "app/quob_application.h"
#include "app/tests/app_test_support.h"
#include "framework/painter/qt/font_setup.h"
#include "framework/qt/frame_window.h"
#include "framework/table/qt/table_widget.h"
#include "interpreter/session/statement.h"
#include "language/matrix.h"
#include "language/symbol_table.h"
#include "language/type_table.h"
#include "testing/qt/offscreen_application.h"

namespace quob::app::globals {
namespace {

// Runs during static initialization, ahead of the tests.
const auto* const g_environment = test_support::RegisterOffscreenApplication();

constexpr int kDeleteCommand = 10027;

// Each test gets its own desktop: the application, the window system, a shown frame and the list's
// windows on top of them.
class GlobalListWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    painter::EnsurePainting();  // the desktop does it when it measures its fonts
    application.StartUp(folder.File("quob.conf"));
    interp::ResetInterpreter(false);
    application.SetWindowSystem(&windows);
    frame = std::make_unique<framework::qt::FrameWindow>(application, QUOB_BIN_DIR "/");
    windows.Attach(frame.get(), frame->Mdi());
    frame->resize(900, 600);
    frame->show();
    // A failure here makes the test framework skip the test body but still call TearDown, which
    // therefore has to cope with a list that was never made.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    list = std::make_unique<DesktopGlobalList>(application, windows);
  }
  void TearDown() override {
    // The list goes first, while the application and the frame it refers to still exist.
    list.reset();
    // Lets posted work, such as the delete of a closed document, run before the frame goes.
    QCoreApplication::processEvents();
    frame.reset();
    // The member windows is declared after application and so is destroyed before it; the
    // application must not keep the pointer.
    application.SetWindowSystem(nullptr);
  }
  // Reads a cell through the table control's own interface, so the copy into the fixed buffer is
  // tested along with the list.
  static std::string Cell(framework::table::ETable& table, std::int64_t row, std::int64_t column) {
    char text[framework::table::kCellTextSize];
    framework::table::TableCellFormat format;
    table.GetCell(row, column, text, format);
    return text;
  }
  // Compares the shown name, so it finds only names of at most 15 characters; -1 means not listed.
  static std::int64_t RowOf(framework::table::ETable& table, const char* name) {
    for (std::int64_t r = 0; r < table.RowCount(); ++r)
      if (Cell(table, r, kNameColumn) == name) return r;
    return -1;
  }
  // Asks the symbol table itself, so a stale snapshot cannot hide whether a name was really
  // removed.
  static bool Defined(const char* name) {
    language::SymbolEntry entry;
    return language::GlobalSymbols().Find(name, &entry) != nullptr;
  }

  app_testing::TempFolder folder;
  QUOBAppl application{QUOB_BIN_DIR "/quob"};
  framework::qt::QtWindowSystem windows;
  std::unique_ptr<framework::qt::FrameWindow> frame;
  std::unique_ptr<DesktopGlobalList> list;
};

TEST_F(GlobalListWindowTest, ShowsTheGlobalsAndDeletesASelectedOneOnlyWithoutARun) {
  *static_cast<double*>(language::DeclareGlobalVariable("SCALAR", 2)) = 2.5;
  // The series has no short value text, so its value cell is expected to be empty.
  language::DeclareGlobalVariable("SALES", language::GetTypeTable().Intern(6, 2, 0));
  language::MATRIX::Dimension(static_cast<language::MATRIX*>(language::DeclareGlobalVariable("M", 16)), 3, 4);

  // The command reaches Open through the hook that DesktopGlobalList set on the application.
  EXPECT_TRUE(application.DoCommand(10305));
  ASSERT_EQ(frame->Mdi()->subWindowList().size(), 1);
  QMdiSubWindow* sub = frame->Mdi()->subWindowList().front();
  EXPECT_EQ(sub->windowTitle(), QStringLiteral("List of Global Variables"));
  // The cast fails if the frame still holds its first canvas instead of the table's view.
  auto* widget = dynamic_cast<framework::table::qt::TableWidget*>(sub->widget());
  ASSERT_NE(widget, nullptr);
  GlobalListDocument* document = list->Document();
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(application.Active(), document);
  framework::table::ETable& table = widget->Table();
  const struct {
    const char* name;
    const char* type;
    const char* value;
  } shown[] = {
      {"SCALAR", "REAL", "2.5"},
      {"SALES", "SERIES[REAL]", ""},
      {"M", "RECTANGULAR[REAL]", "3 x 4"},
  };
  for (const auto& s : shown) {
    // Rows are found by name because the built-in names sort in among these and make fixed row
    // numbers unreliable.
    const std::int64_t row = RowOf(table, s.name);
    ASSERT_GE(row, 0) << s.name;
    EXPECT_EQ(Cell(table, row, kTypeColumn), s.type) << s.name;
    EXPECT_EQ(Cell(table, row, kValueColumn), s.value) << s.name;
  }
  char header[framework::table::kCellTextSize];
  int alignment = 0;
  table.ColumnHeader(kValueColumn, header, alignment);
  EXPECT_STREQ(header, "Value");

  // The scalar's row is selected (among the hundreds of built-in names), then Delete chosen.
  const std::int64_t scalar = RowOf(table, "SCALAR");
  // Selecting column 0 is what SelectedRows looks at.
  document->table.selection.SelectCellRange({scalar, 0}, {scalar, 0}, 1);
  ASSERT_EQ(document->table.SelectedRows(), std::vector<long>{static_cast<long>(scalar)});
  bool running = true;
  // The flag is captured by reference, so changing it later switches the list's answer without
  // setting the hook again.
  document->list.program_running = [&running] { return running; };
  EXPECT_FALSE(document->CanDelete());
  application.DoCommand(kDeleteCommand);  // a run is active: the name stays
  EXPECT_TRUE(Defined("SCALAR"));
  EXPECT_GE(RowOf(table, "SCALAR"), 0);
  running = false;
  EXPECT_TRUE(document->CanDelete());
  application.DoCommand(kDeleteCommand);
  EXPECT_FALSE(Defined("SCALAR"));
  // The row must leave the snapshot as well as the symbol table, which shows that the delete also
  // refilled the list.
  EXPECT_EQ(RowOf(table, "SCALAR"), -1);
  EXPECT_TRUE(Defined("SALES"));
  EXPECT_TRUE(Defined("M"));
  // The old row number now belongs to another name. A selection left on it would let a second
  // Delete remove that name.
  EXPECT_TRUE(document->table.SelectedRows().empty());

  // A second 10305 brings the same window back; the frame's close ends it.
  application.DoCommand(10305);
  // Still one window, so Open took its branch for an existing document.
  EXPECT_EQ(frame->Mdi()->subWindowList().size(), 1);
  sub->close();
  // The close posts the document's destruction, so the event loop has to turn before the results
  // are checked.
  QTest::qWait(20);
  EXPECT_EQ(list->Document(), nullptr);
  EXPECT_TRUE(frame->Mdi()->subWindowList().empty());
  EXPECT_TRUE(application.Documents().empty());
}

}  // namespace
}  // namespace quob::app::globals

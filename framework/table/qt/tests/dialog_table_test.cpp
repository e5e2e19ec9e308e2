// A table in a "DialogTable" item of a Qt dialog offscreen: the item's widget is the
// table's, Tab leaves it without the table seeing the key, the arrows move its cursor,
// and Enter that moves nothing presses OK (with an Enter direction it moves the cursor).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cstdio>

#include "framework/dialogs/dialog_metrics.h"
#include "framework/dialogs/dialog_runner.h"
#include "framework/dialogs/edialog.h"
#include "framework/dialogs/qt/dialog_font.h"
#include "framework/dialogs/qt/qt_dialog_host.h"
#include "framework/dialogs/qt/qt_dialog_runner.h"
#include "framework/table/dialog_table.h"
#include "framework/table/qt/dialog_table_widget.h"

namespace quob::framework::table::qt {
namespace {

// Runs a real dialog offscreen and sends keys to the widget of its table item. Cells supplies a 5
// x 3 table of numbers, and TableDialog attaches it when the dialog initializes. The fixture
// installs the Qt dialogs and the table's widget class before a host builds the items. The test
// then follows each key to its effect: a new focus, a moved cursor or the end of the dialog.
struct Cells : DialogTable {
  void TableSize(std::int64_t& r, std::int64_t& c) const override { r = 5, c = 3; }
  int ColumnWidth(std::int64_t) const override { return 50; }
  int GetCell(std::int64_t r, std::int64_t c, char* text, TableCellFormat& format) override {
    std::snprintf(text, kCellTextSize, "%lld", static_cast<long long>(r * 10 + c));
    format.alignment = 1;
    return kCellText;
  }
};

dialogs::DialogItemTemplate Item(int kind, int id, const char* window_class, dialogs::DialogRect rect, const char* text) {
  dialogs::DialogItemTemplate item;
  item.kind = kind;
  item.id = id;
  item.window_class = window_class;
  item.rect = rect;
  item.text = text;
  return item;
}

struct TableDialog : dialogs::EDialog {
  TableDialog() : EDialog(Layout(), 4) {}
  static dialogs::DialogTemplate Layout() {
    dialogs::DialogTemplate t;
    t.title = "A table";
    t.width = 200;
    t.height = 130;
    // Rectangles read top, left, bottom, right: the table spans 8 to 90 down and 8 to 190 across
    // the 200 x 130 dialog.
    t.items = {Item(dialogs::kPushButton, 1, "Button", {110, 10, 124, 60}, "OK"),
               Item(dialogs::kPushButton, 2, "Button", {110, 65, 124, 115}, "Cancel"),
               Item(dialogs::kTableItem, 1003, "DialogTable", {8, 8, 90, 190}, ""),
               Item(dialogs::kEditBox, 1004, "Edit", {94, 8, 106, 190}, "")};
    return t;
  }
  // Items are addressed by their place from 1, not by their id: the table, id 1003, is item 3.
  void OnInit() override { AttachTable(3, &table); }
  void OnAccept() override { accepted = true; }
  Cells table;
  bool accepted = false;
};

class QtDialogTable : public ::testing::Test {
 protected:
  void SetUp() override {
    dialogs::qt::SetDialogFontAliasFile(QUOB_BIN_DIR "/quob-dialog-fonts.conf");
    dialogs::qt::InstallQtDialogs(nullptr);
    InstallTableControls();
  }
  // The runner and the font metrics outlive a test, so both are reset for the next one.
  void TearDown() override {
    dialogs::SetDialogRunner(nullptr);
    dialogs::ResetDialogFontMetrics();
  }
};

TEST_F(QtDialogTable, TabLeavesArrowsMoveAndAnUnusedEnterPressesOk) {
  TableDialog dialog;
  dialogs::qt::QtDialogHost host(dialog, TableDialog::Layout(), nullptr);
  dialog.Initialize(&host);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  QWidget* table = host.ItemWidget(3);
  ASSERT_NE(dynamic_cast<DialogTableWidget*>(table), nullptr);
  table->setFocus();
  QTest::keyClick(table, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), host.ItemWidget(4));
  // The row is still 0, so Tab moved the focus without moving the cursor.
  EXPECT_EQ(dialog.table.Cursor().row, 0);

  table->setFocus();
  QTest::keyClick(table, Qt::Key_Down);
  QTest::keyClick(table, Qt::Key_Right);
  EXPECT_EQ(dialog.table.Cursor().row, 1);
  EXPECT_EQ(dialog.table.Cursor().column, 1);
  dialog.table.enter_direction = 1;  // Enter moves down: the table's
  QTest::keyClick(table, Qt::Key_Return);
  // Down and Right led from (0, 0) to (1, 1), so Enter moving down gives row 2 and the dialog
  // stays open.
  EXPECT_EQ(dialog.table.Cursor().row, 2);
  EXPECT_FALSE(host.Ended());
  dialog.table.enter_direction = 0;  // Enter stays: the dialog's OK
  QTest::keyClick(table, Qt::Key_Return);
  // With no direction Enter moves nothing, HandleKey reports it as not used, and the dialog
  // presses OK, which reaches OnAccept.
  EXPECT_TRUE(host.Ended());
  EXPECT_TRUE(dialog.accepted);
}

}  // namespace
}  // namespace quob::framework::table::qt

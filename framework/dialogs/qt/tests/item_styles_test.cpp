// Edit fields by style on Qt offscreen: a read-only field the user cannot change, and a
// field of several lines whose text comes back with its line breaks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "framework/dialogs/description_item.h"
#include "framework/dialogs/dialog_metrics.h"
#include "framework/dialogs/dialog_runner.h"
#include "framework/dialogs/edialog.h"
#include "framework/dialogs/qt/dialog_font.h"
#include "framework/dialogs/qt/qt_dialog_host.h"
#include "framework/dialogs/qt/qt_dialog_runner.h"

namespace quob::framework::dialogs::qt {
namespace {

// Checks two edit field styles by typing into the real widgets of a modeless dialog and reading
// the text back through the dialog. Widgets are fetched by control identifier (1003, 1004), while
// the dialog's own calls use the 1-based position in this list (3, 4). The dialog's item count
// must therefore match the four entries here.
DialogTemplate Fields() {
  DialogTemplate layout;
  layout.title = "Fields";
  layout.width = 200;
  layout.height = 120;
  layout.items = {
      DescriptionItem(kPushButton, 1, kStyleDefault, 10, 100, 40, 14, "OK"),
      DescriptionItem(kPushButton, 2, 0, 60, 100, 40, 14, "Cancel"),
      DescriptionItem(kEditBox, 1003, kStyleBorder | kStyleReadOnly, 10, 10, 180, 12, "fixed"),
      DescriptionItem(kEditBox, 1004, kStyleBorder | kStyleMultiLine, 10, 30, 180, 60, ""),
  };
  return layout;
}

TEST(DialogItemStyles, ReadOnlyAndMultiLineEditFields) {
  SetDialogFontAliasFile(QUOB_BIN_DIR "/quob-dialog-fonts.conf");
  InstallQtDialogs(nullptr);
  struct Dialog : EDialog {
    Dialog() : EDialog(Fields(), 4) {}
  } dialog;
  dialog.ShowModeless();
  QApplication::processEvents();
  QtDialogHost* host = QtRunner().ModelessHost(dialog);
  ASSERT_NE(host, nullptr);
  auto* fixed = qobject_cast<QLineEdit*>(host->ControlWidget(1003));
  ASSERT_NE(fixed, nullptr);
  EXPECT_TRUE(fixed->isReadOnly());
  // Keys are sent straight to the field, so it is the widget's read-only state that must drop them
  // and leave the text as it was.
  QTest::keyClicks(fixed, "xyz");
  EXPECT_EQ(dialog.GetItemString(3, 60), "fixed");

  auto* lines = qobject_cast<QPlainTextEdit*>(host->ControlWidget(1004));
  ASSERT_NE(lines, nullptr);
  dialog.SetItemText(4, "one\ntwo");
  EXPECT_EQ(lines->toPlainText(), QStringLiteral("one\ntwo"));
  // Typing goes in at the cursor. From the start of the text the result would be an empty line and
  // "threeone" instead of a third line.
  lines->moveCursor(QTextCursor::End);
  QTest::keyClick(lines, Qt::Key_Return);  // a new line, not OK
  QTest::keyClicks(lines, "three");
  // Return would have closed the dialog had it reached the default OK button.
  EXPECT_TRUE(dialog.IsOpen());
  EXPECT_EQ(dialog.GetItemString(4, 100), "one\ntwo\nthree");
  dialog.CloseModeless();
  QApplication::processEvents();
  // There is no fixture here, so the global runner and metrics are reset by hand for the tests
  // that follow.
  SetDialogRunner(nullptr);
  ResetDialogFontMetrics();
}

}  // namespace
}  // namespace quob::framework::dialogs::qt

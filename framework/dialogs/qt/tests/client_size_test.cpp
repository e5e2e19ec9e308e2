// SetClientSize on Qt offscreen: the size in dialog units, and the stacking a dialog keeps
// (a modeless dialog is put on top, a modal one is left where it is).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "framework/dialogs/description_item.h"
#include "framework/dialogs/dialog_metrics.h"
#include "framework/dialogs/dialog_runner.h"
#include "framework/dialogs/edialog.h"
#include "framework/dialogs/qt/dialog_font.h"
#include "framework/dialogs/qt/qt_dialog_host.h"
#include "framework/dialogs/qt/qt_dialog_runner.h"

namespace quob::framework::dialogs::qt {
namespace {

// Opens a dialog that resizes itself from 120 by 60 units to 200 by 100, first modeless and then
// modal, and compares the two windows. Both must have the pixel size mapped from 200 by 100, but
// only the modeless one may carry the stays-on-top flag. The fixture installs the Qt runner and
// font metrics before the test and removes them afterwards, since both are global.
DialogTemplate Small() {
  DialogTemplate layout;
  layout.title = "Sized";
  layout.width = 120;
  layout.height = 60;
  layout.items.push_back(DescriptionItem(kPushButton, 1, kStyleDefault, 10, 40, 40, 14, "OK"));
  layout.items.push_back(DescriptionItem(kPushButton, 2, 0, 60, 40, 40, 14, "Cancel"));
  return layout;
}

struct SizedDialog : EDialog {
  SizedDialog() : EDialog(Small(), 2) {}
  void OnInit() override { SetClientSize(200, 100); }
};

class ClientSize : public ::testing::Test {
 protected:
  void SetUp() override {
    // Named before InstallQtDialogs, which installs the metrics of the dialog font.
    SetDialogFontAliasFile(QUOB_BIN_DIR "/quob-dialog-fonts.conf");
    InstallQtDialogs(nullptr);
  }
  void TearDown() override {
    SetDialogRunner(nullptr);
    ResetDialogFontMetrics();
  }
};

TEST_F(ClientSize, AModelessDialogIsPutOnTopAndAModalOneIsNot) {
  SizedDialog modeless;
  modeless.ShowModeless();
  QApplication::processEvents();
  QtDialogHost* host = QtRunner().ModelessHost(modeless);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->size(), QSize(DialogUnitsToPixelsX(200), DialogUnitsToPixelsY(100)));
  EXPECT_TRUE(host->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(host->isVisible());
  modeless.CloseModeless();
  QApplication::processEvents();

  SizedDialog modal;
  // Starts at the value the test rejects, so the check fails if the timer's action never reads the
  // flags.
  bool on_top = true;
  QSize size;
  // Queued before RunModal because that call blocks; the timer then fires inside the modal event
  // loop, when the dialog is the active modal widget.
  QTimer::singleShot(0, [&] {
    auto* shown = dynamic_cast<QtDialogHost*>(QApplication::activeModalWidget());
    ASSERT_NE(shown, nullptr);
    on_top = shown->windowFlags() & Qt::WindowStaysOnTopHint;
    size = shown->size();
    // Esc ends the modal loop; RunModal then returns 0, and the captured locals are still alive
    // because this function was waiting in it.
    QTest::keyClick(shown, Qt::Key_Escape);
  });
  EXPECT_EQ(modal.RunModal(), 0);
  EXPECT_FALSE(on_top);
  EXPECT_EQ(size, QSize(DialogUnitsToPixelsX(200), DialogUnitsToPixelsY(100)));
}

}  // namespace
}  // namespace quob::framework::dialogs::qt

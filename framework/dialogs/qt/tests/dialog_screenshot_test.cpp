// Screenshots of an alert, a coloured item and a progress box at 35 % on a real X server
// (testing/run_screenshot_test.sh starts one), kept for a person and probed by
// probe_dialogs.py; skipped elsewhere.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <fstream>

#include "framework/application.h"
#include "framework/dialogs/dialog_builder.h"
#include "framework/dialogs/dialog_metrics.h"
#include "framework/dialogs/edialog.h"
#include "framework/dialogs/message_boxes.h"
#include "framework/dialogs/qt/dialog_font.h"
#include "framework/dialogs/qt/qt_dialog_host.h"
#include "framework/dialogs/qt/qt_dialog_runner.h"
#include "framework/progress/progress_box.h"
#include "framework/progress/progress_dialog.h"
#include "runtime/progress_hooks.h"

namespace quob::framework::dialogs::qt {
namespace {

// Opens an alert, a dialog with a coloured text and a progress box in turn, and saves a picture of
// each to the folder named by QUOB_SCREENSHOT_DIR; without that variable the test is skipped. The
// first two are modal, so a timer set beforehand grabs and dismisses each from inside its event
// loop. The progress box is modeless and driven through the runtime's progress calls; its bar's
// rectangle and value are written to a JSON file beside the pictures. The global hooks, factory,
// runner and metrics are reset at the end.
TEST(DialogScreenshot, AlertAndProgressBox) {
  const char* folder = std::getenv("QUOB_SCREENSHOT_DIR");
  if (folder == nullptr) GTEST_SKIP() << "runs under testing/run_screenshot_test.sh";
  const std::string out = folder;
  SetDialogFontAliasFile(QUOB_BIN_DIR "/quob-dialog-fonts.conf");
  InstallQtDialogs(nullptr);

  // Set before AlertBox, which does not return until the click below ends it. The delay gives the
  // window time to appear on the X server before it is grabbed.
  QTimer::singleShot(200, [out] {
    auto* host = dynamic_cast<QtDialogHost*>(QApplication::activeModalWidget());
    ASSERT_NE(host, nullptr);
    QApplication::processEvents();
    host->grab().save(QString::fromStdString(out + "/dialog_alert.png"));
    host->findChild<QPushButton*>()->click();
  });
  AlertBox("The series GDP has no values in the sample\\\\and is left out of the regression.");

  // A static item coloured RGB(200, 50, 50), on its background by palette.
  {
    DialogBuilder builder;
    builder.AddItem(kPushButton, kPlaceButton, 0, "OK");
    builder.AddItem(kPushButton, kPlaceButton, 0, "Cancel");
    builder.AddItem(kStaticText, 0, 0, "Coloured warning text");
    builder.ArrangeButtons();
    DialogRect size;
    struct Coloured : EDialog {
      // The 3 is the number of items added above. Items count from 1 in the order they were added,
      // so the colour set in OnInit goes to the static text.
      explicit Coloured(DialogTemplate layout) : EDialog(std::move(layout), 3) {}
      void OnInit() override { SetItemColour(3, {200, 50, 50}); }
    } dialog(builder.BuildTemplate(size, "Colours", 2));
    QTimer::singleShot(200, [out] {
      auto* host = dynamic_cast<QtDialogHost*>(QApplication::activeModalWidget());
      ASSERT_NE(host, nullptr);
      ASSERT_NE(host->ItemWidget(3), nullptr);
      QApplication::processEvents();
      // Grabs the label alone, so the picture holds just its text and background colours.
      host->ItemWidget(3)->grab().save(QString::fromStdString(out + "/dialog_coloured.png"));
      host->ItemWidget(1)->setFocus();
      dynamic_cast<QPushButton*>(host->ItemWidget(1))->click();
    });
    dialog.RunModal();
  }

  using namespace progress;
  // The description, the view factory and the hooks are all in place before the first progress
  // call, which relies on them to open the box.
  RegisterProgressBoxDescription();
  SetProgressViewFactory(&MakeProgressDialog);
  InstallProgressHooks();
  runtime::ProgressBegin("Estimating the model");
  runtime::ProgressRange(0, 100);
  runtime::ProgressStep(35);
  // Pending window work is dispatched first, so that the view exists when FindProgressView looks
  // for it.
  EApplication::Current()->Windows().DispatchPending();
  ProgressState& state = CallingProgressState();
  auto* dialog = dynamic_cast<ProgressDialog*>(FindProgressView(state));
  ASSERT_NE(dialog, nullptr);
  QtDialogHost* host = QtRunner().ModelessHost(*dialog);
  ASSERT_NE(host, nullptr);
  // The X server answers show and paint requests asynchronously, so several rounds of events are
  // run before the grab instead of one.
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  host->grab().save(QString::fromStdString(out + "/dialog_progress.png"));
  // geometry() is relative to the bar's parent widget, not to the screen.
  const QRect bar = host->findChild<QProgressBar*>()->geometry();
  std::ofstream(out + "/dialog_progress.json") << "{\"bar\": [" << bar.x() << ", " << bar.y() << ", " << bar.width()
                                              << ", " << bar.height() << "], \"value\": " << state.LastBarPosition()
                                              << "}\n";
  runtime::ProgressClose();
  runtime::ResetProgressHooks();
  SetProgressViewFactory(nullptr);
  SetDialogRunner(nullptr);
  ResetDialogFontMetrics();
}

}  // namespace
}  // namespace quob::framework::dialogs::qt

// The wizards on the desktop, offscreen over the real interpreter thread: the calendar
// wizard opened by its menu command writes its line into the input window, where it runs;
// the native data file wizard over a data-file window with two selected series (under an
// X server also a screenshot of its dialog for probe_wizard_screenshot.py).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "app/qt/tests/desktop_run_fixture.h"
#include "datafiles/native_file.h"
#include "datawindows/native_data_document.h"
#include "framework/dialogs/qt/qt_dialog_host.h"
#include "framework/dialogs/qt/qt_dialog_runner.h"
#include "language/working_calendar.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_device.h"
#include "wizards/tests/two_series_file.h"

namespace quob::app::qt::testing {
namespace {

using framework::dialogs::qt::QtDialogHost;
using wizards::testing::WriteTwoSeries;

// Drives modal wizards from inside their own event loop. The action is queued with a zero timer
// before the menu command is sent; the command then blocks in the dialog, whose loop fires the
// timer and hands the action the active dialog. The action checks and fills the items and clicks
// OK, which lets the command return. The lines written by the wizard run on the interpreter
// thread, so the tests pump events until no run is pending before they look at the results.
void WhenShown(std::function<void(QtDialogHost&)> action) {
  QTimer::singleShot(0, [action] {
    auto* host = dynamic_cast<QtDialogHost*>(QApplication::activeModalWidget());
    ASSERT_NE(host, nullptr);
    action(*host);
  });
}

// Compares the whole text, including any mnemonic ampersand, so "OK" does not match "&OK". Hidden
// buttons are passed over; null when nothing matches.
QPushButton* ButtonText(QtDialogHost& host, const char* text) {
  for (QPushButton* button : host.findChildren<QPushButton*>())
    if (button->text() == QString::fromLatin1(text) && button->isVisible()) return button;
  return nullptr;
}

class WizardsQt : public DesktopRunTest {
 protected:
  void SetUp() override {
    DesktopRunTest::SetUp();
    framework::dialogs::qt::InstallQtDialogs(frame.get());
    runtime::Settings().new_wind = 1;
    texts->OpenAtStart();
    // Each test starts with no run pending, so a later wait concerns only the run that its own
    // command started.
    ASSERT_TRUE(Pump([] { return !runs::RunPending(); }));
  }
  // The runner and the frame pointer are cleared before the base class tears down, since the frame
  // handed over in SetUp belongs to the base fixture.
  void TearDown() override {
    framework::dialogs::SetDialogRunner(nullptr);
    framework::dialogs::qt::QtDialogRunner::SetFrameWindow(nullptr);
    DesktopRunTest::TearDown();
  }
  std::string InputText() const { return runs::GetRunWindows().input_window->Editor().GetText(); }
};

TEST_F(WizardsQt, TheCalendarCommandWritesItsLineAndRunsIt) {
  ASSERT_NE(runs::GetRunWindows().input_window, nullptr);
  // Proves that the action ran; otherwise the checks inside it could be skipped without a failure.
  bool shown = false;
  WhenShown([&](QtDialogHost& host) {
    shown = true;
    EXPECT_EQ(host.windowTitle(), QStringLiteral("New Series Date"));
    auto* quarterly = qobject_cast<QAbstractButton*>(host.ItemWidget(7));
    ASSERT_NE(quarterly, nullptr);
    QTest::mouseClick(quarterly, Qt::LeftButton);
    host.SetItemText(13, "1960");
    host.SetItemText(16, "1");
    QTest::mouseClick(ButtonText(host, "OK"), Qt::LeftButton);
  });
  EXPECT_TRUE(application.HandleCommand(10401));
  EXPECT_TRUE(shown);
  ASSERT_TRUE(Pump([] { return !runs::RunPending(); }));
  // The expected line is 18 characters plus the line end, hence 19; whatever follows it in the
  // window is not compared.
  EXPECT_EQ(InputText().substr(0, 19), "CALENDAR(Q) 1960:1\n");
  // The text alone shows only that the line was written; the working calendar with frequency 4
  // shows that it also ran.
  EXPECT_EQ(language::WorkingCalendar().frequency, 4);
  EXPECT_EQ(language::WorkingCalendar().start_year, 1960);
}

TEST_F(WizardsQt, TheNativeDataWizardReadsTheSelectedSeries) {
  const std::string path = folder.File("two.quo");
  WriteTwoSeries(path);
  datawindows::QUOBDataDocument data;
  ASSERT_TRUE(data.LoadFile(path.c_str()));
  data.Activate();
  data.StateRefresh();
  // The selection must be in place before the command, because the wizard takes its series from
  // it.
  data.SelectAll();
  // When the variable is not set no picture is written, but the wizard is still checked and
  // confirmed.
  const char* out = std::getenv("QUOB_SCREENSHOT_DIR");
  WhenShown([&](QtDialogHost& host) {
    EXPECT_EQ(host.windowTitle(), QStringLiteral("QUOB Data File Wizard"));
    EXPECT_EQ(host.ItemText(7), "1995:01");
    EXPECT_EQ(host.ItemText(9), "2000:04");
    if (out != nullptr) {
      const std::string dir = out;
      // Keeps the event loop turning for 200 ms so that the dialog can finish painting before it
      // is grabbed.
      QTest::qWait(200);
      host.grab().save(QString::fromStdString(dir + "/native_data_wizard.png"));
      // Gives the item's place as x, y, width and height in the dialog's own coordinates, also for
      // an item nested in another widget. An item at 10, 20 that is 80 wide and 24 high gives
      // "[10, 20, 80, 24]".
      auto box = [&host](int item) {
        QWidget* w = host.ItemWidget(item);
        const QPoint at = w->mapTo(&host, QPoint(0, 0));
        return "[" + std::to_string(at.x()) + ", " + std::to_string(at.y()) + ", " + std::to_string(w->width()) + ", " +
               std::to_string(w->height()) + "]";
      };
      std::ofstream meta(dir + "/native_data_wizard.json");
      meta << "{\"size\": [" << host.width() << ", " << host.height() << "], \"target\": " << box(4)
           << ", \"set\": " << box(5) << ", \"first\": " << box(7) << ", \"last\": " << box(9)
           << ", \"compact\": " << box(12) << "}\n";
    }
    QTest::mouseClick(ButtonText(host, "OK"), Qt::LeftButton);
  });
  EXPECT_TRUE(application.HandleCommand(10402));
  ASSERT_TRUE(Pump([] { return !runs::RunPending(); }));
  const std::string text = InputText();
  // The 11 counts the characters up to and including the opening quote; the closing quote is not
  // compared.
  EXPECT_EQ(text.substr(0, 11 + path.size()), "OPEN DATA \"" + path) << text;
  EXPECT_NE(text.find("CALENDAR(Q) 1995:1\nDATA(FORMAT=QUOB,COMPACT=AVERAGE) 1995:01 2000:04 A B\n"), std::string::npos)
      << text;
  EXPECT_TRUE(Exists("A"));  // the lines ran: the series are read
  EXPECT_TRUE(Exists("B"));
}

}  // namespace
}  // namespace quob::app::qt::testing

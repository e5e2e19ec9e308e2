// The OECD and FAME dialogs on Qt offscreen, driven by QTest: the widgets each shows, the
// folder chooser and the refused folder, the server mode's enabled fields and the masked
// password.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "framework/dialogs/dialog_runner.h"
#include "framework/dialogs/qt/dialog_font.h"
#include "framework/dialogs/qt/qt_dialog_host.h"
#include "framework/dialogs/qt/qt_dialog_runner.h"
#include "framework/qt/qt_start.h"
#include "runtime/application_hooks.h"
#include "runtime/settings/settings_table.h"
#include "services/dialogs/fame_connection.h"
#include "services/dialogs/fame_doc_dialog.h"
#include "services/dialogs/oecd_dialog.h"
#include "services/dialogs/tests/dialog_answers.h"
#include "testing/qt/offscreen_application.h"

namespace quob::services::dialogs {
namespace {

using framework::dialogs::qt::QtDialogHost;

// Runs the OECD and FAME source dialogs modally and works their widgets from inside the modal
// loop. This global registers the offscreen application during static initialization. WhenShown
// queues an action before the dialog starts, the action receives the host, and Item fetches
// widgets by their item number. What the action sees goes into locals that are checked after the
// dialog has closed. The fixture redirects alerts, chooser and settings, which are shared by the
// process, and resets them afterwards.
const auto* const g_environment = test_support::RegisterOffscreenApplication();

std::vector<std::string>& Alerts() {
  // A static inside the function can be reached by the alert hook's lambda, which can't capture.
  static std::vector<std::string> alerts;
  return alerts;
}

class ServiceDialogsQt : public ::testing::Test {
 protected:
  void SetUp() override {
    framework::dialogs::qt::SetDialogFontAliasFile(QUOB_BIN_DIR "/quob-dialog-fonts.conf");
    framework::dialogs::qt::InstallQtDialogs(nullptr);
    RegisterOECDDialogDescription();
    RegisterFameDocDescription();
    runtime::ResetSettings();
    // Until a test sets a path, this chooser answers as if the user had cancelled.
    framework::choosers::SetChooserBackend(&chooser);
    Alerts().clear();
    previous_alert_ = runtime::GetApplicationHooks().alert_box;
    runtime::GetApplicationHooks().alert_box = [](const char* text) { Alerts().push_back(text); };
  }
  void TearDown() override {
    runtime::GetApplicationHooks().alert_box = previous_alert_;
    // The backend points to a member of this fixture, so it is taken out before the fixture is
    // destroyed.
    framework::choosers::SetChooserBackend(nullptr);
    SetFamePasswordStore(nullptr);
    framework::dialogs::SetDialogRunner(nullptr);
    runtime::ResetSettings();
  }
  testing::FixedChooser chooser;

 private:
  void (*previous_alert_)(const char*) = nullptr;
};

// Runs the action on the modal dialog once it is shown.
void WhenShown(std::function<void(QtDialogHost&)> action) {
  // The action is copied, because WhenShown returns before the timer fires. Locals that the action
  // refers to must live until RunModal returns.
  QTimer::singleShot(0, [action] {
    auto* host = dynamic_cast<QtDialogHost*>(QApplication::activeModalWidget());
    ASSERT_NE(host, nullptr);
    action(*host);
  });
}

template <typename Widget>
Widget* Item(QtDialogHost& host, int item) {
  // The cast also checks the kind of widget: a wrong type gives null and the failure names the
  // item.
  auto* widget = qobject_cast<Widget*>(host.ItemWidget(item));
  EXPECT_NE(widget, nullptr) << "item " << item;
  return widget;
}

TEST_F(ServiceDialogsQt, TheOECDDialogBrowsesRefusesAndStores) {
  testing::TestFolder folder("oecd_qt");
  chooser.path = folder.Path().string();
  // A folder that does not exist makes the first OK fail in Validate.
  std::snprintf(runtime::Settings().oecd_directory, 512, "%s", "/no/such/folder");
  // Starts as the opposite of the expected value, so an action that did not run would fail the
  // test.
  bool refused_open = false;
  QString shown, note;
  QImage picture;
  WhenShown([&](QtDialogHost& host) {
    QApplication::processEvents();
    // Taken before the first click, so the picture shows the dialog as it opened.
    picture = host.grab().toImage();
    shown = Item<QLineEdit>(host, 4)->text();
    note = host.ItemWidget(6)->property("text").toString();
    QTest::mouseClick(Item<QPushButton>(host, 1), Qt::LeftButton);  // the missing folder
    refused_open = host.isVisible();
    // The chooser answers with the existing test folder, so the OK that follows passes Validate.
    QTest::mouseClick(Item<QPushButton>(host, 5), Qt::LeftButton);  // Browse
    QTest::mouseClick(Item<QPushButton>(host, 1), Qt::LeftButton);
  });
  OECDDialog dialog;
  EXPECT_EQ(dialog.RunModal(), 1);
  EXPECT_EQ(shown, QStringLiteral("/no/such/folder"));
  EXPECT_TRUE(note.startsWith(QStringLiteral("Note that this can take 20-40 minutes")));
  EXPECT_TRUE(refused_open);
  EXPECT_EQ(Alerts(), std::vector<std::string>{"Please provide a valid directory/folder"});
  EXPECT_EQ(std::string(runtime::Settings().oecd_directory), folder.Path().string());
  // The picture of the dialog: dark text on the light background, kept for a person when
  // QUOB_SCREENSHOT_DIR names a folder.
  ASSERT_FALSE(picture.isNull());
  // Counts pixels with a gray value below 96. More than 200 of them means that text was drawn, and
  // less than a quarter of the area means that the background stayed light: in a picture of 640 by
  // 190, fewer than 30400.
  int dark = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) dark += qGray(picture.pixel(x, y)) < 96 ? 1 : 0;
  EXPECT_GT(dark, 200);
  EXPECT_LT(dark, picture.width() * picture.height() / 4);
  if (const char* out = std::getenv("QUOB_SCREENSHOT_DIR"))
    picture.save(QString::fromLocal8Bit(out) + QStringLiteral("/oecd_dialog.png"));
}

TEST_F(ServiceDialogsQt, TheFameDialogsServerModeAndMaskedPassword) {
  struct Store : FamePasswordStore {
    std::optional<std::string> Load() override { return password; }
    void Save(const std::string& text) override { password = text; }
    std::optional<std::string> password = std::string("s3cret");
  } store;
  SetFamePasswordStore(&store);
  // The fourth part, the password, is empty in the setting. The dialog fills it with asterisks
  // because the store has one.
  std::snprintf(runtime::Settings().fame_server, 512, "%s", "svc|host|ann|");
  std::snprintf(runtime::Settings().fame_db_local, 512, "%s", "/data/local.db");
  QString connection;
  // Each flag starts as the opposite of what is expected later.
  bool browse_before = false, browse_after = true, server_after = false;
  WhenShown([&](QtDialogHost& host) {
    connection = Item<QLineEdit>(host, 9)->text();
    browse_before = Item<QPushButton>(host, 5)->isEnabled();
    // Item 4 switches to server mode, which disables Browse and enables the database name and the
    // connection.
    QTest::mouseClick(Item<QRadioButton>(host, 4), Qt::LeftButton);
    browse_after = Item<QPushButton>(host, 5)->isEnabled();
    server_after = Item<QLineEdit>(host, 7)->isEnabled() && Item<QLineEdit>(host, 9)->isEnabled();
    Item<QLineEdit>(host, 7)->setText(QStringLiteral("remote_db"));
    QTest::mouseClick(Item<QPushButton>(host, 1), Qt::LeftButton);
  });
  std::string name;
  ASSERT_TRUE(RunFameSetupDialog(name));
  EXPECT_EQ(connection, QStringLiteral("svc|host|ann|********"));
  EXPECT_TRUE(browse_before);
  EXPECT_FALSE(browse_after);
  EXPECT_TRUE(server_after);
  EXPECT_EQ(name, "remote_db");
  // OK in server mode returns the name from item 7 and leaves the local file's setting alone.
  EXPECT_STREQ(runtime::Settings().fame_db_local, "/data/local.db");
  // The mask was left in the field, and its asterisks must reach neither the setting nor the
  // store.
  EXPECT_STREQ(runtime::Settings().fame_server, "svc|host|ann|");
  EXPECT_EQ(store.password, "s3cret");
}

}  // namespace
}  // namespace quob::services::dialogs

// The find-in-files dialog on Qt offscreen, driven by QTest: a bad expression's message
// keeps the dialog open, a good one closes it with the settings stored.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "framework/dialogs/dialog_runner.h"
#include "framework/dialogs/qt/dialog_font.h"
#include "framework/dialogs/qt/qt_dialog_host.h"
#include "framework/dialogs/qt/qt_dialog_runner.h"
#include "runtime/application_hooks.h"
#include "services/findinfiles/file_examples_dialog.h"
#include "services/findinfiles/find_in_files_settings.h"

namespace quob::services::findinfiles {
namespace {

using framework::dialogs::qt::QtDialogHost;

// Runs the find dialog modally and answers it from a timer: OK is pressed first with a broken
// expression, then with a corrected one. The alert hook collects messages in this global, and
// values read while the dialog is open are checked after it closes. Settings, hook and dialog
// runner are shared by the process, so the test puts them back at the end.
std::vector<std::string> g_alerts;

TEST(FindDialogQt, ABadExpressionKeepsTheDialogOpen) {
  framework::dialogs::qt::SetDialogFontAliasFile(QUOB_BIN_DIR "/quob-dialog-fonts.conf");
  framework::dialogs::qt::InstallQtDialogs(nullptr);
  RegisterFileExamplesDescription();
  FindSettings() = FindInFilesSettings{};
  FindSettings().folder = "/tmp";
  g_alerts.clear();
  auto previous = runtime::GetApplicationHooks().alert_box;
  // The hook is called through a plain function pointer, so the lambda can't capture and writes to
  // the global.
  runtime::GetApplicationHooks().alert_box = [](const char* text) { g_alerts.push_back(text); };
  bool open_after_bad = false;
  QString folder;
  // RunModal blocks, so the timer is set first and fires inside the modal event loop.
  QTimer::singleShot(0, [&] {
    auto* host = dynamic_cast<QtDialogHost*>(QApplication::activeModalWidget());
    ASSERT_NE(host, nullptr);
    QApplication::processEvents();
    folder = qobject_cast<QLineEdit*>(host->ItemWidget(8))->text();
    auto* text = qobject_cast<QComboBox*>(host->ItemWidget(4));
    ASSERT_NE(text, nullptr);
    QTest::mouseClick(qobject_cast<QCheckBox*>(host->ItemWidget(6)), Qt::LeftButton);
    // The field receives a\(b, a group that is opened but not closed. The second try, a\(b\),
    // closes it.
    text->setEditText(QStringLiteral("a\\(b"));
    QTest::mouseClick(qobject_cast<QPushButton*>(host->ItemWidget(1)), Qt::LeftButton);
    // The click is handled before mouseClick returns, so visibility now tells whether OK was
    // refused.
    open_after_bad = host->isVisible();
    text->setEditText(QStringLiteral("a\\(b\\)"));
    QTest::mouseClick(qobject_cast<QPushButton*>(host->ItemWidget(1)), Qt::LeftButton);
  });
  RESearch expression;
  FileExamplesClass dialog(expression);
  EXPECT_EQ(dialog.RunModal(), 1);
  EXPECT_EQ(folder, QStringLiteral("/tmp"));
  EXPECT_TRUE(open_after_bad);
  EXPECT_EQ(g_alerts, std::vector<std::string>{"Unmatched \\("});
  EXPECT_TRUE(FindSettings().regular_expression);
  EXPECT_EQ(FindSettings().text, "a\\(b\\)");
  runtime::GetApplicationHooks().alert_box = previous;
  framework::dialogs::SetDialogRunner(nullptr);
  FindSettings() = FindInFilesSettings{};
}

}  // namespace
}  // namespace quob::services::findinfiles

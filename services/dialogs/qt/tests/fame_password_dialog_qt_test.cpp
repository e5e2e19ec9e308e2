// The FAME password question on Qt offscreen: the edit field masks what is typed, and OK
// hands the typed text over. (The program's offscreen application is registered by
// service_dialogs_qt_test.cpp.)
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "framework/dialogs/dialog_descriptions.h"
#include "framework/dialogs/qt/dialog_font.h"
#include "framework/dialogs/qt/qt_dialog_host.h"
#include "framework/dialogs/qt/qt_dialog_runner.h"
#include "services/dialogs/fame_password_dialog.h"

namespace quob::services::dialogs {
namespace {

TEST(FamePasswordDialogQt, TheFieldMasksWhatIsTyped) {
  framework::dialogs::qt::SetDialogFontAliasFile(QUOB_BIN_DIR "/quob-dialog-fonts.conf");
  framework::dialogs::qt::InstallQtDialogs(nullptr);
  RegisterFamePasswordDescription();
  FamePasswordDialog dialog("ann", "host.example");
  const auto layout = framework::dialogs::LoadDialogTemplate("FamePasswordDialog");
  ASSERT_TRUE(layout.has_value());
  auto host = std::make_unique<framework::dialogs::qt::QtDialogHost>(dialog, *layout, nullptr);
  dialog.Initialize(host.get());
  host->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
  auto* field = qobject_cast<QLineEdit*>(host->ItemWidget(4));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->echoMode(), QLineEdit::Password);
  QTest::keyClicks(field, "pw2");
  EXPECT_NE(field->displayText(), QStringLiteral("pw2"));
  QTest::mouseClick(qobject_cast<QPushButton*>(host->ItemWidget(1)), Qt::LeftButton);
  EXPECT_EQ(dialog.Password(), "pw2");
}

}  // namespace
}  // namespace quob::services::dialogs

// The procedure updater's dialog on Qt offscreen: item 4 is the framework's scrolling list
// over the offered files under its header band, clicks select several lines in the
// updater's list, and the folders fill the drop-down. (The program's offscreen application
// is registered by service_dialogs_qt_test.cpp.)
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <memory>

#include "framework/dialogs/dialog_descriptions.h"
#include "framework/dialogs/qt/dialog_font.h"
#include "framework/dialogs/qt/qt_dialog_host.h"
#include "framework/dialogs/qt/qt_dialog_runner.h"
#include "framework/lists/qt/dialog_list_widget.h"
#include "runtime/search_folders.h"
#include "services/updater/proc_update_dialog.h"

namespace quob::services::updater {
namespace {

using framework::dialogs::qt::QtDialogHost;

// Shows three offered procedures in the updater's dialog and selects two of them by mouse. The
// clicks pass through the list widget to the dialog's control and end in the selection kept by the
// ProcedureSelectList, where the test reads them. The test builds the host and initializes the
// dialog itself instead of calling RunModal, so it can work in a straight line. Search folders are
// shared by the process and are cleared at both ends.
ProcedureRecord Record(const char* name, const char* description) {
  ProcedureRecord record;
  record.short_name = name;
  record.description = description;
  return record;
}

TEST(ProcUpdateDialogQt, TheListItemShowsTheOfferedFilesAndClicksSelectSeveral) {
  framework::dialogs::qt::SetDialogFontAliasFile(QUOB_BIN_DIR "/quob-dialog-fonts.conf");
  framework::dialogs::qt::InstallQtDialogs(nullptr);
  // Must come before the host is built, since item 4 is expected to be the framework's list
  // widget.
  framework::lists::qt::InstallListControls();
  RegisterProcUpdateDescription();
  runtime::ClearSearchFolders();
  // The order matters: the folder added first is the one the drop-down shows as current.
  runtime::AddSearchFolder("/srv/procs");
  runtime::AddSearchFolder("/home/ann/procs");
  ProcedureSelectList list({Record("garchx.src", "GARCH extras"), Record("hpfilter.src", "HP filter"),
                            Record("bootvar.src", "Bootstrapped VAR")});
  ProcUpdaterClass dialog(list);
  const auto layout = framework::dialogs::LoadDialogTemplate("ProcUpdateDialog");
  ASSERT_TRUE(layout.has_value());
  auto host = std::make_unique<QtDialogHost>(dialog, *layout, nullptr);
  dialog.Initialize(host.get());
  host->show();
  // Line rectangles and clicks need a window that is laid out, so the test waits for it and then
  // handles the pending events.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
  QApplication::processEvents();

  auto* widget = dynamic_cast<framework::lists::qt::DialogListWidget*>(host->ItemWidget(4));
  ASSERT_NE(widget, nullptr);
  ProcedureListControl& control = dialog.Control();
  EXPECT_EQ(control.LineCount(), 3);
  EXPECT_GT(control.HeaderHeight(), 0);
  EXPECT_GE(control.ItemRect(0).top, control.HeaderHeight());
  for (std::int64_t line : {0, 2}) {
    const auto band = control.ItemRect(line);
    // Control adds the line to the selection. The point is 20 pixels in and halfway down, so a
    // band from 20 to 36 is hit at 28.
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      QPoint(band.left + 20, (band.top + band.bottom) / 2));
  }
  EXPECT_EQ(list.SelectedCount(), 2);
  EXPECT_TRUE(list.IsSelected(0));
  EXPECT_FALSE(list.IsSelected(1));
  EXPECT_TRUE(list.IsSelected(2));
  auto* folders = qobject_cast<QComboBox*>(host->ItemWidget(6));
  ASSERT_NE(folders, nullptr);
  ASSERT_EQ(folders->count(), 2);
  EXPECT_EQ(folders->currentText().toStdString(), "/srv/procs");
  runtime::ClearSearchFolders();
}

}  // namespace
}  // namespace quob::services::updater

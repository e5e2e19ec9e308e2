// A dialog with two folder tabs on a real X server (testing/run_screenshot_test.sh starts one):
// the first page's list of series with one line selected inside a group frame, kept for a
// person and probed by probe_list_dialog.py with the places and colours written beside it,
// then its second page; skipped elsewhere.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <fstream>

#include "framework/dialogs/dialog_runner.h"
#include "framework/dialogs/qt/dialog_font.h"
#include "framework/dialogs/qt/folder_tabs_widget.h"
#include "framework/dialogs/qt/qt_dialog_host.h"
#include "framework/dialogs/qt/qt_dialog_runner.h"
#include "framework/lists/qt/dialog_list_widget.h"
#include "framework/lists/qt/tests/list_dialog_fixture.h"

namespace quob::framework::lists::qt {
namespace {

TEST(ListScreenshot, DialogWithTwoFolderTabs) {
  const char* folder = std::getenv("QUOB_SCREENSHOT_DIR");
  if (folder == nullptr) GTEST_SKIP() << "runs under testing/run_screenshot_test.sh";
  const std::string out = folder;
  dialogs::qt::SetDialogFontAliasFile(QUOB_BIN_DIR "/quob-dialog-fonts.conf");
  dialogs::qt::InstallQtDialogs(nullptr);
  InstallListControls();

  const dialogs::DialogTemplate layout = testing::TabbedTemplate();
  testing::ListDialog dialog(layout, 8, 33, 5, true);
  dialogs::qt::QtDialogHost host(dialog, layout, nullptr);
  dialog.Initialize(&host);
  dialog.lines.items.SelectRange(2, 2, 1);
  dialog.list.vertical.MoveFocus(2, 0);
  dialog.RefreshList(5);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  host.ItemWidget(5)->setFocus();
  QTest::qWait(200);
  QApplication::processEvents();
  host.grab().save(QString::fromStdString(out + "/dialog_tabs.png"));

  // Where the probes look, in the dialog's pixels: the ends of a selected and a plain line
  // (past their texts) and the two tabs.
  auto* list = dynamic_cast<DialogListWidget*>(host.ItemWidget(5));
  ASSERT_NE(list, nullptr);
  const auto band = [&](std::int64_t line) {
    const display::ZoneRect r = dialog.list.ItemRect(line);
    const QPoint top_left = list->viewport()->mapTo(&host, QPoint(r.left, r.top));
    return QRect(top_left, QSize(r.Width(), r.Height()));
  };
  const auto* tabs = host.ItemWidget(3);
  const auto tab = [&](int page) {
    const display::ZoneRect r = dialog.tabs.pages[static_cast<std::size_t>(page)].tab;
    return QRect(tabs->mapTo(&host, QPoint(r.left, r.top)), QSize(r.Width(), r.Height()));
  };
  const auto colour = [](framework::Colour c) {
    return "[" + std::to_string(c & 0xff) + ", " + std::to_string((c >> 8) & 0xff) + ", " + std::to_string((c >> 16) & 0xff) + "]";
  };
  const auto rect = [](const QRect& r) {
    return "[" + std::to_string(r.x()) + ", " + std::to_string(r.y()) + ", " + std::to_string(r.width()) + ", " +
           std::to_string(r.height()) + "]";
  };
  std::ofstream meta(out + "/dialog_tabs.json");
  meta << "{\"selected\": " << rect(band(2)) << ", \"plain\": " << rect(band(4)) << ", \"tab_lists\": " << rect(tab(0))
       << ", \"tab_options\": " << rect(tab(1)) << ", \"highlight\": " << colour(dialog.list.display.Highlight())
       << ", \"background\": " << colour(dialog.list.display.WindowBackground()) << "}\n";
  meta.close();

  // The second page after a click on its tab, for a person to look at.
  const QRect options = tab(1);
  QTest::mouseClick(host.ItemWidget(3), Qt::LeftButton, {}, host.ItemWidget(3)->mapFrom(&host, options.center()));
  QTest::qWait(100);
  host.grab().save(QString::fromStdString(out + "/dialog_tabs_options.png"));
  EXPECT_EQ(dialog.CurrentFolderTab(3), 1);
}

}  // namespace
}  // namespace quob::framework::lists::qt

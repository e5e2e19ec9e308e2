// Program menus on a QMenuBar, offscreen: inserted after the titled menus, items that send
// their ids, a separator without one, changes, and removal.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <memory>

#include "app/menus/qt/qt_program_menu_bar.h"

namespace quob::app::qt {
namespace {

TEST(QtProgramMenus, MenusGoAfterTheTitledOnesAndItemsSendTheirIds) {
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  std::unique_ptr<QApplication> app;
  if (QApplication::instance() == nullptr) app = std::make_unique<QApplication>(argc, argv);
  QMenuBar bar;
  bar.addMenu("&File");
  bar.addMenu("&Window");
  std::vector<int> chosen;
  QtProgramMenuBar view(&bar, [&chosen](int command) { chosen.push_back(command); });
  ProgramMenuKeys keys;
  ProgramMenuTable table(view, keys);
  ASSERT_EQ(table.Begin("Tools", 4), MenuStatus::kDone);
  table.AddItem(1, "One");
  table.AddItem(2, nullptr);
  table.AddItem(3, "Three");
  ASSERT_EQ(bar.actions().size(), 3);
  EXPECT_EQ(bar.actions().at(2)->text(), "Tools");
  QMenu* menu = bar.actions().at(2)->menu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 3);
  EXPECT_TRUE(menu->actions().at(1)->isSeparator());
  table.ChangeItem(3, "Third", 1, 2);
  EXPECT_EQ(menu->actions().at(2)->text(), "Third");
  EXPECT_FALSE(menu->actions().at(2)->isEnabled());
  EXPECT_TRUE(menu->actions().at(2)->isChecked());
  menu->actions().at(0)->trigger();
  EXPECT_EQ(chosen, (std::vector<int>{30001}));
  table.Remove(0);
  EXPECT_EQ(bar.actions().size(), 2);
}

}  // namespace
}  // namespace quob::app::qt

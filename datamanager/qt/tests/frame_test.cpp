// The data manager's frame offscreen: New, Open through a scripted chooser, files dropped on
// the frame opened with their names as given, and Edit's series editors.
#include <gtest/gtest.h>

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QtTest/QTest>
#include <filesystem>

#include "datamanager/qt/data_file_windows.h"
#include "datamanager/qt/data_manager_desktop.h"
#include "datamanager/qt/tests/native_fixture.h"
#include "framework/choosers/file_choosers.h"
#include "framework/painter/qt/font_setup.h"
#include "testing/qt/offscreen_application.h"

namespace quob::datamanager {
namespace {

const auto* const kQt = test_support::RegisterOffscreenApplication();

// Answers every chooser with the next path (none left: cancelled).
class ScriptedChooser : public framework::choosers::ChooserBackend {
 public:
  bool Choose(const framework::choosers::ChooserRequest& request, framework::choosers::ChooserAnswer& answer) override {
    titles.push_back(request.title);
    if (paths.empty()) return false;
    answer.path = paths.front();
    paths.erase(paths.begin());
    return true;
  }
  std::vector<std::string> paths;
  std::vector<std::string> titles;
};

void Drop(QWidget& target, const std::vector<std::string>& paths) {
  QMimeData data;
  QList<QUrl> urls;
  for (const std::string& path : paths) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
  data.setUrls(urls);
  QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&target, &enter);
  QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&target, &drop);
}

TEST(DataManagerFrame, NewOpenAndDroppedFiles) {
  painter::EnsurePainting();
  const std::string folder = MakeNativeDataFolder("frame");
  ASSERT_FALSE(folder.empty());
  for (const char* name : {"o'clock.quo", "my data.quo"})
    std::filesystem::copy_file(folder + "/data.quo", folder + "/" + name);
  std::vector<std::string> alerts;
  {
    QUOBDataAppl application;
    application.StartUp(folder + "/QUOBDATA.conf");
    qt::DataManagerDesktop desktop(application);
    EXPECT_EQ(desktop.Frame().windowTitle(), "QUOBData 11.0");
    EXPECT_FALSE(desktop.Frame().ActionOf(10401)->isEnabled());
    EXPECT_FALSE(desktop.Frame().ActionOf(10005)->isEnabled());
    ASSERT_TRUE(application.HandleCommand(10004));
    ASSERT_EQ(desktop.Files().Count(), 1u);
    EXPECT_NE(application.Active()->Title().find("noname"), std::string::npos);
    EXPECT_TRUE(desktop.Frame().ActionOf(10005)->isEnabled());

    ScriptedChooser chooser;
    chooser.paths = {folder + "/data.quo"};
    framework::choosers::SetChooserBackend(&chooser);
    ASSERT_TRUE(application.HandleCommand(10002));
    EXPECT_EQ(chooser.titles, std::vector<std::string>{"Open QUOB File"});
    ASSERT_EQ(desktop.Files().Count(), 2u);
    EXPECT_EQ(application.Active()->Title(), folder + "/data.quo");
    ASSERT_TRUE(application.HandleCommand(10002));  // cancelled: nothing more opens
    EXPECT_EQ(desktop.Files().Count(), 2u);
    framework::choosers::SetChooserBackend(nullptr);

    Drop(desktop.Frame(), {folder + "/o'clock.quo", folder + "/my data.quo"});
    ASSERT_EQ(desktop.Files().Count(), 4u);
    EXPECT_EQ(application.Active()->Title(), folder + "/my data.quo");
    framework::RecentFile top;
    ASSERT_TRUE(application.GetFile(1, top));
    EXPECT_EQ(top.path, folder + "/o'clock.quo");
    // The selection and the writable file enable the Series items on the frame's actions.
    desktop.Files().Current()->SelectAll();
    application.UpdateMenus();
    EXPECT_TRUE(desktop.Frame().ActionOf(10401)->isEnabled());
    EXPECT_FALSE(desktop.Frame().ActionOf(10406)->isEnabled());
    // Edit with three series selected opens three editors, the third active.
    const std::size_t before = application.Documents().size();
    ASSERT_TRUE(application.HandleCommand(10403));
    EXPECT_EQ(desktop.Files().Editors().Count(), 3u);
    EXPECT_EQ(application.Documents().size(), before + 3);
    EXPECT_NE(application.Active()->Title().find("M1"), std::string::npos) << application.Active()->Title();
    // Create on the current (writable) data file opens an editor for a new series.
    ASSERT_TRUE(application.HandleCommand(10404));
    EXPECT_EQ(desktop.Files().Editors().Count(), 4u);
  }
  RemoveFolder(folder);
}

}  // namespace
}  // namespace quob::datamanager

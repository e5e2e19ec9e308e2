// The desktop's project windows offscreen: a project file written by the model opens in
// the frame as a list of its items, a double-click on a row opens that item, the new
// project dialog cancelled opens nothing, and closing the window by its frame ends it.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QContextMenuEvent>
#include <QMdiSubWindow>
#include <QTest>
#include <filesystem>
#include <thread>

#include "app/projects/qt/desktop_project_windows.h"
#include "app/projects/qt/project_list_view.h"
#include "app/projects/tests/project_test_support.h"
#include "framework/choosers/file_choosers.h"
#include "framework/qt/document_view.h"
#include "framework/qt/frame_window.h"
#include "runtime/tests/unit_test_support.h"

namespace quob::projects {
namespace {

// The application object is only referenced here, while the window system, frame and project
// windows belong to the fixture, so what SetUp registers with the application has to be taken back
// in TearDown.
class QtProjectWindows : public ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    app.SetWindowSystem(&windows);
    frame = std::make_unique<framework::qt::FrameWindow>(app, QUOB_BIN_DIR "/");
    windows.Attach(frame.get(), frame->Mdi());
    frame->resize(900, 600);
    frame->show();
    // The tests click at positions taken from the list's row rectangles, and those need a window
    // that has been shown and measured.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    projects = std::make_unique<DesktopProjectWindows>(app, windows);
  }
  void TearDown() override {
    // The project windows were built over the frame's window system, so they go first. Events
    // already posted are then handled while the frame still exists, and the frame goes last.
    projects.reset();
    QCoreApplication::processEvents();
    frame.reset();
    // The member windows dies with the fixture, so the application must not keep its address.
    app.SetWindowSystem(nullptr);
    ProjectTest::TearDown();
  }
  // A project of two data files, saved by the model.
  std::string WriteProject() {
    folder.Write("a.csv", "x\n1\n");
    folder.Write("b.txt", "1 2\n");
    std::vector<std::pair<std::string, int>> to_add = {{"a.csv", 122}, {"b.txt", 141}};
    // Each call hands out the next file and its kind. Once the vector is empty the answer is
    // false, which AddFile takes as a cancelled choice.
    GetProjectWindowUi().choose_file_to_add = [&](std::string& path, int& kind) {
      if (to_add.empty()) return false;
      path = folder.File(to_add.front().first);
      kind = to_add.front().second;
      to_add.erase(to_add.begin());
      return true;
    };
    // The model has no path yet, so Save turns to SaveAs and asks this callback where to write.
    GetProjectWindowUi().choose_save_as = [this](const std::string&, std::string& path) {
      path = folder.File("two.qprj");
      return true;
    };
    QUOBProjectDocument model;
    EXPECT_TRUE(model.AddFile());
    EXPECT_TRUE(model.AddFile());
    EXPECT_TRUE(model.Save());
    // The first callback refers to to_add, a local of this function, so the callbacks must be
    // replaced before it returns.
    GetProjectWindowUi() = ProjectWindowUi{};
    return folder.File("two.qprj");
  }
  static std::vector<std::string> Lines(ProjectListZone& list) {
    std::vector<std::string> lines;
    char text[framework::lists::kLineBufferSize];
    bool selected = false;
    // GetLine answers false for the first line past the end, which stops the loop without a
    // separate count.
    for (std::int64_t line = 0; list.GetLine(line, text, selected); ++line) lines.emplace_back(text);
    return lines;
  }
  framework::EApplication& app = *framework::EApplication::Current();
  framework::qt::QtWindowSystem windows;
  std::unique_ptr<framework::qt::FrameWindow> frame;
  std::unique_ptr<DesktopProjectWindows> projects;
  testing_support::TempFolder folder;
};

TEST_F(QtProjectWindows, AProjectFileOpensAsAListOfItsItemsAndADoubleClickOpensOne) {
  const std::string path = WriteProject();
  ASSERT_TRUE(projects->OpenProject(path));
  QTest::qWait(20);
  ASSERT_EQ(frame->Mdi()->subWindowList().size(), 1);
  QMdiSubWindow* sub = frame->Mdi()->subWindowList().front();
  EXPECT_EQ(sub->windowTitle(), QStringLiteral("two.qprj"));
  auto* view = dynamic_cast<framework::qt::DocumentView*>(sub->widget());
  ASSERT_NE(view, nullptr);
  QtProjectDocument* project = projects->ProjectOf(path);
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(app.Active(), project);
  ProjectListZone& list = project->List();
  // Both items have an empty comment, so each line ends with the tab that precedes the third
  // column.
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"a.csv\tCSV Data\t", "b.txt\tFree Format\t"}));
  char header[framework::lists::kLineBufferSize];
  list.GetHeaderText(header);
  EXPECT_STREQ(header, "Filename\tType\tComment");
  ASSERT_GT(list.line_height, 0);  // shown and measured

  // Opening the same file again shows the window already open.
  EXPECT_TRUE(projects->OpenProject(path));
  EXPECT_EQ(frame->Mdi()->subWindowList().size(), 1);

  std::vector<int> viewed;
  // Nothing is really opened: the callback notes the item index, so the order and number of open
  // requests can be compared.
  GetProjectWindowUi().view_item = [&](QUOBProjectDocument& p, int item) {
    EXPECT_EQ(&p, project);
    viewed.push_back(item);
    return true;
  };
  const auto band = list.ItemRect(1);
  // Ten pixels in and halfway down the band is a point inside the second row, whatever line height
  // was measured.
  const QPoint second(band.left + 10, (band.top + band.bottom) / 2);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second);
  EXPECT_TRUE(project->IsSelected(1));
  EXPECT_FALSE(project->IsSelected(0));
  // A single click only moves the selection; opening takes the double-click below.
  EXPECT_TRUE(viewed.empty());
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, second);
  EXPECT_EQ(viewed, std::vector<int>{project->RowItem(1)});
  // Up moves the selection from row 1 to row 0, and Return then opens that row through the same
  // callback as the double-click.
  QTest::keyClick(view, Qt::Key_Up);
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_EQ(viewed, (std::vector<int>{project->RowItem(1), project->RowItem(0)}));

  sub->close();  // as the user closes it
  QTest::qWait(20);
  EXPECT_TRUE(frame->Mdi()->subWindowList().empty());
  EXPECT_EQ(projects->Count(), 0u);
  EXPECT_TRUE(app.Documents().empty());
}

TEST_F(QtProjectWindows, ARightClickShowsTheContextMenuAndTheProjectMenuActsOnTheCurrentProject) {
  const std::string path = WriteProject();
  ASSERT_TRUE(projects->OpenProject(path));
  QtProjectDocument* project = projects->ProjectOf(path);
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(CurrentProjectDocument(), project);
  auto* view = dynamic_cast<framework::qt::DocumentView*>(frame->Mdi()->subWindowList().front()->widget());
  ASSERT_NE(view, nullptr);
  std::vector<std::string> offered;
  // The number returned stands for the entry the user picks. ContextMenu carries it out, so 10028
  // selects both rows before the count is checked.
  GetProjectWindowUi().popup_menu = [&](const std::vector<ProjectMenuEntry>& entries, int, int) {
    for (const ProjectMenuEntry& entry : entries) offered.push_back(entry.text);
    return 10028;  // Select All
  };
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20), view->viewport()->mapToGlobal(QPoint(20, 20)));
  QCoreApplication::sendEvent(view->viewport(), &click);
  // All four entries are listed whether or not a row is selected; the selection decides only their
  // enabled state, which is not collected here.
  EXPECT_EQ(offered, (std::vector<std::string>{"Select All", "View Item", "Export Item", "Edit Item Info"}));
  EXPECT_EQ(project->SelectedCount(), 2);
  // 10806 (View Item(s)) of the Project menu views every selected item of the current project.
  std::vector<int> viewed;
  GetProjectWindowUi().view_item = [&](QUOBProjectDocument&, int item) {
    viewed.push_back(item);
    return true;
  };
  EXPECT_TRUE(projects->DoCommand(10806));
  // The rows are still selected from the Select All above, and with no deleted item row numbers
  // and item indexes agree.
  EXPECT_EQ(viewed, (std::vector<int>{0, 1}));
  EXPECT_FALSE(projects->DoCommand(10802));  // the window's own command, not the frame's
}

TEST_F(QtProjectWindows, AnUnreadableFileOrACancelledNewProjectOpensNoWindow) {
  folder.Write("bad.qprj", "not a project");
  EXPECT_FALSE(projects->OpenProject(folder.File("bad.qprj")));
  EXPECT_EQ(KeptAlerts().size(), 1u);
  // NewProject goes on only when its dialog ends with 1, so a press of 2 stands for cancelling.
  runner.scripts.push_back(framework::dialogs::ScriptedDialogRunner::Press(2));
  EXPECT_FALSE(projects->NewProject());
  EXPECT_EQ(runner.titles.size(), 1u);
  QTest::qWait(10);
  EXPECT_TRUE(frame->Mdi()->subWindowList().empty());
  EXPECT_TRUE(app.Documents().empty());

  runner.scripts.push_back(framework::dialogs::ScriptedDialogRunner::Press(1));
  ASSERT_TRUE(projects->NewProject());
  ASSERT_EQ(frame->Mdi()->subWindowList().size(), 1);
  // The number in an untitled name comes from a counter shared by all project documents, so it
  // depends on what ran before. The ending does not.
  EXPECT_TRUE(frame->Mdi()->subWindowList().front()->windowTitle().endsWith(QStringLiteral(".qprj")));
}

}  // namespace
}  // namespace quob::projects

namespace quob::projects {
namespace {

// The chooser answers with a path under the folder, or cancels.
class FixedChooser : public framework::choosers::ChooserBackend {
 public:
  bool Choose(const framework::choosers::ChooserRequest& request, framework::choosers::ChooserAnswer& answer) override {
    // The title is kept before the path is looked at, so a cancelled request is recorded too.
    titles.push_back(request.title);
    if (path.empty()) return false;
    answer.path = path;
    return true;
  }
  std::string path;
  std::vector<std::string> titles;
};

// The desktop's answers: Save As through the chooser adds the file to the recent files, a
// run goes to the starter, and a notice sent from another thread reaches the windows here.
TEST_F(QtProjectWindows, TheDesktopsAnswersSaveThroughTheChooserAndPostNotices) {
  FixedChooser chooser;
  framework::choosers::SetChooserBackend(&chooser);
  // The opener reports 1 for an opened file and -1 for a failure, and leaves the stream in file.
  framework::choosers::SetChosenFileOpener([](std::FILE*& file, const char* path, int) {
    file = std::fopen(path, "rb");
    return file != nullptr ? 1 : -1;
  });
  int started = 0;
  // This starter calls the run directly instead of on a thread, and counts it.
  projects->InstallUi([&](std::function<void()> run) { ++started; run(); }, [] { return nullptr; });
  runner.scripts.push_back(framework::dialogs::ScriptedDialogRunner::Press(1));
  ASSERT_TRUE(projects->NewProject());
  auto* project = dynamic_cast<QtProjectDocument*>(app.Active());
  ASSERT_NE(project, nullptr);
  folder.Write("a.csv", "x\n1\n");
  chooser.path = folder.File("a.csv");
  EXPECT_TRUE(project->AddFile());  // "File to Add"
  chooser.path = folder.File("saved.qprj");
  EXPECT_TRUE(project->SaveAs());
  // Compared before the cancelled SaveAs below, which would add a second "Save Project".
  EXPECT_EQ(chooser.titles, (std::vector<std::string>{"File to Add", "Save Project"}));
  EXPECT_TRUE(std::filesystem::exists(folder.File("saved.qprj")));
  framework::RecentFile top;
  ASSERT_TRUE(app.GetFile(0, top));
  // A successful write passes its path to add_recent, which puts it at the top of the recent
  // files.
  EXPECT_EQ(top.path, folder.File("saved.qprj"));
  chooser.path.clear();
  EXPECT_FALSE(project->SaveAs());  // cancelled

  // A notice from another thread is posted, and the list follows a refresh.
  project->list_changed = true;
  // Joining only ends the sending thread. The notice itself is handled here, in the wait that
  // follows, and Notify rebuilds the rows because list_changed was set.
  std::thread([] { GetProjectWindowUi().notify_all(1027); }).join();
  QTest::qWait(20);
  EXPECT_EQ(project->List().LineCount(), 1);
  // The chooser is a local, so its address must not stay registered after the test.
  framework::choosers::SetChooserBackend(nullptr);
  framework::choosers::SetChosenFileOpener(nullptr);
  // Adding and saving do not go through the starter; only a run would count.
  EXPECT_EQ(started, 0);
}

}  // namespace
}  // namespace quob::projects

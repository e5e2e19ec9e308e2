// Projects on the desktop offscreen with the real interpreter thread: a project's program
// runs on that thread while the windows answer, OUTPUT comes back after the run (at its end,
// after an error, after a Stop), View shows an item's text in a window sharing it, and a
// second view of a window edits the same text.
#include "app/qt/desktop_project_items.h"

#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/graphwindows/qt/qt_graph_window_views.h"
#include "app/projects/project_reader_run.h"
#include "app/reports/qt/report_window.h"
#include "language/spreadreport.h"
#include "app/projects/project_run.h"
#include "app/projects/quob_project_document.h"
#include "app/qt/data_windows.h"
#include "app/qt/desktop_text_windows.h"
#include "app/qt/tests/desktop_run_fixture.h"
#include "app/runs/run_control.h"
#include "app/runs/run_output_channel.h"
#include "app/runs/run_windows.h"
#include "framework/qt/frame_window.h"
#include "graphics/graph_file_keywords.h"
#include "graphics/json_graph.h"
#include "graphics/json_source.h"
#include "runtime/settings/settings_table.h"
#include "runtime/units/window_device.h"

namespace quob::app::qt {
namespace {

class DesktopProjectItemsTest : public testing::DesktopRunTest {
 protected:
  void SetUp() override {
    pump_limit = std::chrono::seconds(20);
    DesktopRunTest::SetUp();
    std::snprintf(runtime::Settings().batch, sizeof runtime::Settings().batch, "out");
    frame->resize(800, 600);
    graphs = std::make_unique<graphwindows::DesktopGraphWindows>(application, windows);
    report_windows = std::make_unique<reports::ReportWindows>(application, windows);
    lists = std::make_unique<DesktopListWindows>(application, windows);
    data = std::make_unique<DesktopDataWindows>(application, *lists);
    items = std::make_unique<DesktopProjectItems>(application, *texts, &graphs->Documents(), report_windows.get());
    projects::GetProjectWindowUi().notify_all = [this](int code) { notices.push_back(code); };
  }
  void BeforeWorkerStarts() override { projects::InstallReaderProjectRuns(); }
  void TearDown() override {
    // Stopping the thread pumps events: every window and what it paints from still lives.
    application.KillWorkerThread();
    project.reset();
    items.reset();
    data.reset();
    lists.reset();
    report_windows.reset();
    graphs.reset();
    projects::RemoveReaderProjectRuns();
    projects::GetProjectWindowUi() = projects::ProjectWindowUi{};
    DesktopRunTest::TearDown();
  }
  //! A project of one selected program item.
  void MakeProject(const char* program) {
    project = std::make_unique<projects::QUOBProjectDocument>();
    project->Project().AddItem(projects::kProgramKind, "p.qpf", "", projects::ConvertItemContent(projects::kProgramKind, program), 0, "");
    project->RebuildList();
    project->SelectAll();
  }
  std::string OutputText() const {
    const int found = project->FindItem("p.out", false);
    return found < 0 ? std::string("<none>") : project->Project().Item(found).content.text->GetText();
  }
  //! A line typed and run in a program window: its output reaches that window, not the item.
  void RunLineInAWindow(runs::QUOBTextDocument* window, const char* line) {
    auto& widget = static_cast<runs::qt::QtProgramWindow*>(window)->Widget();
    window->Activate();
    runs::UseForInput();
    runs::UseForOutput();
    QTest::keyClicks(&widget, line);
    QTest::keyClick(&widget, Qt::Key_Return);
    ASSERT_TRUE(Pump([] { return !runs::RunPending() && !runtime::GetRunState().running; }));
  }

  std::unique_ptr<graphwindows::DesktopGraphWindows> graphs;
  std::unique_ptr<reports::ReportWindows> report_windows;
  std::unique_ptr<DesktopListWindows> lists;
  std::unique_ptr<DesktopDataWindows> data;
  std::unique_ptr<DesktopProjectItems> items;
  std::unique_ptr<projects::QUOBProjectDocument> project;
  std::vector<int> notices;
};

TEST_F(DesktopProjectItemsTest, AProjectRunGoesToTheInterpreterThreadAndOutputComesBackAfterIt) {
  MakeProject("display 1+2\ndisplay 10*10\n");
  ASSERT_TRUE(projects::ReaderTakesProjectRuns());
  ASSERT_TRUE(projects::RunProjectProgram(*project));
  // The run waits for this thread to take its output: it cannot have ended yet.
  EXPECT_TRUE(project->running.load());
  EXPECT_EQ(projects::RunningProjectSource().load(), project.get());
  ASSERT_TRUE(Pump([this] { return !project->running.load(); }));
  EXPECT_EQ(projects::RunningProjectSource().load(), nullptr);
  const std::string output = OutputText();
  EXPECT_NE(output.find("3"), std::string::npos) << output;
  EXPECT_NE(output.find("100"), std::string::npos) << output;
  EXPECT_EQ(notices, (std::vector<int>{514, 517}));
  // The output item is shown in a window that shares its text.
  const int out = project->FindItem("p.out", false);
  runs::QUOBTextDocument* shown = texts->WindowShowing(*project->Project().Item(out).content.text);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Editor().GetText(), output);
  // OUTPUT is the windows' again: a line run in a window writes there, not into the item.
  runs::QUOBTextDocument* window = texts->MakeWindow();
  window->AssignNewName();
  RunLineInAWindow(window, "display 4+4");
  EXPECT_NE(window->Editor().GetText().find("8", 12), std::string::npos) << window->Editor().GetText();
  EXPECT_EQ(OutputText(), output);
  // A second run reuses the item and its window and empties it first.
  project->SelectRange(0, 0, 1);  // the program's row (the output's row came after it)
  ASSERT_TRUE(projects::RunProjectProgram(*project));
  ASSERT_TRUE(Pump([this] { return !project->running.load(); }));
  EXPECT_EQ(OutputText(), output);
  EXPECT_EQ(texts->WindowShowing(*project->Project().Item(out).content.text), shown);
}

TEST_F(DesktopProjectItemsTest, AnErrorOrAStopEndsTheRunAndPutsOutputBack) {
  struct Case {
    const char* program;
    bool stop;
    const char* written;
    const char* never;
  };
  const Case cases[] = {
      {"display 7+7\nnosuchinstruction 1\ndisplay 5+5\n", false, "14", "10"},
      {"display 6+6\ndo i=1,2000000000\ncompute x=i\nend do\ndisplay 5+5\n", true, "12", "10"},
  };
  runtime::Settings().buffer_out = 0;  // each line reaches the item at once
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    MakeProject(c.program);
    ASSERT_TRUE(projects::RunProjectProgram(*project));
    if (c.stop) {
      ASSERT_TRUE(Pump([this] { return OutputText().find("12") != std::string::npos; }));
      projects::StopProjectRun(application.Worker().Thread());
    }
    ASSERT_TRUE(Pump([this] { return !project->running.load(); }));
    const std::string output = OutputText();
    EXPECT_NE(output.find(c.written), std::string::npos) << output;
    EXPECT_EQ(output.find(c.never), std::string::npos) << output;
    runs::QUOBTextDocument* window = texts->MakeWindow();
    window->AssignNewName();
    RunLineInAWindow(window, "display 3*3");
    EXPECT_NE(window->Editor().GetText().find("9", 12), std::string::npos) << window->Editor().GetText();
    EXPECT_EQ(OutputText(), output);
  }
}

TEST_F(DesktopProjectItemsTest, ViewSharesTheItemsTextAndASecondViewEditsTheSameText) {
  MakeProject("display 1\n");
  projects::GetProjectWindowUi().notify_all = nullptr;
  ASSERT_TRUE(items->View(*project, 0));
  ASSERT_EQ(texts->Windows().size(), 1u);
  runs::qt::QtProgramWindow* view = texts->Windows()[0];
  EXPECT_EQ(view->WindowKind(), runs::TextWindowKind::kProjectItem);
  EXPECT_TRUE(view->Title().ends_with("p.qpf"));
  EXPECT_EQ(view->Editor().GetText(), "display 1\n");
  QTest::keyClicks(&view->Widget(), "x");
  EXPECT_EQ(project->Project().Item(0).content.text->GetText(), view->Editor().GetText());
  // Viewing again activates the window already showing it; Save writes no file.
  ASSERT_TRUE(items->View(*project, 0));
  EXPECT_EQ(texts->Windows().size(), 1u);
  project->SetModified(false);
  ASSERT_TRUE(view->Save());
  EXPECT_FALSE(view->IsModified());

  // Command 10701 on the active window: a second window on the same text.
  application.ActivateDocument(view);
  application.HandleCommand(10701);
  ASSERT_EQ(texts->Windows().size(), 2u);
  runs::qt::QtProgramWindow* second = texts->Windows()[1];
  EXPECT_EQ(application.Active(), second);
  EXPECT_EQ(second->Title(), view->Title());
  QTest::keyClicks(&second->Widget(), "yz");
  EXPECT_EQ(view->Editor().GetText(), second->Editor().GetText());
  EXPECT_NE(second->Editor().GetText().find("yz"), std::string::npos);

  // Add Window(s) lists the program windows; a window's content is the same each time,
  // and the item's own text for a window opened from the item.
  const std::vector<projects::ProjectWindow*> open = items->OpenWindows();
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open[0]->ProjectContent().text, project->Project().Item(0).content.text);
  runs::QUOBTextDocument* other = texts->MakeWindow();
  other->AssignNewName();
  std::vector<projects::ProjectWindow*> three = items->OpenWindows();
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[2]->FilePath(), "");  // untitled: the title names the item
  const projects::ItemContent first = three[2]->ProjectContent();
  EXPECT_TRUE(first.SameAs(items->OpenWindows()[2]->ProjectContent()));
}

TEST_F(DesktopProjectItemsTest, AGraphItemOpensInAGraphWindowTitledWithItsName) {
  graphics::JSONGraph recorder;
  recorder.BeginGraph(6, 4);
  recorder.StartItem();
  recorder.EndItem();
  std::unique_ptr<graphics::GraphSource> source(recorder.MakeSource());
  auto* json = dynamic_cast<graphics::JSONSource*>(source.get());
  ASSERT_NE(json, nullptr);
  projects::ItemContent content;
  content.json = std::make_shared<Json::Value>(Json::objectValue);
  (*content.json)["graph"] = json->CopyItems();
  project = std::make_unique<projects::QUOBProjectDocument>();
  const int item = project->Project().AddItem(projects::kGraphKind, "g.qgfz", "", content, 0, "");
  ASSERT_TRUE(items->View(*project, item));
  EXPECT_EQ(graphs->Documents().WindowCount(), 1u);
  ASSERT_TRUE(Pump([this] { return !frame->Mdi()->subWindowList().isEmpty(); }));
  EXPECT_EQ(frame->Mdi()->subWindowList().back()->windowTitle(), QStringLiteral("g.qgfz"));
  // Raw bytes open nothing.
  const int raw = project->Project().AddItem(122, "d.csv", "", projects::ConvertItemContent(122, "x\n"), 2, "");
  EXPECT_FALSE(items->View(*project, raw));
}

TEST_F(DesktopProjectItemsTest, AddWindowsListsTheReportWindowsWithTheirTableAsAReportFile) {
  auto drop = [](language::SPREADREPORT* r) { language::DeleteObject(r); };
  std::unique_ptr<language::SPREADREPORT, decltype(drop)> report(
      language::SPREADREPORT::Create(runtime::kPermanentKind, false), drop);
  ASSERT_TRUE(report_windows->Open(*report, "Regression"));
  const std::vector<projects::ProjectWindow*> open = items->OpenWindows();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0]->DocumentKind(), projects::kReportKind);
  EXPECT_EQ(open[0]->Title(), "Regression");
  const projects::ItemContent content = open[0]->ProjectContent();
  ASSERT_TRUE(content.json);
  EXPECT_TRUE(content.json->isMember("report"));
  EXPECT_TRUE(content.SameAs(items->OpenWindows()[0]->ProjectContent()));  // the same each time
}

TEST_F(DesktopProjectItemsTest, AddWindowsListsGraphAndDataFileWindowsAndTheProjectFileReadsThemBack) {
  // A finished graph in a graph window.
  graphics::JSONGraph recorder;
  recorder.BeginGraph(6, 4);
  recorder.StartItem();
  recorder.EndItem();
  std::unique_ptr<graphics::GraphSource> source(recorder.MakeSource());
  auto* json = dynamic_cast<graphics::JSONSource*>(source.get());
  ASSERT_NE(json, nullptr);
  const Json::Value items_recorded = json->CopyItems();
  graphwindows::GraphWindowDocument* graph = graphs->Documents().NewWindow();
  graph->format_code = graphics::kZippedGraphCode;
  graph->title = "Graph.07";
  // The window's source owns its items (the recorder's source reads the recorder's).
  graphs->Documents().SetSource(*graph, std::make_unique<graphics::JSONSource>(items_recorded));
  graphs->Documents().Show(*graph);
  // A native data file in a series-list window.
  const std::string path = folder.File("old.quo");
  std::filesystem::copy_file(QUOB_SOURCE_DIR "/tests/programs/dedit/old.quo", path);
  ASSERT_TRUE(data->OpenDataFile(path, true));
  ASSERT_TRUE(Pump([this] { return frame->Mdi()->subWindowList().size() == 2; }));

  const std::vector<projects::ProjectWindow*> open = items->OpenWindows();
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open[0]->DocumentKind(), projects::kGraphKind);
  EXPECT_EQ(open[0]->Title(), "Graph.07");
  EXPECT_EQ(open[0]->FilePath(), "");
  EXPECT_EQ(open[1]->DocumentKind(), projects::kNativeDataKind);
  EXPECT_EQ(open[1]->FilePath(), path);
  project = std::make_unique<projects::QUOBProjectDocument>();
  ASSERT_TRUE(project->AddWindowList(open));
  // The same windows again: the same contents, nothing changes.
  EXPECT_FALSE(project->AddWindowList(items->OpenWindows()));

  const std::string saved = folder.File("p.qprj");
  ASSERT_TRUE(project->Project().WriteFile(saved.c_str()));
  projects::QUOBProjectDocument read;
  ASSERT_TRUE(read.LoadFile(saved));
  const int g = read.FindItem("Graph.07", true);
  ASSERT_GE(g, 0);
  EXPECT_EQ(read.Project().Item(g).kind, projects::kGraphKind);
  ASSERT_TRUE(read.Project().Item(g).content.json);
  EXPECT_EQ((*read.Project().Item(g).content.json)["graph"], items_recorded);
  EXPECT_EQ((*read.Project().Item(g).content.json)["filetype"].asString(), "QUOBQGFZ");
  const int d = read.FindItem("old.quo", true);
  ASSERT_GE(d, 0);
  EXPECT_EQ(read.Project().Item(d).kind, projects::kNativeDataKind);
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_TRUE(read.Project().Item(d).content.bytes);
  EXPECT_FALSE(bytes.empty());
  EXPECT_EQ(*read.Project().Item(d).content.bytes, bytes);
  // The graph item read back opens in a graph window again.
  ASSERT_TRUE(items->View(read, g));
  EXPECT_EQ(graphs->Documents().WindowCount(), 2u);
}

}  // namespace
}  // namespace quob::app::qt

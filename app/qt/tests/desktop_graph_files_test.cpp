// File Open on the desktop with a graph window active: the application's "File to Open"
// runs (the active window's own Open is not asked), and a graph file opens in a new graph
// window, while a file that is not a graph leaves none.
#include "app/qt/desktop_graph_files.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cstdio>
#include <fstream>
#include <memory>

#include "app/graphwindows/qt/graph_frame_document.h"
#include "app/graphwindows/qt/qt_graph_window_views.h"
#include "app/menus/file_type_table.h"
#include "app/tests/app_test_support.h"
#include "framework/choosers/file_choosers.h"
#include "framework/qt/frame_window.h"
#include "graphics/graph_file_keywords.h"
#include "graphics/json_graph.h"
#include "graphics/json_source.h"

namespace quob::app::qt {
namespace {

//! Answers every chooser with a path and the filter of a type code, and records the asking.
class ChooseFile : public framework::choosers::ChooserBackend {
 public:
  bool Choose(const framework::choosers::ChooserRequest& request, framework::choosers::ChooserAnswer& answer) override {
    titles.push_back(request.title);
    // Stays -1 when the request offers no filter with the wanted code, so a file type missing from
    // the chooser shows in the answer.
    answer.filter = -1;
    // The answer is the filter's position in the request, not its code: a match at i = 2 answers
    // 2. The loop runs on after a match, so of two filters with the same code the later one
    // counts.
    for (std::size_t i = 0; i < request.filters.filters.size(); ++i)
      if (request.filters.filters[i].code == code) answer.filter = static_cast<int>(i);
    answer.path = path;
    // Plays a user who never cancels.
    return true;
  }
  std::string path;
  int code = 0;
  std::vector<std::string> titles;
};

class DesktopGraphFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    application.StartUp(folder.File("quob.conf"));
    application.SetWindowSystem(&windows);
    windows.SetAlertSink([this](const char* text) { alerts.emplace_back(text); });
    InstallFileTypeTable();
    framework::choosers::SetChooserBackend(&chooser);
    // The type code is ignored and an existing file opens whatever it holds. The text file
    // therefore gets past this step, and its refusal has to come from the code that reads it.
    framework::choosers::SetChosenFileOpener([](std::FILE*& file, const char* path, int) {
      file = std::fopen(path, "rb");
      return file != nullptr ? 1 : -1;
    });
    frame = std::make_unique<framework::qt::FrameWindow>(application, QUOB_SOURCE_DIR "/framework/");
    // The window system is given a plain pointer to the frame, so the frame has to exist before
    // this call and the fixture keeps ownership.
    windows.Attach(frame.get(), frame->Mdi());
    frame->resize(800, 600);
    frame->show();
    graphs = std::make_unique<graphwindows::DesktopGraphWindows>(application, windows);
    // Built last because it works on the document set that belongs to graphs.
    files = std::make_unique<DesktopGraphFiles>(application, graphs->Documents());
  }
  // Takes things down against the order of SetUp: files goes before the graph documents it was
  // given, and events still queued run while the frame exists.
  void TearDown() override {
    files.reset();
    graphs.reset();
    QCoreApplication::processEvents();
    frame.reset();
    framework::choosers::SetChosenFileOpener(nullptr);
    // The backend is a pointer to this fixture's own member, so it is withdrawn before the fixture
    // is destroyed.
    framework::choosers::SetChooserBackend(nullptr);
    application.SetWindowSystem(nullptr);
  }
  //! A window showing a one-item graph, titled.
  graphwindows::GraphWindowDocument* ShowGraph(const char* title) {
    graphics::JSONGraph recorder;
    recorder.BeginGraph(6, 4);
    recorder.StartItem();
    recorder.EndItem();
    std::unique_ptr<graphics::GraphSource> made(recorder.MakeSource());
    const auto* json = dynamic_cast<graphics::JSONSource*>(made.get());
    graphwindows::GraphWindowDocument* window = graphs->Documents().NewWindow();
    window->format_code = graphics::kZippedGraphCode;
    window->title = title;
    // The window gets a source built on a copy of the items, because the recorder and the source
    // it made both end with this function.
    graphs->Documents().SetSource(*window, std::make_unique<graphics::JSONSource>(json->CopyItems()));
    graphs->Documents().Show(*window);
    QApplication::processEvents();
    return window;
  }

  // Declared first and so destroyed last: the application, whose settings file path lies in this
  // folder, is gone before the folder is.
  app_testing::TempFolder folder;
  QUOBAppl application{QUOB_BIN_DIR "/quob"};
  framework::qt::QtWindowSystem windows;
  ChooseFile chooser;
  std::unique_ptr<framework::qt::FrameWindow> frame;
  std::unique_ptr<graphwindows::DesktopGraphWindows> graphs;
  std::unique_ptr<DesktopGraphFiles> files;
  std::vector<std::string> alerts;
};

TEST_F(DesktopGraphFilesTest, FileOpenWithAGraphWindowActiveOpensTheChosenGraphInANewWindow) {
  graphwindows::GraphWindowDocument* first = ShowGraph("Graph.01");
  auto* active = dynamic_cast<graphwindows::GraphFrameDocument*>(application.Active());
  ASSERT_NE(active, nullptr);
  ASSERT_EQ(&active->Window(), first);
  const std::string saved = folder.File("saved.qgfz");
  // The file is written from the first window's own source, so the good case reads back a real
  // graph file. kGraphFileRead is the success result for saving too.
  ASSERT_EQ(first->source->Save(saved.c_str()), graphics::kGraphFileRead);
  const std::string text = folder.File("text.qgf");
  // The unnamed stream closes at the end of this statement, so the text is on disk before the
  // command tries to open it.
  std::ofstream(text) << "not a graph\n";

  struct Case {
    const std::string* path;
    int code;
    // The total over the whole test, not the gain of one case. The first window plus the opened
    // graph make 2, and the refused text file leaves it at 2, so the order of the cases matters.
    std::size_t windows_after;
    bool alerted;
  };
  const Case cases[] = {{&saved, graphics::kZippedGraphCode, 2, false}, {&text, graphics::kBinaryGraphCode, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.path);
    alerts.clear();
    chooser.titles.clear();
    chooser.path = *c.path;
    chooser.code = c.code;
    // The command counts as handled in both cases, also when the chosen file turns out not to be a
    // graph.
    EXPECT_TRUE(application.HandleCommand(10002));
    QApplication::processEvents();
    // Comparing the whole list also proves that the chooser was asked exactly once.
    EXPECT_EQ(chooser.titles, (std::vector<std::string>{"File to Open"}));  // not "Open Graph"
    EXPECT_EQ(graphs->Documents().WindowCount(), c.windows_after);
    EXPECT_EQ(alerts.empty(), !c.alerted);
    EXPECT_EQ(first->title, "Graph.01");  // the active window keeps its graph
    EXPECT_TRUE(first->complete);
  }
  // The graph opened in its own window, titled with its path, active and in the recent files.
  auto* opened = dynamic_cast<graphwindows::GraphFrameDocument*>(application.Active());
  ASSERT_NE(opened, nullptr);
  EXPECT_NE(&opened->Window(), first);
  EXPECT_EQ(opened->Window().title, saved);
  EXPECT_TRUE(opened->Window().complete);
  framework::RecentFile top;
  // Entry 0 is checked after the text file was tried last: its code is still that of the zipped
  // graph, not the binary graph code used for the refused file.
  ASSERT_TRUE(application.GetFile(0, top));
  EXPECT_EQ(top.code, graphics::kZippedGraphCode);
}

}  // namespace
}  // namespace quob::app::qt

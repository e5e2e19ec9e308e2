// The graph windows of the desktop without a screen: reuse and titles, the end of a graph
// with its auto-save, graph files loaded into windows, files opened for a format code,
// and a window closed while its graph is still being recorded.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/graphwindows/auto_save_name.h"
#include "app/graphwindows/format_files.h"
#include "app/graphwindows/graph_file_loading.h"
#include "app/graphwindows/graph_window_documents.h"
#include "app/headless_graph_windows.h"
#include "graphics/graph_recorder.h"
#include "instructions/data/unit_instructions.h"
#include "runtime/application_hooks.h"
#include "runtime/settings/settings_table.h"
#include "runtime/tests/unit_test_support.h"

namespace quob::graphwindows {
namespace {

// What the screen was told, one line per call.
struct RecordingViews : GraphWindowViews {
  std::vector<std::string> calls;
  void Opened(GraphWindowDocument& w) override { calls.push_back("open " + w.title); }
  void Retitled(GraphWindowDocument& w) override { calls.push_back("title " + w.title); }
  void Resize(GraphWindowDocument&, double width, double height) override {
    calls.push_back("size " + std::to_string(static_cast<int>(width)) + "x" + std::to_string(static_cast<int>(height)));
  }
  void Shown(GraphWindowDocument& w) override { calls.push_back("show " + w.title); }
  void Print(GraphWindowDocument& w) override { calls.push_back("print " + w.title); }
  void Closed(GraphWindowDocument& w) override { calls.push_back("close " + w.title); }
};

// The exporter of the batch run: it writes the named file and nothing else.
void HeadlessExport(GraphWindowDocument& window, const char* path, int code) {
  app::HeadlessGraphs().ExportGraphFile(&window, path, code, true);
}

class GraphWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  void TearDown() override { Fresh(); }
  static void Fresh() {
    runtime::ResetSettings();
    datainstr::ResetEnvironment();
    datainstr::Environment().show_graphs = 1;
  }
  // One small graph recorded from begin to end.
  static graphics::GraphWindow* Draw(GraphWindowDocuments& windows, const char* title = nullptr,
                                     double width = 0, double height = 0) {
    graphics::GraphWindow* w = windows.BeginGraph(1, title, width, height);
    w->recorder->MoveTo(10, 10);
    w->recorder->LineTo(200, 100);
    windows.EndGraph(w);
    return w;
  }
  RecordingViews views;
  GraphWindowDocuments windows{views, &HeadlessExport};
};

TEST_F(GraphWindowsTest, WindowPerGraphOrReusedAndNumberedTitles) {
  struct Case {
    bool interactive;
    int one_graph;
    std::size_t windows;
  };
  for (const Case& c : {Case{true, 0, 2}, Case{true, 1, 1}, Case{false, 0, 1}}) {
    RecordingViews v;
    GraphWindowDocuments ws(v, &HeadlessExport);
    ws.SetInteractive(c.interactive);
    runtime::Settings().one_graph = c.one_graph;
    graphics::GraphWindow* first = Draw(ws);
    graphics::GraphWindow* second = Draw(ws);
    EXPECT_EQ(ws.WindowCount(), c.windows);
    EXPECT_EQ(second->title, "Graph.02");
    EXPECT_EQ(ws.Current(), second);
    if (c.windows == 2) EXPECT_EQ(first->title, "Graph.01");
    else EXPECT_EQ(first, second);
  }
  const std::string long_title(120, 't');
  EXPECT_EQ(Draw(windows, long_title.c_str())->title, std::string(80, 't'));
  EXPECT_EQ(Draw(windows)->title, "Graph.01");  // a given title leaves the counter
}

TEST_F(GraphWindowsTest, OnlyBothSidesResizeTheWindow) {
  Draw(windows, "one", 6, 0);
  Draw(windows, "both", 6, 4);
  const std::vector<std::string> expected = {"open one",   "title one",  "show one", "open both",
                                             "title both", "size 6x4",   "show both"};
  EXPECT_EQ(views.calls, expected);
}

TEST_F(GraphWindowsTest, AutoSaveNames) {
  EXPECT_EQ(AutoSaveName("a*b*", 12), "a12b12");
  EXPECT_EQ(AutoSaveName("plain.qgf", 3), "plain.qgf");
  EXPECT_EQ(AutoSavePath("g*.qgf", 2, "/data/graphs"), "/data/graphs/g2.qgf");
  EXPECT_EQ(AutoSavePath("/abs/g*.qgf", 2, "/data/graphs"), "/abs/g2.qgf");
}

// The binary auto-save writes the numbered files in the PATH folder and nothing else: the
// program beside them is not touched.
TEST_F(GraphWindowsTest, AutoSaveWritesOnlyTheNumberedFiles) {
  testing_support::TempFolder folder;
  folder.Write("program.qpf", "graph 1\n# x\n");
  std::snprintf(runtime::Settings().path, sizeof runtime::Settings().path, "%s", folder.Path().c_str());
  datainstr::Environment().graph_save_format = 201;
  std::snprintf(datainstr::Environment().graph_save_pattern, 512, "g*.qgf");
  GraphWindowDocument* w = static_cast<GraphWindowDocument*>(Draw(windows));
  Draw(windows);
  EXPECT_EQ(w->export_file, folder.File("g1.qgf"));
  EXPECT_EQ(folder.Read("program.qpf"), "graph 1\n# x\n");
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder.Path())) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"g1.qgf", "g2.qgf", "program.qpf"}));
  EXPECT_EQ(folder.Read("g2.qgf").substr(0, 4), std::string("\x56\x56\x12\x12", 4));
  // A file that cannot be made is warning 1803; the graph is still shown.
  std::snprintf(datainstr::Environment().graph_save_pattern, 512, "no/such/folder/g*.qgf");
  views.calls.clear();
  EXPECT_EQ(testing_support::MessageNumberOf([&] { Draw(windows); }), 1803);
  EXPECT_EQ(views.calls.back(), "show Graph.03");
}

TEST_F(GraphWindowsTest, NotShownGraphsArePrintedAndSavedThenDropped) {
  testing_support::TempFolder folder;
  std::snprintf(runtime::Settings().path, sizeof runtime::Settings().path, "%s", folder.Path().c_str());
  datainstr::Environment().show_graphs = 0;
  datainstr::Environment().print_graphs = 1;
  datainstr::Environment().graph_save_format = 214;
  std::snprintf(datainstr::Environment().graph_save_pattern, 512, "kept.qgfz");
  Draw(windows, "hidden");
  EXPECT_EQ(windows.WindowCount(), 0u);
  EXPECT_EQ(windows.Current(), nullptr);
  EXPECT_EQ(views.calls.back(), "print hidden");
  EXPECT_GT(folder.Read("kept.qgfz").size(), 0u);
}

TEST_F(GraphWindowsTest, GraphFilesOpenIntoWindows) {
  testing_support::TempFolder folder;
  std::string alert;
  static std::string* seen = nullptr;
  seen = &alert;
  runtime::GetApplicationHooks().alert_box = [](const char* text) { *seen = text; };
  folder.Write("bad.qgf", std::string("\x56\x56\x12\x13\0\0\0\0\0\0\0\0", 12));
  EXPECT_EQ(OpenGraphWindow(windows, 201, folder.File("bad.qgf").c_str()), nullptr);
  EXPECT_EQ(alert, "File is not QGF format");
  EXPECT_EQ(windows.WindowCount(), 0u);
  EXPECT_EQ(OpenGraphWindow(windows, 201, folder.File("missing.qgf").c_str()), nullptr);
  EXPECT_EQ(OpenGraphWindow(windows, 214, folder.File("bad.qgf").c_str()), nullptr);
  EXPECT_TRUE(views.calls.empty());
  runtime::GetApplicationHooks().alert_box = nullptr;
  // Page sides in hundredths of an inch: 6 x 4 is taken; a negative or a 200-inch side is
  // not, and the graph opens without a fixed page.
  auto header = [](std::int32_t w, std::int32_t h) {
    std::string b("\x56\x56\x12\x12", 4);
    for (std::int32_t v : {w, h})
      for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i)));
    return b;
  };
  struct Case {
    std::int32_t w, h;
    bool sized;
  };
  for (const Case& c : {Case{600, 400, true}, Case{-600, 400, false}, Case{20000, 400, false},
                        Case{0, 400, false}, Case{600, 10000, true}}) {
    folder.Write("page.qgf", header(c.w, c.h));
    GraphWindowDocument* w = OpenGraphWindow(windows, 201, folder.File("page.qgf").c_str());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->complete);
    EXPECT_EQ(w->title, folder.File("page.qgf"));
    EXPECT_EQ(w->source->page_size_flag, c.sized) << c.w << " " << c.h;
    if (c.sized) {
      EXPECT_DOUBLE_EQ(w->source->page_width, c.w / 100.0 * 72);
    }
    windows.Close(w);
  }
  EXPECT_EQ(windows.WindowCount(), 0u);
  // A zipped graph written by a window opens into another.
  datainstr::Environment().graph_save_format = 214;
  graphics::GraphWindow* drawn = Draw(windows, "zipped");
  windows.ExportGraphFile(drawn, folder.File("z.qgfz").c_str(), 214, true);
  GraphWindowDocument* z = OpenGraphWindow(windows, 214, folder.File("z.qgfz").c_str());
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->format_code, 214);
  EXPECT_TRUE(windows.PlayIfComplete(*z, [](graphics::GraphSource&) {}));
}

TEST_F(GraphWindowsTest, FormatCodesOpenTheirFiles) {
  testing_support::TempFolder folder;
  const int codes[] = {142, 106, 104, 122, 128, 124, 134, 103, 108, 143, 141, 107, 129, 144,
                       135, 102, 121, 101, 136, 123, 130, 133, 127, 125, 126, 131, 3,   4,
                       8,   2,   201, 202, 203, 206, 209, 211, 212, 213, 210, 214, 6,   7};
  const std::string path = folder.File("format.out");
  for (int code : codes) {
    folder.Write("format.out", "old contents");
    std::FILE* f = OpenFileForFormat(path.c_str(), code);
    ASSERT_NE(f, nullptr) << code;
    std::fclose(f);
    EXPECT_EQ(folder.Read("format.out"), "") << code;  // emptied
  }
  EXPECT_FALSE(FormatIsBinary(122));
  EXPECT_TRUE(FormatIsBinary(214));
  EXPECT_EQ(OpenFileForFormat(folder.File("no/such/x").c_str(), 201), nullptr);
  EXPECT_EXIT(OpenFileForFormat(path.c_str(), 205), ::testing::ExitedWithCode(2), "");
}

// The window is closed by the user-interface thread while the interpreter thread is still
// recording: the recording goes on into the graph service's document, and the graph that
// ends without a window is saved and then dropped (run under AddressSanitizer).
TEST_F(GraphWindowsTest, ClosingAWindowWhileItsGraphIsRecorded) {
  testing_support::TempFolder folder;
  std::snprintf(runtime::Settings().path, sizeof runtime::Settings().path, "%s", folder.Path().c_str());
  datainstr::Environment().graph_save_format = 201;
  std::snprintf(datainstr::Environment().graph_save_pattern, 512, "closed*.qgf");
  std::atomic<int> stage{0};
  graphics::GraphWindow* recording = nullptr;
  std::thread interpreter([&] {
    recording = windows.BeginGraph(1, "busy", 6, 4);
    stage = 1;
    for (int i = 0; i < 20000; ++i) {
      recording->recorder->LineTo(i % 300, i % 200);
      if (i == 100) {
        while (stage.load() != 2) std::this_thread::yield();  // the window is gone from here on
      }
    }
    windows.EndGraph(recording);
  });
  while (stage.load() != 1) std::this_thread::yield();
  windows.Close(static_cast<GraphWindowDocument*>(windows.Current()));
  EXPECT_EQ(windows.WindowCount(), 0u);
  EXPECT_EQ(windows.ClosedRecordings(), 1u);
  stage = 2;
  interpreter.join();
  EXPECT_EQ(windows.ClosedRecordings(), 0u);
  EXPECT_EQ(windows.Current(), nullptr);
  EXPECT_GT(folder.Read("closed1.qgf").size(), 20000u);
  EXPECT_EQ(std::count(views.calls.begin(), views.calls.end(), "show busy"), 0);
  // The next graph makes a new window.
  datainstr::Environment().graph_save_format = 0;
  Draw(windows, "next");
  EXPECT_EQ(windows.WindowCount(), 1u);
}

}  // namespace
}  // namespace quob::graphwindows

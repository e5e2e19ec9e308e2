// The desktop's graph windows offscreen: a loaded graph opens a document window that paints
// it, a graph recorded on another thread opens, sizes and shows its window through the
// user-interface thread, and closing the window by its frame ends the graph window; the
// window's menu and tool commands (Change Layout's colour, the fixed size, Print into a PDF,
// Save Graph As a picture); under Xvfb a screenshot of the window in colour and in black
// and white for probe_graph_window_screenshot.py.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "app/editor/editor_prompts.h"
#include "app/graphwindows/qt/graph_window_widget.h"
#include "app/menus/file_type_table.h"
#include "app/painter_exporters.h"
#include "app/graphwindows/qt/qt_graph_window_views.h"
#include "framework/choosers/file_choosers.h"
#include "framework/menu_resource.h"
#include "framework/menus/menu_bar.h"
#include "framework/menus/qt/qt_tool_bar_view.h"
#include "framework/menus/tool_bar.h"
#include "framework/string_table.h"
#include "framework/printing/appl_printer.h"
#include "framework/printing/print_ui.h"
#include "framework/printing/qt/qt_printer_device.h"
#include "framework/qt/frame_window.h"
#include "graphics/graph_enums.h"
#include "graphics/graph_recorder.h"
#include "graphics/graph_source.h"
#include "graphics/json_graph.h"
#include "graphics/style_tables.h"
#include "instructions/data/unit_instructions.h"
#include "testing/qt/offscreen_application.h"
#include "testing/command_output.h"

namespace quob::graphwindows {
namespace {

using test_support::CommandOutput;

const auto* const g_environment = test_support::RegisterOffscreenApplication();

// Bars of one series (its id picks its fill style: 1 black, 2 blue); recorded in mode 1,
// the source's colour mode decides how they show.
void DrawBars(graphics::GraphRecorder& g, int mode = 0, int series = 1) {
  using namespace graphics;
  g.StartItem();
  g.FamilyBegin(1, 1, 12, LINESTYLE(3), GENERALMODE(mode), BARTYPE(2), 0.1);
  g.FamilyMapping(series);
  for (int e = 1; e <= 12; ++e) g.FamilyEntry(e, 0.2 + 0.05 * e);
  g.FamilySeriesData();
  g.FamilyEnd();
  g.EndItem();
}

int DrawnPixels(const QImage& image) {
  int drawn = 0;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) drawn += (image.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu;
  return drawn;
}

// Pixels whose channels differ: drawn in colour.
int ColouredPixels(const QImage& image) {
  int coloured = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      coloured += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 60;
    }
  return coloured;
}

//! Answers the save chooser with a path and the filter of a type code.
class ChooseTo : public framework::choosers::ChooserBackend {
 public:
  ChooseTo(std::string path, int code) : path_(std::move(path)), code_(code) { framework::choosers::SetChooserBackend(this); }
  ~ChooseTo() override { framework::choosers::SetChooserBackend(nullptr); }
  bool Choose(const framework::choosers::ChooserRequest& request, framework::choosers::ChooserAnswer& answer) override {
    ++asked;
    title = request.title;
    answer.filter = -1;
    for (std::size_t i = 0; i < request.filters.filters.size(); ++i) {
      codes.push_back(request.filters.filters[i].code);
      if (request.filters.filters[i].code == code_) answer.filter = static_cast<int>(i);
    }
    answer.path = path_;
    return !path_.empty();
  }
  int asked = 0;
  std::string title;
  std::vector<int> codes;  //!< the types offered, in order

 private:
  std::string path_;
  int code_;
};

//! The menu bar's items as the documents set them.
struct RecordedMenus : framework::menus::MenuBar {
  RecordedMenus() { framework::menus::SetMenuBar(this); }
  ~RecordedMenus() override { framework::menus::SetMenuBar(nullptr); }
  void SetItemText(int command, const std::string& text) override { texts[command] = text; }
  void EnableItem(int command, bool enable) override { enabled[command] = enable; }
  void CheckItem(int, bool) override {}
  void EnableSubMenuItems(int, int, bool) override {}
  std::map<int, std::string> texts;
  std::map<int, bool> enabled;
};

//! The frame's tool bar with the program's icons and tips, as the desktop installs it.
class FrameToolBar {
 public:
  explicit FrameToolBar(QToolBar* bar)
      : strings_(framework::StringTable::Parse(framework::ReadResource(QUOB_BIN_DIR "/", "string_table.txt"))),
        view_(bar, QUOB_BIN_DIR "/resources/icons", [this](int number) { return strings_.Text(number, 50); }, {}),
        tool_bar_(&view_) {
    framework::menus::SetToolBar(&tool_bar_);
  }
  ~FrameToolBar() { framework::menus::SetToolBar(nullptr); }
  FrameToolBar(const FrameToolBar&) = delete;
  FrameToolBar& operator=(const FrameToolBar&) = delete;
  framework::menus::qt::QtToolBarView& View() { return view_; }

 private:
  framework::StringTable strings_;
  framework::menus::qt::QtToolBarView view_;
  framework::menus::EToolBar tool_bar_;
};

class QtGraphWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    app.SetWindowSystem(&windows);
    windows.SetAlertSink([this](const char* text) { alerts.emplace_back(text); });
    frame = std::make_unique<framework::qt::FrameWindow>(app, QUOB_BIN_DIR "/");
    windows.Attach(frame.get(), frame->Mdi());
    frame->resize(1000, 700);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    graphs = std::make_unique<DesktopGraphWindows>(app, windows);
    app::InstallPainterExporters();  // the picture formats of Save Graph As
    app::InstallFileTypeTable();      // and their filters in the chooser
    kept_show = datainstr::Environment().show_graphs;
    datainstr::Environment().show_graphs = 1;
  }
  void TearDown() override {
    datainstr::Environment().show_graphs = kept_show;
    graphs.reset();
    QCoreApplication::processEvents();
    frame.reset();
    app.SetWindowSystem(nullptr);
  }
  //! A loaded graph of bars in a window on the screen.
  GraphFrameDocument* ShowBars() {
    GraphWindowDocuments& documents = graphs->Documents();
    GraphWindowDocument* window = documents.NewWindow();
    window->title = "bars.qgfz";
    graphics::JSONGraph recorder;
    recorder.BeginGraph(6, 4);
    DrawBars(recorder, 1, 2);
    auto source = std::unique_ptr<graphics::GraphSource>(recorder.MakeSource());
    source->colour_mode = 1;
    documents.SetSource(*window, std::move(source));
    documents.Show(*window);
    QTest::qWait(50);
    return graphs->Views().DocumentOf(*window);
  }
  framework::EApplication& app = *framework::EApplication::Current();
  framework::qt::QtWindowSystem windows;
  std::unique_ptr<framework::qt::FrameWindow> frame;
  std::unique_ptr<DesktopGraphWindows> graphs;
  int kept_show = 0;
  std::vector<std::string> alerts;
};

TEST_F(QtGraphWindows, ALoadedGraphIsPaintedAndTheFramesCloseEndsIt) {
  GraphWindowDocuments& documents = graphs->Documents();
  GraphWindowDocument* window = documents.NewWindow();
  window->title = "loaded.qgfz";
  graphics::JSONGraph recorder;
  recorder.BeginGraph(6, 4);
  DrawBars(recorder);
  documents.SetSource(*window, std::unique_ptr<graphics::GraphSource>(recorder.MakeSource()));
  documents.Show(*window);
  QTest::qWait(50);
  ASSERT_EQ(frame->Mdi()->subWindowList().size(), 1);
  QMdiSubWindow* sub = frame->Mdi()->subWindowList().front();
  EXPECT_EQ(sub->windowTitle(), QStringLiteral("loaded.qgfz"));
  EXPECT_GT(DrawnPixels(sub->widget()->grab().toImage()), 200);
  GraphFrameDocument* document = graphs->Views().DocumentOf(*window);
  ASSERT_NE(document, nullptr);
  EXPECT_TRUE(document->CanCopy());
  EXPECT_EQ(app.Active(), document);

  sub->close();  // as the user closes it
  QTest::qWait(50);
  EXPECT_EQ(documents.WindowCount(), 0u);
  EXPECT_EQ(graphs->Views().DocumentOf(*window), nullptr);
  EXPECT_TRUE(frame->Mdi()->subWindowList().empty());
  EXPECT_TRUE(app.Documents().empty());
}

// "Close All Graphs" sends its notification to every document: the graph windows close on
// it, as by their frames, and other windows stay.
TEST_F(QtGraphWindows, TheCloseGraphsNotificationClosesEveryGraphWindow) {
  GraphWindowDocuments& documents = graphs->Documents();
  for (const char* title : {"one.qgfz", "two.qgfz"}) {
    GraphWindowDocument* window = documents.NewWindow();
    window->title = title;
    graphics::JSONGraph recorder;
    recorder.BeginGraph(6, 4);
    DrawBars(recorder);
    documents.SetSource(*window, std::unique_ptr<graphics::GraphSource>(recorder.MakeSource()));
    documents.Show(*window);
  }
  QTest::qWait(50);
  ASSERT_EQ(frame->Mdi()->subWindowList().size(), 2);
  app.NotifyAll(GraphFrameDocument::kCloseGraphs, 0);
  QTest::qWait(50);
  EXPECT_EQ(documents.WindowCount(), 0u);
  EXPECT_TRUE(frame->Mdi()->subWindowList().empty());
  EXPECT_TRUE(app.Documents().empty());
}

// The interpreter's thread records; the window opens white, takes the recorded page's size
// and shows the graph when it ends.
TEST_F(QtGraphWindows, AGraphRecordedOnAnotherThreadOpensSizedAndShown) {
  GraphWindowDocuments& documents = graphs->Documents();
  std::atomic<bool> done{false};
  std::thread interpreter([&] {
    graphics::GraphWindow* window = documents.BeginGraph(0, "Sales", 4, 3);
    DrawBars(*window->recorder);
    documents.EndGraph(window);
    done = true;
  });
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  interpreter.join();
  QTest::qWait(50);
  ASSERT_EQ(frame->Mdi()->subWindowList().size(), 1);
  QMdiSubWindow* sub = frame->Mdi()->subWindowList().front();
  EXPECT_EQ(sub->windowTitle(), QStringLiteral("Sales"));
  const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
  EXPECT_EQ(sub->widget()->width(), static_cast<int>(std::lround(4 * dpi)));
  EXPECT_EQ(sub->widget()->height(), static_cast<int>(std::lround(3 * dpi)));
  EXPECT_GT(DrawnPixels(sub->widget()->grab().toImage()), 200);
  EXPECT_EQ(documents.WindowCount(), 1u);
}

// Change Layout (10061) and the colour tool code switch the shown graph between colour and
// black and white; the fixed-size tool code takes the view's size as the graph's page.
TEST_F(QtGraphWindows, ColourAndFixedSizeCommands) {
  GraphFrameDocument* document = ShowBars();
  ASSERT_NE(document, nullptr);
  QWidget* view = document->Widget();
  const QImage colour = view->grab().toImage();
  EXPECT_GT(ColouredPixels(colour), 200);
  RecordedMenus menus;
  document->UpdateMenus();
  EXPECT_EQ(menus.texts[10061], "Show As B+W");
  EXPECT_TRUE(menus.enabled[10010] && menus.enabled[10007] && menus.enabled[10024]);
  EXPECT_FALSE(menus.enabled[10023] || menus.enabled[10026] || menus.enabled[10031] || menus.enabled[10062]);
  ASSERT_TRUE(app.HandleCommand(10061));
  QTest::qWait(30);
  document->UpdateMenus();
  EXPECT_EQ(menus.texts[10061], "Show As Color");
  const QImage grey = view->grab().toImage();
  EXPECT_EQ(ColouredPixels(grey), 0);
  EXPECT_GT(DrawnPixels(grey), 200);  // still drawn, in greys
  EXPECT_EQ(document->Window().source->colour_mode, 0);
  app.HandleCommand(5);  // the tool button: back to colour
  QTest::qWait(30);
  EXPECT_GT(ColouredPixels(view->grab().toImage()), 200);

  // The tool bar "Graph" and its two-state buttons.
  framework::menus::ToolButton* table = nullptr;
  std::string name;
  ASSERT_TRUE(document->ToolBarSpec(table, name));
  EXPECT_EQ(name, "Graph");
  ASSERT_EQ(framework::menus::ButtonCount(table), 5);
  const int images[] = {121, 131, 104, 4001, 4003}, codes[] = {1, 2, 3, 4, 5};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(table[i].image, images[i]);
    EXPECT_EQ(table[i].command, codes[i]);
  }
  EXPECT_FALSE(table[4].flags & framework::menus::kButtonAlternate);  // shown in colour
  app.HandleCommand(5);
  EXPECT_TRUE(table[4].flags & framework::menus::kButtonAlternate);
  app.HandleCommand(5);
  EXPECT_FALSE(table[4].flags & framework::menus::kButtonAlternate);

  graphics::GraphSource& source = *document->Window().source;
  const bool fixed = source.page_size_flag;
  EXPECT_EQ(static_cast<bool>(table[3].flags & framework::menus::kButtonAlternate), fixed);
  app.HandleCommand(4);
  EXPECT_NE(source.page_size_flag, fixed);
  EXPECT_EQ(static_cast<bool>(table[3].flags & framework::menus::kButtonAlternate), !fixed);
  if (source.page_size_flag) {
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
    EXPECT_NEAR(source.page_width, view->width() * 72.0 / dpi, 1e-9);
    EXPECT_NEAR(source.page_height, view->height() * 72.0 / dpi, 1e-9);
  }
  struct Properties : editor::EditorPrompts {
    Properties() { editor::SetEditorPrompts(this); }
    ~Properties() override { editor::SetEditorPrompts(nullptr); }
    editor::ChosenFile ChooseFile(const std::string&, bool, const std::vector<int>&, const std::string&) override {
      return {};
    }
    bool AskYesNo(const std::string&) override { return false; }
    void Alert(const std::string&) override {}
    void AddRecentFile(const std::string&, int) override {}
    void ShowProperties(const std::string& name, const std::string& kind, const std::string&) override {
      shown = name + "|" + kind;
    }
    std::string shown;
  } properties;
  ASSERT_TRUE(app.HandleCommand(10016));
  EXPECT_EQ(properties.shown, "bars.qgfz|Graph");
  int number = 0;
  std::string topic;
  EXPECT_TRUE(document->HelpTopic(number, topic));
  EXPECT_EQ(number, 1400);
  EXPECT_EQ(topic, "graphwindows");
}

// Print (10010) on the graph printer into a PDF: one page, named after the window, the graph
// drawn on it; a PDF that cannot be written makes Print false.
TEST_F(QtGraphWindows, PrintPutsTheGraphOnOnePage) {
  GraphFrameDocument* document = ShowBars();
  ASSERT_NE(document, nullptr);
  namespace printing = framework::printing;
  printing::ApplPrinter& printer = printing::GraphPrinter();
  printing::PrinterDevice* kept_device = printer.Device();
  printing::PrintUi* kept_ui = printer.Ui();
  printing::ScriptedPrintUi ui;
  const std::string path = (std::filesystem::temp_directory_path() / "quob_graph_print.pdf").string();
  printing::qt::QtPrinterDevice device(QString::fromStdString(path));
  printer.SetDevice(&device);
  printer.SetUi(&ui);
  ASSERT_TRUE(app.HandleCommand(10010));
  EXPECT_EQ(ui.dialogs, 1);
  const std::string info = CommandOutput("pdfinfo " + path);
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  EXPECT_NE(info.find("bars.qgfz"), std::string::npos) << info;
  // Rendered at 20 dots an inch: the 6 by 4 inch graph at the top of a letter page.
  const std::string png = (std::filesystem::temp_directory_path() / "quob_graph_print").string();
  CommandOutput("pdftoppm -r 20 -png -singlefile " + path + " " + png);
  const QImage page(QString::fromStdString(png + ".png"));
  ASSERT_FALSE(page.isNull());
  EXPECT_GT(DrawnPixels(page.copy(0, 0, page.width(), page.height() / 2)), 40);
  EXPECT_GT(ColouredPixels(page), 20);
  EXPECT_EQ(DrawnPixels(page.copy(0, page.height() * 2 / 3, page.width(), page.height() / 4)), 0);

  printing::qt::QtPrinterDevice full(QStringLiteral("/dev/full"));
  printer.SetDevice(&full);
  EXPECT_FALSE(document->PrintGraph());
  EXPECT_TRUE(printer.Failed());
  printer.SetDevice(kept_device);
  printer.SetUi(kept_ui);
  std::remove(path.c_str());
  std::remove((png + ".png").c_str());
}

// Save Graph As (10007) offers the window's own format first and writes the chosen picture
// format at the view's size; a cancelled chooser writes nothing, a file that cannot be
// written is an alert.
TEST_F(QtGraphWindows, SaveGraphAsWritesThePictureAtTheViewsSize) {
  GraphFrameDocument* document = ShowBars();
  ASSERT_NE(document, nullptr);
  const std::string path = (std::filesystem::temp_directory_path() / "quob_graph_saved.png").string();
  std::remove(path.c_str());
  {
    ChooseTo cancel("", 211);
    EXPECT_FALSE(document->SaveAs());
    EXPECT_EQ(cancel.asked, 1);
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  ChooseTo chooser(path, 211);
  ASSERT_TRUE(app.HandleCommand(10007));
  EXPECT_TRUE(alerts.empty()) << alerts.front();
  EXPECT_EQ(chooser.title, "Save Graph As");
  EXPECT_EQ(chooser.codes, (std::vector<int>{214, 203, 202, 209, 210, 206, 211, 212, 213}));
  EXPECT_EQ(document->Window().export_file, path);
  ASSERT_TRUE(std::filesystem::exists(path));
  const QImage saved(QString::fromStdString(path));
  ASSERT_FALSE(saved.isNull());
  EXPECT_NEAR(saved.width(), document->Widget()->width(), 1);
  EXPECT_NEAR(saved.height(), document->Widget()->height(), 1);
  EXPECT_GT(ColouredPixels(saved), 200);
  // The recorded page is the graph's own again.
  EXPECT_DOUBLE_EQ(document->Window().source->page_width, 0);
  std::remove(path.c_str());
  // A file that cannot be written is an alert, and Save Graph As answers false.
  ChooseTo nowhere("/nonexistent-folder/graph.png", 211);
  EXPECT_FALSE(document->SaveAs());
  EXPECT_EQ(alerts.size(), 1u);
}

// Open loads a graph file chosen in "Open Graph" into the window, retitled with its
// path; a file that is not a graph leaves the window's graph as it was.
TEST_F(QtGraphWindows, OpenLoadsAGraphFileIntoTheWindow) {
  GraphFrameDocument* document = ShowBars();
  ASSERT_NE(document, nullptr);
  framework::choosers::SetChosenFileOpener([](std::FILE*& file, const char* path, int) {
    file = std::fopen(path, "rb");
    return file != nullptr ? 1 : -1;
  });
  const std::string saved = (std::filesystem::temp_directory_path() / "quob_graph_open.qgfz").string();
  {
    ChooseTo chooser(saved, 214);
    ASSERT_TRUE(document->SaveAs());
  }
  const std::string text = (std::filesystem::temp_directory_path() / "quob_graph_open.txt").string();
  std::ofstream(text) << "not a graph\n";
  {
    ChooseTo chooser(text, 201);
    EXPECT_FALSE(document->OpenWithDialog());
    EXPECT_EQ(chooser.title, "Open Graph");
    EXPECT_EQ(chooser.codes, (std::vector<int>{214, 201}));
  }
  EXPECT_EQ(document->Window().title, "bars.qgfz");
  EXPECT_TRUE(document->Window().complete);
  {
    ChooseTo chooser(saved, 214);
    ASSERT_TRUE(document->OpenWithDialog());
  }
  EXPECT_EQ(document->Window().title, saved);
  QTest::qWait(30);
  EXPECT_EQ(frame->Mdi()->subWindowList().front()->windowTitle().toStdString(), saved);
  EXPECT_GT(ColouredPixels(document->Widget()->grab().toImage()), 200);
  framework::choosers::SetChosenFileOpener(nullptr);
  std::remove(saved.c_str());
  std::remove(text.c_str());
}

// The context menu offers Copy, Print, Export and the colour item; its choice runs as the
// frame's command.
TEST_F(QtGraphWindows, ContextMenuSendsItsChoiceAsACommand) {
  GraphFrameDocument* document = ShowBars();
  ASSERT_NE(document, nullptr);
  QStringList offered;
  // The menu runs its own loop: a timer looks for it until it is up, then chooses.
  QTimer chooser;
  chooser.setInterval(10);
  QObject::connect(&chooser, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr || !menu->isVisible()) return;
    chooser.stop();
    for (QAction* action : menu->actions()) offered << action->text();
    menu->setActiveAction(menu->actions().back());  // the colour item
    QTest::keyClick(menu, Qt::Key_Return);
  });
  chooser.start();
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), document->Widget()->mapToGlobal(QPoint(20, 20)));
  QApplication::sendEvent(document->Widget(), &event);
  EXPECT_EQ(offered, (QStringList{"Copy", "Print", "Export", "Show As B+W"}));
  EXPECT_EQ(document->Window().source->colour_mode, 0);
}

// Under Xvfb: the frame with the graph window in colour, then in black and white, and the
// window's client rectangle with the colours of the first fill and line styles.
TEST_F(QtGraphWindows, TheToolBarShowsEveryButtonsPictureAndTheTwoStateButtonsTipsFollowTheirState) {
  FrameToolBar tools(frame->Tools());
  GraphFrameDocument* document = ShowBars();
  ASSERT_NE(document, nullptr);
  QApplication::processEvents();
  struct Button {
    int command;
    const char* tip;
  };
  const auto expect = [&](std::initializer_list<Button> buttons) {
    for (const Button& b : buttons) {
      SCOPED_TRACE(b.command);
      QAction* action = tools.View().ActionOf(b.command);
      ASSERT_NE(action, nullptr);
      EXPECT_EQ(action->toolTip().toStdString(), b.tip);
      EXPECT_FALSE(action->icon().isNull());
      EXPECT_FALSE(action->icon().pixmap(24, 24).isNull());
    }
  };
  const bool fixed = document->Window().source->page_size_flag;
  const char* free_tip = "Keep Graph Size";
  const char* fixed_tip = "Fit Graph to Window";
  expect({{1, "Save"}, {2, "Print"}, {3, "Copy"}, {4, fixed ? fixed_tip : free_tip}, {5, "Show As B+W"}});
  app.HandleCommand(5);  // black and white
  app.HandleCommand(4);  // the size switched
  QApplication::processEvents();
  expect({{4, fixed ? free_tip : fixed_tip}, {5, "Show As Color"}});
  app.HandleCommand(5);
  app.HandleCommand(4);
  QApplication::processEvents();
  expect({{4, fixed ? fixed_tip : free_tip}, {5, "Show As B+W"}});
}

TEST_F(QtGraphWindows, Screenshot) {
  const char* folder = std::getenv("QUOB_SCREENSHOT_DIR");
  if (!folder) GTEST_SKIP() << "run by testing/run_screenshot_test.sh under xvfb-run";
  FrameToolBar tools(frame->Tools());
  GraphFrameDocument* document = ShowBars();
  ASSERT_NE(document, nullptr);
  QTest::qWait(200);
  QApplication::processEvents();
  ASSERT_TRUE(frame->grab().toImage().save(QString(folder) + "/graph_window_colour.png"));
  app.HandleCommand(10061);
  QTest::qWait(200);
  QApplication::processEvents();
  ASSERT_TRUE(frame->grab().toImage().save(QString(folder) + "/graph_window_bw.png"));
  QWidget* view = document->Widget();
  const QPoint at = view->mapTo(frame.get(), QPoint(0, 0));
  std::ofstream json(std::string(folder) + "/graph_window.json");
  json << "{\"view\": [" << at.x() << ", " << at.y() << ", " << at.x() + view->width() << ", " << at.y() + view->height()
       << "], \"colours\": [";
  const char* separator = "";
  for (int style = 1; style <= 3; ++style) {
    for (const std::uint32_t c : {graphics::FillStyle(style).colour, graphics::LineStyle(style).colour}) {
      json << separator << "[" << (c & 0xFF) << ", " << ((c >> 8) & 0xFF) << ", " << ((c >> 16) & 0xFF) << "]";
      separator = ", ";
    }
  }
  json << "]}\n";
}

}  // namespace
}  // namespace quob::graphwindows

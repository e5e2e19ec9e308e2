// The program window over QScintilla, offscreen, with the real interpreter thread: Ctrl+L
// switches to local edit mode, and Stop during a long loop ends it at its next yield while
// the window and its tool bar stay live (the picture taken meanwhile shows Stop enabled);
// Print puts the program's lines into a PDF; a new window takes a dark scheme's colours, or
// the classic ones with LIGHTMODE 1.
#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QToolBar>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/quob_application.h"
#include "app/runs/qt/qt_program_window.h"
#include "app/runs/run_control.h"
#include "app/runs/run_output_channel.h"
#include "app/runs/run_windows.h"
#include "app/tests/app_test_support.h"
#include "framework/color_manager.h"
#include "framework/printing/appl_printer.h"
#include "framework/printing/print_ui.h"
#include "framework/printing/qt/qt_printer_device.h"
#include "framework/qt/qt_start.h"
#include "language/symbol_table.h"
#include "runtime/settings/settings_table.h"
#include "runtime/units/window_device.h"
#include "testing/qt/offscreen_application.h"

namespace quob::app::runs::qt {
namespace {

const auto* const g_environment = test_support::RegisterOffscreenApplication();

class QtProgramWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::ResetWindowRunState();
    application.StartUp(folder.File("quob.conf"));
    InstallWindowRunHooks();
    InstallInterpreterResetHook();
    application.StartWorkerThread();
    ASSERT_TRUE(Pump([] { return runtime::GetRunState().interactive.load(); }));
    window = std::make_unique<QtProgramWindow>();
    window->AssignNewName();
    run_stop = tools.addAction("Execute Instructions");
    window->on_tool_states = [this](const ToolStates& states) {
      run_stop->setEnabled(states[kRunStopButton].enabled);
      run_stop->setText(states.Tip(kRunStopButton));
    };
    window->UpdateToolStates();
    window->Widget().resize(400, 200);
    window->Widget().show();
    tools.show();
  }
  void TearDown() override {
    window->CloseRequest();
    window.reset();
    application.KillWorkerThread();
    RemoveWindowRunHooks();
    runtime::GetWindowDeviceHooks().reset_interpreter = nullptr;
    ResetRunWindows();
    runtime::ResetWindowRunState();
  }
  // Answers the interpreter's requests and Qt's events until the condition holds.
  template <typename Condition>
  bool Pump(Condition condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
      application.Windows().DispatchPending();
      QApplication::processEvents();
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  static double Passes() {
    language::SymbolEntry entry;
    if (language::GlobalSymbols().Find("PASSES", &entry) == nullptr || entry.value.object == nullptr) return -1;
    return static_cast<double>(*static_cast<std::int64_t*>(entry.value.object));
  }

  app_testing::TempFolder folder;
  QUOBAppl application{QUOB_BIN_DIR "/quob"};
  std::unique_ptr<QtProgramWindow> window;
  QToolBar tools;
  QAction* run_stop = nullptr;
};

// Print (10010) of a program window: its lines in a PDF, named after the window, with the
// standard footer.
TEST_F(QtProgramWindowTest, PrintPutsTheProgramIntoAPdf) {
  namespace printing = framework::printing;
  window->Editor().SetText("compute total = 1 + 2\ndisplay total\n");
  const std::string path = folder.File("program.pdf");
  printing::ApplPrinter& printer = printing::BasePrinter();
  printing::PrinterDevice* kept_device = printer.Device();
  printing::PrintUi* kept_ui = printer.Ui();
  printing::ScriptedPrintUi ui;
  printing::qt::QtPrinterDevice device(QString::fromStdString(path));
  printer.SetDevice(&device);
  printer.SetUi(&ui);
  static_cast<framework::EDocument&>(*window).Print();
  printer.SetDevice(kept_device);
  printer.SetUi(kept_ui);
  std::string text;
  if (FILE* pipe = ::popen(("pdftotext " + path + " -").c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    ::pclose(pipe);
  }
  const std::size_t first = text.find("compute total = 1 + 2");
  ASSERT_NE(first, std::string::npos) << text;
  EXPECT_NE(text.find("display total", first), std::string::npos);
  EXPECT_NE(text.find("Page 1 of document"), std::string::npos);
}

// A dark scheme of the platform: every role a dark grey but text, which is light.
struct DarkScheme : framework::ColourSource {
  framework::Colour RoleColour(framework::PaletteRole role) const override {
    switch (role) {
      case framework::PaletteRole::kText:
      case framework::PaletteRole::kButtonText: return framework::MakeColour(230, 230, 230);
      default: return framework::MakeColour(40, 40, 40);
    }
  }
};

// Under a dark scheme a new program window's text, line numbers and margin are dark; with
// LIGHTMODE 1 the next window takes the classic light colours whatever the scheme.
TEST_F(QtProgramWindowTest, DarkSchemeOrLightModeColoursANewWindow) {
  using Base = QsciScintillaBase;
  DarkScheme dark;
  application.SetColourSource(&dark);
  const auto back = [](QtProgramWindow& w, int style) {
    return static_cast<framework::Colour>(w.Widget().SendScintilla(Base::SCI_STYLEGETBACK, static_cast<unsigned long>(style)));
  };
  const auto fore = [](QtProgramWindow& w, int style) {
    return static_cast<framework::Colour>(w.Widget().SendScintilla(Base::SCI_STYLEGETFORE, static_cast<unsigned long>(style)));
  };
  const struct {
    int light_mode;
    framework::Colour page, text, numbers;
  } cases[] = {
      {0, framework::MakeColour(40, 40, 40), framework::MakeColour(230, 230, 230), framework::MakeColour(40, 40, 40)},
      {1, framework::classic::kWindow, framework::classic::kWindowText, framework::classic::kButtonFace},
  };
  for (const auto& c : cases) {
    runtime::Settings().light_mode = c.light_mode;
    QtProgramWindow w;
    w.AssignNewName();
    EXPECT_EQ(back(w, Base::STYLE_DEFAULT), c.page) << c.light_mode;
    EXPECT_EQ(back(w, 0), c.page) << c.light_mode;
    EXPECT_EQ(fore(w, 0), c.text) << c.light_mode;
    EXPECT_EQ(back(w, Base::STYLE_LINENUMBER), c.numbers) << c.light_mode;
    EXPECT_GT(w.Widget().SendScintilla(Base::SCI_GETMARGINWIDTHN, 0UL), 0) << "line numbers of LINENUMBERSOUT";
    w.CloseRequest();
  }
  runtime::Settings().light_mode = 0;
  application.SetColourSource(nullptr);
}

TEST_F(QtProgramWindowTest, CtrlLSwitchesToLocalEditMode) {
  QTest::keyClick(&window->Widget(), Qt::Key_L, Qt::ControlModifier);
  EXPECT_FALSE(window->Ready());
  EXPECT_FALSE(window->Tools()[kRunStopButton].enabled);
  EXPECT_FALSE(window->Tools()[kClearMemoryButton].enabled);
  EXPECT_STREQ(window->Tools().Tip(kReadyModeButton), "Switch to Ready Mode");
  EXPECT_FALSE(run_stop->isEnabled());
  // Enter now edits the text.
  QTest::keyClick(&window->Widget(), Qt::Key_Return);
  EXPECT_FALSE(RunPending());
  EXPECT_EQ(window->Editor().GetText(), "\n");
}

TEST_F(QtProgramWindowTest, StopEndsALongLoopWhileTheWindowStaysLive) {
  window->Editor().SetText("do i=1,1000000000\ncompute passes=i\nend do\n");
  window->Select(0, window->TextLength());
  QTest::keyClick(&window->Widget(), Qt::Key_Return);
  ASSERT_TRUE(RunPending());
  // The loop's variable is read only after the run: the interpreter thread writes it meanwhile.
  const auto running_until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  Pump([&] { return std::chrono::steady_clock::now() >= running_until; });
  ASSERT_TRUE(RunPending());
  // Meanwhile the tool bar repaints: its picture shows Stop, enabled.
  EXPECT_TRUE(run_stop->isEnabled());
  EXPECT_EQ(run_stop->text(), "Stop");
  const QImage picture = tools.grab().toImage();
  EXPECT_FALSE(picture.isNull());
  const std::filesystem::path shots = std::filesystem::path(QUOB_BIN_DIR) / "../screenshots/runs";
  std::filesystem::create_directories(shots);
  picture.save(QString::fromStdString((shots / "stop_during_run.png").string()));
  window->DoWindowToolCommand(kRunStopButton);
  ASSERT_TRUE(Pump([] { return !RunPending(); }));
  const double stopped = Passes();
  EXPECT_GT(stopped, 100);
  EXPECT_LT(stopped, 1e9);
  Pump([] { return true; });
  EXPECT_EQ(Passes(), stopped);  // no further pass
  EXPECT_EQ(run_stop->text(), "Execute Instructions");
}

}  // namespace
}  // namespace quob::app::runs::qt

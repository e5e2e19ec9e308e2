// The desktop: Qt started only here (never by a batch run), the frame maximised with its
// views installed, the settings and recent lists loaded before the mode loop and saved after it.
#include "app/qt/desktop_start.h"

#include <QAction>
#include <QGuiApplication>
#include <QSessionManager>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <span>

#include "framework/cursor_hook.h"
#include "app/globals/qt/global_list_window.h"
#include "app/graphwindows/qt/qt_graph_window_views.h"
#include "app/menus/application_menu.h"
#include "app/menus/program_menus.h"
#include "app/menus/qt/qt_program_menu_bar.h"
#include "app/qt/desktop_matrix_windows.h"
#include "app/qt/desktop_scratch_windows.h"
#include "app/qt/desktop_series_editors.h"
#include "app/qt/desktop_project_items.h"
#include "app/qt/desktop_text_windows.h"
#include "app/projects/qt/desktop_project_windows.h"
#include "app/qt/desktop_views.h"
#include "app/qt/frame_drops.h"
#include "app/runs/run_control.h"
#include "app/runs/run_output_channel.h"
#include "runtime/units/window_device.h"
#include "app/reports/qt/desktop_report_commands.h"
#include "app/reports/qt/report_window.h"
#include "app/qt/list_windows.h"
#include "app/find_in_files_hooks.h"
#include "app/qt/data_windows.h"
#include "app/qt/desktop_graph_files.h"
#include "framework/display_check.h"
#include "framework/metrics/qt/qt_font_metrics.h"
#include "framework/metrics/text_metrics.h"
#include "framework/qt/frame_cursors.h"
#include "framework/printing/qt/qt_printing_services.h"
#include "framework/qt/frame_window.h"
#include "framework/qt/palette_colour_source.h"
#include "framework/qt/qt_start.h"
#include "framework/qt/qt_window_system.h"

namespace quob::app::qt {

namespace fq = framework::qt;

namespace {
constexpr auto kThreadStopWait = std::chrono::milliseconds(2000);  // per thread at shutdown
constexpr int kStartPollMs = 10;      // the start waits for the interpreter thread's loop
constexpr int kStartPollLimit = 300;  // and opens the files without it after 3 seconds

// Project files open in project windows (other kinds as before); the project commands
// (New Project, Open Project, the Project menu) and News are the project windows'.
void InstallProjectWindows(QUOBAppl& application, projects::DesktopProjectWindows& projects) {
  constexpr int kProjectKind = 6;
  auto others = application.open_window;
  application.open_window = [&projects, others](const std::string& path, int kind, bool show) {
    if (kind == kProjectKind) return projects.OpenProject(path);
    return others && others(path, kind, show);
  };
  application.window_command = [&projects](int command) { return projects.DoCommand(command); };
}
}  // namespace

int RunDesktop(QUOBAppl& application, int argc, char** argv, const std::string& settings_path) {
  if (!framework::DisplayAvailable()) {
    application.Alert(framework::kCreateWindowFailed);
    return 1;
  }
  auto qt = fq::StartQtApplication(argc, argv);
  fq::QtWindowSystem windows;
  fq::PaletteColourSource colours;
  fq::QtFontMetrics metrics;
  framework::InstallTextMetrics(&metrics);
  application.SetWindowSystem(&windows);
  application.SetColourSource(&colours);
  application.Initialize();
  fq::InstallFrameCursorHook(application.ProgramFolder());
  int status = 0;
  {
    const fq::FrameTables tables = ApplicationFrameTables();
    fq::FrameWindow frame(application, application.ProgramFolder(), &tables);
    windows.Attach(&frame, frame.Mdi());
    const DesktopViews views(application, frame);
    framework::printing::qt::QtPrintingServices printing(&frame);
    graphwindows::DesktopGraphWindows graphs(application, windows);
    DesktopTextWindows texts(application, windows);
    const DesktopGraphFiles graph_files(application, graphs.Documents());
    globals::DesktopGlobalList global_list(application, windows);
    DesktopMatrixWindows matrices(application, windows);
    DesktopSeriesEditors series_editors(application, windows);
    matrices.ServeGlobalList(global_list);
    reports::DesktopReportWindows report_windows(application, windows);
    projects::DesktopProjectWindows project_windows(application, windows);
    const auto kept_open_window = application.open_window;
    InstallProjectWindows(application, project_windows);
    const reports::DesktopReportCommands report_commands(frame, application, report_windows, application.open_window,
                                                          application.window_command);
    DesktopScratchWindows scratches(application, windows);
    InstallScratchCommand(application, scratches);
    DesktopProjectItems project_items(application, texts, &graphs.Documents(), &report_windows);
    // A project's run goes to the interpreter thread when it runs handed work; otherwise
    // (interactive mode, whose thread reads the program windows) it runs here.
    project_windows.InstallUi(
        [&application](std::function<void()> run) {
          if (!application.Worker().SubmitWork(run)) run();
        },
        [&application] { return application.Worker().Thread(); });
    DesktopListWindows lists(application, windows);
    InstallFindHitOpener(&application);  // find-in-files results open in program windows
    DesktopDataWindows data_windows(application, lists);
    data_windows.create_series = [&series_editors] { return series_editors.OpenWorkspaceSeries(-1); };
    application.LoadAll(settings_path, application);
    application.ParseCommandLine(std::span<const char* const>(argv + (argc > 0 ? 1 : 0), argc > 0 ? argc - 1 : 0));
    // The windows' roles depend on the interpreter thread's interactive loop: the start's
    // files and windows wait for it.
    runs::InstallWindowRunHooks();
    runs::InstallInterpreterResetHook();
    QTimer start_windows;
    int start_polls = 0;
    QObject::connect(&start_windows, &QTimer::timeout, &frame, [&] {
      if (!runtime::GetRunState().interactive && ++start_polls < kStartPollLimit) return;
      start_windows.stop();
      texts.OpenAtStart();
    });
    start_windows.start(kStartPollMs);
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &frame, [&frame](QSessionManager& manager) {
      if (!frame.AnswerEndSession()) manager.cancel();
    });
    // MayQuit is asked after each event of the loop. The loop is left with exit, not quit:
    // quit would close every window (and so every document) and deliver its own events,
    // which ask MayQuit again.
    qt->SetAfterEvent([&application] {
      if (application.MayQuit()) QCoreApplication::exit(0);
    });
    FrameDrops drops(application, &frame);
    // The menus a running program puts on the menu bar; a choice is a frame command.
    QtProgramMenuBar program_menu_bar(frame.menuBar(), [&application](int command) { application.HandleCommand(command); });
    ProgramMenuTable program_menus(program_menu_bar);
    InstallProgramMenuHooks(&program_menus);
    application.show_menu_state = [&frame](const MenuModel& menus) {
      for (const MenuEntry& entry : ApplicationMenu()) {
        if (entry.kind != kItem) continue;
        if (QAction* action = frame.ActionOf(entry.command)) {
          action->setEnabled(menus.Enabled(entry.command));
          action->setCheckable(menus.Checked(entry.command) || action->isCheckable());
          action->setChecked(menus.Checked(entry.command));
        }
      }
    };
    frame.ShowAtStart();
    application.Start();  // the update check, at an interactive start only
    // Each pass of the mode loop runs the event loop with a fresh interpreter thread;
    // "&Batch Mode" ends a pass (MayQuit) and the next starts in the other mode.
    application.interactive_mode = true;
    application.RunModeLoop([&] { status = qt->exec() == 0 ? 0 : 1; });
    qt->SetAfterEvent(nullptr);
    InstallProgramMenuHooks(nullptr);
    application.show_menu_state = nullptr;
    application.window_command = nullptr;
    InstallFindHitOpener(nullptr);
    application.open_window = kept_open_window;
    application.Shutdown();
    runs::RemoveWindowRunHooks();
    runtime::GetWindowDeviceHooks().reset_interpreter = nullptr;
  }
  application.StopStartedThreads(kThreadStopWait);
  application.SetColourSource(nullptr);
  framework::InstallTextMetrics(nullptr);
  framework::SetCursorHook(nullptr);
  application.SetWindowSystem(nullptr);
  return status;
}

}  // namespace quob::app::qt

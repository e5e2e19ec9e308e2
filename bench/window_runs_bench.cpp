// Runs from program windows, headless (in-memory editor, real interpreter thread, this
// thread answering as the user-interface thread): the time from Enter to the first output
// line of DISPLAY 1 (median of 100), a million output lines into the output window with
// BUFFEROUT on and off beside the same program's batch run to a file, and the list of
// global variables opened over 100,000 names.
// Usage: window_runs_bench QUOB_PROGRAM [LINES]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/editor/memory_editor.h"
#include "app/globals/global_variable_list.h"
#include "app/quob_application.h"
#include "app/runs/quob_text_document.h"
#include "app/runs/run_control.h"
#include "app/runs/run_output_channel.h"
#include "app/runs/run_windows.h"
#include "language/symbol_table.h"
#include "runtime/settings/settings_table.h"
#include "runtime/units/window_device.h"

namespace runs = quob::app::runs;
using Clock = std::chrono::steady_clock;

namespace {

quob::app::QUOBAppl* g_app = nullptr;

template <typename Condition>
void Pump(Condition condition) {
  while (!condition()) {
    g_app->Windows().DispatchPending();
    std::this_thread::yield();
  }
  g_app->Windows().DispatchPending();
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Runs the window's whole text and answers the seconds until the run ended.
double RunAll(runs::QUOBTextDocument* input, runs::QUOBTextDocument* output, bool buffered) {
  quob::runtime::Settings().buffer_out = buffered ? 1 : 0;
  output->Editor().SetText("");
  input->Select(0, input->TextLength());
  const auto start = Clock::now();
  input->ExecuteInstructions();
  Pump([] { return !runs::RunPending(); });
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: window_runs_bench QUOB_PROGRAM [LINES]\n");
    return 2;
  }
  const std::string quob = std::filesystem::absolute(argv[1]).string();
  const long lines = argc > 2 ? std::atol(argv[2]) : 1000000;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "window_runs_bench";
  std::filesystem::create_directories(folder);
  quob::app::QUOBAppl application(quob.c_str());
  g_app = &application;
  application.StartUp((folder / "quob.conf").string());
  runs::InstallWindowRunHooks();
  runs::InstallInterpreterResetHook();
  application.StartWorkerThread();
  Pump([] { return quob::runtime::GetRunState().interactive.load(); });
  auto* input = new runs::QUOBTextDocument(runs::TextWindowKind::kProgram, std::make_unique<quob::editor::MemoryEditor>());
  input->AssignNewName();
  runs::SplitIOWindows();
  runs::QUOBTextDocument* output = runs::GetRunWindows().output_window;

  // Enter to the first output line.
  std::vector<double> latencies;
  for (int i = 0; i < 100; ++i) {
    input->Editor().SetText("display 1\n");
    output->Editor().SetText("");
    input->SetCaret(0);
    const auto start = Clock::now();
    input->ExecuteInstructions();
    Pump([&] { return output->Editor().GetText().find('\n') != std::string::npos; });
    latencies.push_back(Ms(Clock::now() - start));
    Pump([] { return !runs::RunPending(); });
  }
  std::sort(latencies.begin(), latencies.end());
  std::printf("Enter to the first line of DISPLAY 1: median %.3f ms (of 100; fastest %.3f, slowest %.3f)\n",
              latencies[50], latencies.front(), latencies.back());

  // A million lines: the window with BUFFEROUT on and off, and the batch run to a file.
  const std::string program = "do i=1," + std::to_string(lines) + "\ndisplay i\nend do\n";
  input->Editor().SetText(program);
  const double on = RunAll(input, output, true);
  const double off = RunAll(input, output, false);
  const std::filesystem::path file = folder / "lines.qpf";
  std::ofstream(file) << program;
  const auto start = Clock::now();
  const std::string command = "cd '" + folder.string() + "' && '" + quob + "' -run lines.qpf > /dev/null 2>&1";
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "the batch run failed\n");
  const double batch = std::chrono::duration<double>(Clock::now() - start).count();
  const double fastest = std::min({on, off, batch});
  const double n = static_cast<double>(lines);
  std::printf("%ld output lines, lines per second (ratio of time to the fastest):\n", lines);
  std::printf("  window, BUFFEROUT on   %12.0f  %.2f\n", n / on, on / fastest);
  std::printf("  window, BUFFEROUT off  %12.0f  %.2f\n", n / off, off / fastest);
  std::printf("  batch run to a file    %12.0f  %.2f\n", n / batch, batch / fastest);

  // The list of global variables over 100,000 names.
  for (int i = 0; i < 100000; ++i) {
    char name[17];
    std::snprintf(name, sizeof name, "G%06d", i);
    *static_cast<double*>(quob::language::DeclareGlobalVariable(name, 2)) = i;
  }
  const auto list_start = Clock::now();
  quob::app::globals::GlobalVariableList list;
  std::printf("List of Global Variables over %ld names: %.1f ms\n", list.RowCount(), Ms(Clock::now() - list_start));

  while (!runs::GetRunWindows().alive.empty()) {
    runs::QUOBTextDocument* w = runs::GetRunWindows().alive.back();
    w->CloseRequest();
    delete w;
  }
  application.KillWorkerThread();
  runs::RemoveWindowRunHooks();
  return 0;
}

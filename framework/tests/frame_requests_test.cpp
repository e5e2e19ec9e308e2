// The frame's requests from other threads: a modeless dialog made (its template loaded,
// or run modal when that fails) and destroyed, and a graph window exported.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "framework/application.h"
#include "framework/frame_requests.h"
#include "framework/headless_window_system.h"
#include "runtime/application_hooks.h"

namespace quob::framework {
namespace {

// Records each call as a letter: L load, M modal, C create, D destroy, E export; and
// whether every call ran on the user-interface thread.
struct Recorder : ModelessDialog, GraphExportTarget {
  bool names = true, has = false, loads = true, throws = false;
  std::string calls;
  std::thread::id ui = std::this_thread::get_id();
  std::atomic<bool> all_on_ui{true};
  void Note(char c) {
    calls += c;
    if (std::this_thread::get_id() != ui) all_on_ui = false;
  }
  bool NamesTemplate() const override { return names; }
  bool HasTemplate() const override { return has; }
  bool LoadTemplate() override { Note('L'); return has = loads; }
  void RunModal() override { Note('M'); }
  void CreateWindow() override { Note('C'); }
  void DestroyWindow() override { Note('D'); }
  void ExportForFileType(int file_type) override {
    Note('E');
    calls += std::to_string(file_type);
    if (throws) EApplication::ThrowError(4820);
  }
};

TEST(FrameRequests, ModelessDialogOnTheUserInterfaceThread) {
  struct Case {
    bool names, has, loads;
    const char* calls;
  } cases[] = {
      {true, false, true, "LC"},  // the template is loaded, then the window made
      {true, false, false, "LM"}, // no template: the named resource runs modal instead
      {true, true, true, "C"},    // a template from before
      {false, true, true, "C"},
      {false, false, true, ""},   // nothing to make
  };
  for (const Case& c : cases) {
    Recorder r;
    r.names = c.names, r.has = c.has, r.loads = c.loads;
    CreateModelessDialog(&r);
    EXPECT_EQ(r.calls, c.calls) << c.names << c.has << c.loads;
  }
  CreateModelessDialog(nullptr);
  DestroyModelessDialog(nullptr);
  ExportGraphWindow(nullptr, 3);
}

std::atomic<bool> g_worker_done{false};
Recorder* g_recorder = nullptr;

TEST(FrameRequests, AWorkerWaitsForTheFrameAndAnErrorEndsOnlyItsRequest) {
  EApplication& app = *EApplication::Current();
  HeadlessWindowSystem windows;
  app.SetWindowSystem(&windows);
  Recorder r;
  r.throws = true;
  g_recorder = &r;
  g_worker_done = false;
  runtime::EThread* worker = runtime::EThreadManager::StartThread([] {
    CreateModelessDialog(g_recorder);
    ExportGraphWindow(g_recorder, 7);  // raises 4820 on the user-interface thread
    DestroyModelessDialog(g_recorder);
    g_worker_done = true;
  });
  ASSERT_NE(worker, nullptr);
  worker->Resume();
  while (!g_worker_done.load()) {
    runtime::PumpMessages(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  worker->Join();
  app.SetWindowSystem(nullptr);
  EXPECT_EQ(r.calls, "LCE7D");
  EXPECT_TRUE(r.all_on_ui.load());
}

}  // namespace
}  // namespace quob::framework

// MED with windows: the program runs on a thread of its own as on the desktop; the test
// is the user, who edits, saves and closes the windows the host was given. With MOD the
// program waits until both windows are closed, then displays what the Save wrote.
#include "app/matrix_edit_instruction.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "app/batch_run.h"
#include "app/installed_services.h"
#include "app/tests/app_test_support.h"
#include "framework/application.h"
#include "framework/window_system.h"
#include "datawindows/editors/workspace_series_editor.h"
#include "interpreter/reader/interpreter_state.h"
#include "language/series.h"
#include "language/symbol_table.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/settings/settings_table.h"
#include "runtime/text/formatter.h"
#include "runtime/units/standard_units.h"
#include "runtime/units/window_device.h"

namespace quob::app {
namespace {

struct Shown {
  std::mutex lock;
  std::vector<std::unique_ptr<datawindows::MatrixSpread>> windows;
  std::vector<std::string> titles;
  std::size_t Count() {
    std::lock_guard<std::mutex> guard(lock);
    return windows.size();
  }
};

class MatrixEditRun : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallServices();
    runtime::ResetSettings();
    runtime::ApplyProgramStartSettings();
    runtime::CreateStandardUnits();
    runtime::SetErrorCallback(runtime::DefaultErrorCallback);
    runtime::GetRunState().uses_worker_thread = true;
    SetMatrixWindowHost([this](std::unique_ptr<datawindows::MatrixSpread> w, const std::string& title) {
      std::lock_guard<std::mutex> guard(shown.lock);
      shown.windows.push_back(std::move(w));
      shown.titles.push_back(title);
    });
  }
  void TearDown() override {
    SetMatrixWindowHost(nullptr);
    runtime::GetRunState().uses_worker_thread = false;
    runtime::ReleaseAllUnits();
    runtime::ResetFormatter();
    runtime::ResetSettings();
  }
  template <class Pred>
  static bool WaitFor(Pred pred, int rounds = 1000) {
    // The test's thread is the user-interface thread: it runs the windows' requests.
    for (int i = 0; i < rounds && !pred(); ++i) {
      framework::EApplication::Current()->Windows().DispatchPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return pred();
  }
  Shown shown;
  app_testing::TempFolder folder;
};

TEST_F(MatrixEditRun, ModalWindowsHoldTheProgramUntilBothClose) {
  folder.Write("med.qpf",
               "declare rect a(2,2)\ncompute a = ||1.0,2.0|3.0,4.0||\ndeclare vector b(3)\ncompute b = ||5.0,6.0,7.0||\n"
               "med(modal,window=\"Pick\") a b\ndisplay \"after\" a(1,2)\n");
  int status = -1;
  std::atomic<bool> done{false};
  std::thread program([&] {
    status = RunProgramFile(folder.File("med.qpf"));
    done = true;
  });
  const bool opened = WaitFor([&] { return shown.Count() == 2 && interp::GetInterpreterState().pause_count.load() == 2; });
  if (!opened) {
    shown.windows.clear();
    interp::GetInterpreterState().pause_count = 0;
    program.join();
  }
  ASSERT_TRUE(opened) << shown.Count() << " " << folder.Read("med.out");
  EXPECT_EQ(shown.titles[0], "Pick");
  datawindows::MatrixSpread& a = *shown.windows[0];
  EXPECT_EQ(a.Rows(), 2);
  EXPECT_EQ(shown.windows[1]->Rows(), 3);
  // The user edits (1, 2), saves and closes the first window: the program still waits.
  ASSERT_TRUE(a.StoreCellText(0, 1, "9.25"));
  ASSERT_TRUE(a.Save());
  shown.windows[0].reset();
  WaitFor([&] { return done.load(); }, 40);  // gives the program time it must not take
  EXPECT_FALSE(done.load());
  EXPECT_EQ(interp::GetInterpreterState().pause_count.load(), 1);
  shown.windows[1].reset();
  ASSERT_TRUE(WaitFor([&] { return done.load(); }));
  program.join();
  EXPECT_EQ(status, kRunCompleted);
  EXPECT_NE(folder.Read("med.out").find("9.25000"), std::string::npos) << folder.Read("med.out");
}

TEST_F(MatrixEditRun, WithoutModThePartDoesNotWaitAndASaveAfterEndIsRefused) {
  folder.Write("free.qpf", "declare rect a(2,2)\ncompute a = ||1.0,2.0|3.0,4.0||\nmed a\ndisplay \"on\"\nend(reset)\n");
  EXPECT_EQ(RunProgramFile(folder.File("free.qpf")), kRunCompleted) << folder.Read("free.out");
  EXPECT_NE(folder.Read("free.out").find("on"), std::string::npos);
  ASSERT_EQ(shown.Count(), 1u);
  ASSERT_TRUE(shown.windows[0]->StoreCellText(0, 0, "5"));
  std::vector<std::string> alerts;
  static std::vector<std::string>* seen = nullptr;
  seen = &alerts;
  auto saved = runtime::GetApplicationHooks().alert_box;
  runtime::GetApplicationHooks().alert_box = [](const char* text) { seen->push_back(text); };
  EXPECT_FALSE(shown.windows[0]->Save());  // END freed the array
  runtime::GetApplicationHooks().alert_box = saved;
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0], "The array no longer exists");
}

}  // namespace
}  // namespace quob::app

namespace quob::app {
namespace {

// While a program waits for a modal matrix window, the user edits a workspace series in
// its editor and saves it (Save is enabled during a pause); after the window closes the
// program finds the series two entries shorter.
TEST_F(MatrixEditRun, AWorkspaceSeriesSavedDuringAPauseIsWhatTheProgramReadsNext) {
  folder.Write("ws.qpf",
               "calendar(q) 2000:1\nallocate 2010:4\nset gdp 2001:1 2002:2 = t\ndeclare rect w(1,1)\ncompute w(1,1) = 1.0\n"
               "med(modal) w\ninquire(series=gdp) f l\ndisplay f l\n");
  std::atomic<bool> done{false};
  std::thread program([&] {
    RunProgramFile(folder.File("ws.qpf"));
    done = true;
  });
  ASSERT_TRUE(WaitFor([&] { return shown.Count() == 1 && interp::GetInterpreterState().pause_count.load() == 1; }));
  language::SymbolEntry entry{};
  ASSERT_TRUE(language::FindSymbol("GDP", &entry, 1));
  datawindows::QUOBTSEditDocument editor;
  ASSERT_TRUE(editor.LoadSeries(static_cast<language::SERIES*>(entry.value.object)->Number()));
  editor.InitValues();
  EXPECT_EQ(editor.Count(), 6);
  editor.HandleKey(datawindows::TSEditKey::kEnd);
  editor.RemoveValueCommand();
  editor.RemoveValueCommand();
  EXPECT_TRUE(editor.SaveEnabled());
  ASSERT_TRUE(editor.Save());
  shown.windows[0].reset();
  ASSERT_TRUE(WaitFor([&] { return done.load(); }));
  program.join();
  const std::string out = folder.Read("ws.out");
  EXPECT_NE(out.find("5 8"), std::string::npos) << out;
}

}  // namespace
}  // namespace quob::app

// The application object's interactive half without windows: the mode loop and "&Batch
// Mode", drops and opens by kind in both modes, and a dropped program that pauses for its
// menu while the user-interface thread stays free to answer it.
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/menus/program_menu_command.h"
#include "app/quob_application.h"
#include "app/tests/app_test_support.h"
#include "framework/choosers/file_choosers.h"
#include "framework/dialogs/tests/dialog_test_support.h"
#include "interpreter/instructions/user_dialogs.h"
#include "interpreter/reader/interpreter_state.h"
#include "language/symbol_table.h"
#include "runtime/application_hooks.h"
#include "runtime/units/window_device.h"
#include "runtime/search_folders.h"
#include "services/dialogs/fame_doc_dialog.h"
#include "services/findinfiles/file_examples_dialog.h"
#include "services/dialogs/oecd_dialog.h"
#include "testing/wait_for.h"

namespace quob::app {
namespace {

using namespace std::chrono_literals;
using app_testing::TempFolder;

using test_support::WaitFor;

void PauseForMenu(const interp::OptionRecord*) { ++interp::GetInterpreterState().pause_count; }

class ApplicationModes : public ::testing::Test {
 protected:
  void SetUp() override {
    application.StartUp(folder.File("quob.conf"));
    application.open_window = [this](const std::string& path, int kind, bool show) {
      opened.push_back({path, kind, show});
      return true;
    };
  }
  void TearDown() override {
    application.KillWorkerThread();
    interp::GetUserDialogHooks().menu_run = nullptr;
    runtime::GetRunState().uses_worker_thread = false;
  }
  struct Opened {
    std::string path;
    int kind;
    bool show;
  };
  TempFolder folder;
  QUOBAppl application{QUOB_BIN_DIR "/quob"};
  std::vector<Opened> opened;
};

TEST_F(ApplicationModes, BatchModeTwiceComesBackToInteractiveWithAFreshThread) {
  std::vector<bool> passes;
  std::vector<runtime::ThreadId> threads;
  int round = 0;
  application.RunModeLoop([&] {
    passes.push_back(application.interactive_mode.load());
    threads.push_back(application.InterpreterThread()->thread_id);
    if (round++ < 2) {
      application.HandleCommand(10110);  // unwinds with 0 inside the trap, no message
      EXPECT_TRUE(application.MayQuit());
    }
  });
  EXPECT_EQ(passes, (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(application.interactive_mode.load());
  EXPECT_FALSE(application.leave_loop_requested.load());
  EXPECT_EQ(application.InterpreterThread(), nullptr);  // stopped at the end of the loop
}

// New Project and News are the desktop's: its hook takes them; without one News is not
// handled quietly any more.
TEST_F(ApplicationModes, TheWindowCommandsGoToTheDesktopsHook) {
  EXPECT_FALSE(application.DoCommand(10095));
  std::vector<int> taken;
  application.window_command = [&taken](int command) {
    if (command != 10111 && command != 10095) return false;
    taken.push_back(command);
    return true;
  };
  EXPECT_TRUE(application.DoCommand(10111));
  EXPECT_TRUE(application.DoCommand(10095));
  EXPECT_EQ(taken, (std::vector<int>{10111, 10095}));
}

TEST_F(ApplicationModes, OpensByKindAndDropsInEachMode) {
  folder.Write("prog.qpf", "display \"ran\"\n");
  folder.Write("data.quo", "not really data");
  folder.Write("odd.zzz", "display \"odd ran\"\n");
  const std::string long_name = folder.File(std::string(560, 'p') + ".qpf");
  // Interactive: windows by kind, an unlisted extension as a program, names kept whole.
  application.DropFiles({folder.File("prog.qpf"), folder.File("data.quo"), folder.File("odd.zzz")});
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0].kind, 3);
  EXPECT_EQ(opened[1].kind, 101);
  EXPECT_EQ(opened[2].kind, 3);
  EXPECT_TRUE(opened[0].show);
  EXPECT_FALSE(application.OpenFile(long_name, 0));  // unreadable: "Can't Open", never a shorter name
  EXPECT_EQ(opened.size(), 3u);

  // Batch-from-menu: dropped files run as programs on the interpreter thread, the data file too.
  application.interactive_mode = false;
  application.StartWorkerThread();
  application.DropFiles({folder.File("odd.zzz")});
  ASSERT_TRUE(WaitFor([this] { return application.Worker().Finished() == 1; }));
  EXPECT_NE(folder.Read("odd.out").find("odd ran"), std::string::npos);
  EXPECT_EQ(opened.size(), 3u);
  EXPECT_FALSE(application.OpenFile(folder.File("prog.qpf"), 0));
  ASSERT_TRUE(WaitFor([this] { return application.Worker().Finished() == 2; }));
  EXPECT_NE(folder.Read("prog.out").find("ran"), std::string::npos);
}

// The fault this guards against: a dropped program that pauses must not run on the
// thread whose menus would release it.
TEST_F(ApplicationModes, ADroppedProgramThatPausesIsAnsweredFromTheMenu) {
  interp::GetUserDialogHooks().menu_run = &PauseForMenu;
  folder.Write("menu.qpf",
               "usermenu(action=define,title=\"Tools\") 1>>\"First\" 2>>\"Second\"\n"
               "usermenu\n"
               "display \"chosen\" %menuchoice\n");
  GetProgramMenuKeys().Record(1, 3, 44);
  application.interactive_mode = false;
  application.StartWorkerThread();
  application.DropFiles({folder.File("menu.qpf")});  // returns at once
  ASSERT_TRUE(WaitFor([] { return interp::GetInterpreterState().pause_count.load() > 0; }));
  EXPECT_TRUE(application.HandleCommand(30104));  // item 3 of the second menu
  ASSERT_TRUE(WaitFor([this] { return application.Worker().Finished() == 1; }));
  EXPECT_NE(folder.Read("menu.out").find("chosen 44"), std::string::npos) << folder.Read("menu.out");
  GetProgramMenuKeys().Clear(1);
}

TEST_F(ApplicationModes, ExitIsRefusedWhileADroppedProgramRunsUntilItIsStopped) {
  folder.Write("long.qpf", "do i=1,2000000000\n  compute x = i\nend do\n");
  application.interactive_mode = false;
  application.StartWorkerThread();
  application.DropFiles({folder.File("long.qpf")});
  ASSERT_TRUE(WaitFor([this] { return application.running.load(); }));
  EXPECT_FALSE(application.QueryClose());  // E&xit and the frame's close are ignored
  EXPECT_FALSE(application.QuitRequested());
  // Stop, pressed again until the run ends: the run clears a stop request that comes
  // before its first statement.
  ASSERT_TRUE(WaitFor([this] {
    application.InterpreterThread()->RequestCancel();
    return application.Worker().Finished() == 1;
  }));
  EXPECT_FALSE(application.running.load());
  EXPECT_TRUE(application.QueryClose());
}

TEST_F(ApplicationModes, TheMenuRefreshFollowsTheWindowsAndTheMode) {
  std::vector<bool> copy_enabled;
  application.show_menu_state = [&](const MenuModel& menus) { copy_enabled.push_back(menus.RuleEnabled(10024)); };
  application.UpdateMenus();
  EXPECT_FALSE(application.Menus().RuleEnabled(10024));  // no document window: "&Copy" grey
  EXPECT_TRUE(application.Menus().Enabled(10002));       // "&Open..." stays
  EXPECT_FALSE(application.Menus().Checked(10110));
  application.interactive_mode = false;
  application.UpdateMenus();
  EXPECT_TRUE(application.Menus().Checked(10110));       // "&Batch Mode" carries its check
  EXPECT_EQ(copy_enabled, (std::vector<bool>{false, false}));
}

// The lines a program window submits, as the window device reads them.
std::string g_typed_line;
std::int64_t TypedLine(void*, std::int64_t, std::string& out) {
  out = g_typed_line;
  return 1;
}

TEST_F(ApplicationModes, ALineTypedAfterBatchModeTwiceRunsOnTheNewThread) {
  int round = 0;
  int window = 0;
  application.RunModeLoop([&] {
    if (round++ < 2) {
      application.HandleCommand(10110);
      return;
    }
    // Back in interactive mode: a COMPUTE typed into the input window.
    runtime::GetWindowDeviceHooks().get_line_text = &TypedLine;
    runtime::GetInterpreterWindowGlobals().window_read = &window;
    g_typed_line = "compute typed = 6.5*2";
    runtime::QUOBApplRunState& run = runtime::GetRunState();
    run.next_position = 0;
    run.end_position = 1;
    run.run_pending = true;
    runtime::WakeWindowReader();
    EXPECT_TRUE(WaitFor([] {
      language::SymbolEntry entry;
      return language::GlobalSymbols().Find("TYPED", &entry) != nullptr && entry.value.object != nullptr &&
             *static_cast<double*>(entry.value.object) == 13.0;
    }));
  });
  runtime::GetWindowDeviceHooks().get_line_text = nullptr;
  runtime::GetInterpreterWindowGlobals().window_read = nullptr;
  EXPECT_EQ(round, 3);
}

// File Open through a chooser that answers a file and filter: the filters are the program's
// kinds in their order, the file opens shown by the chosen kind in either mode (a text
// never runs) and enters the recent files; a cancelled chooser opens nothing.
class AnsweringChooser : public framework::choosers::ChooserBackend {
 public:
  bool Choose(const framework::choosers::ChooserRequest& request, framework::choosers::ChooserAnswer& answer) override {
    asked = request;
    if (path.empty()) return false;
    answer.path = path;
    answer.filter = filter;
    return true;
  }
  std::string path;
  int filter = 0;
  framework::choosers::ChooserRequest asked;
};

// The two download commands of "Data Browsers" open their services' dialogs (cancelled here).
TEST_F(ApplicationModes, TheDataBrowserCommandsOpenTheServicesDialogs) {
  framework::dialogs::testing::DialogFixture dialogs;
  services::dialogs::RegisterOECDDialogDescription();
  services::dialogs::RegisterFameDocDescription();
  dialogs.runner.scripts.push_back(framework::dialogs::ScriptedDialogRunner::Press(2));
  dialogs.runner.scripts.push_back(framework::dialogs::ScriptedDialogRunner::Press(2));
  EXPECT_TRUE(application.DoCommand(10418));
  EXPECT_TRUE(application.DoCommand(10417));
  EXPECT_EQ(dialogs.runner.titles, (std::vector<std::string>{"OECD MEI Download", "Fame Browser Source"}));
  EXPECT_TRUE(framework::dialogs::testing::Alerts().empty());
}

// Haver, Find in Files and Update Procedures reach their services: no Haver database named,
// a cancelled search, no procedure folder.
// "Close All Graphs" sends the notification the graph windows close on to every document.
TEST_F(ApplicationModes, CloseAllGraphsNotifiesEveryDocument) {
  struct Seen : framework::EDocument {
    std::vector<int> codes;
    void Notify(int code, long) override { codes.push_back(code); }
  } first, second;
  application.AddDocument(&first);
  application.AddDocument(&second);
  EXPECT_TRUE(application.DoCommand(10705));
  for (const Seen* d : {&first, &second}) EXPECT_EQ(std::count(d->codes.begin(), d->codes.end(), 1024), 1);
  application.RemoveDocument(&first);
  application.RemoveDocument(&second);
}

// "Paste AND Execute" is on at start, turns the setting over and carries its check mark
// while it is on.
TEST_F(ApplicationModes, PasteAndExecuteTogglesWithItsCheckMark) {
  EXPECT_TRUE(application.paste_and_execute);
  for (const bool on : {false, true}) {
    EXPECT_TRUE(application.DoCommand(10704));
    EXPECT_EQ(application.paste_and_execute, on);
    EXPECT_EQ(application.Menus().Checked(10704), on);
    EXPECT_TRUE(application.Menus().Enabled(10704));
  }
}

TEST_F(ApplicationModes, TheServicesCommandsReachTheirServices) {
  framework::dialogs::testing::DialogFixture dialogs;
  services::findinfiles::RegisterFileExamplesDescription();
  runtime::ClearSearchFolders();
  dialogs.runner.scripts.push_back(framework::dialogs::ScriptedDialogRunner::Press(2));
  EXPECT_TRUE(application.DoCommand(10416));
  EXPECT_TRUE(application.DoCommand(10698));
  EXPECT_TRUE(application.DoCommand(10699));
  EXPECT_EQ(dialogs.runner.titles, std::vector<std::string>{"Find in Files"});
  EXPECT_EQ(framework::dialogs::testing::Alerts(),
            (std::vector<std::string>{"No Haver Database to Open\nUse OPEN HAVER <<root for database>>",
                                      "No Target Procedure Directory Available\nFix This in the Directory Tab of the "
                                      "Preferences"}));
}

TEST_F(ApplicationModes, FileOpenOpensTheChosenFileByTheChosenKind) {
  AnsweringChooser chooser;
  framework::choosers::SetChooserBackend(&chooser);
  const std::string program = folder.File("run.qpf");
  const std::string data = folder.File("d.quo");
  for (const std::string& path : {program, data}) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("x\n", file);
    std::fclose(file);
  }
  const struct {
    const std::string* path;
    int filter, kind, recent_code;
    bool interactive;
  } cases[] = {
      {&program, 0, 3, 2, true}, {&program, 0, 3, 2, false}, {&data, 6, 101, 101, true}, {&program, 5, 2, 2, false},
  };
  for (const auto& c : cases) {
    opened.clear();
    application.interactive_mode = c.interactive;
    chooser.path = *c.path;
    chooser.filter = c.filter;
    EXPECT_TRUE(application.HandleCommand(10002));
    ASSERT_EQ(opened.size(), 1u) << c.kind;
    EXPECT_EQ(opened[0].path, *c.path);
    EXPECT_EQ(opened[0].kind, c.kind);
    EXPECT_TRUE(opened[0].show);
    framework::RecentFile top;
    ASSERT_TRUE(application.GetFile(0, top));
    EXPECT_EQ(top.code, c.recent_code);
  }
  EXPECT_EQ(chooser.asked.title, "File to Open");
  std::vector<int> kinds;
  for (const auto& filter : chooser.asked.filters.filters) kinds.push_back(filter.code);
  EXPECT_EQ(kinds, (std::vector<int>{3, 6, 4, 5, 8, 2, 101, 201, 214, 7}));
  EXPECT_FALSE(chooser.asked.save);

  opened.clear();
  chooser.path.clear();
  EXPECT_FALSE(application.OpenFileDialog());
  EXPECT_TRUE(opened.empty());
  framework::choosers::SetChooserBackend(nullptr);
  application.interactive_mode = true;
}

TEST_F(ApplicationModes, FileOpenAndRecentOpenReportsGraphsAndDataByTheirTypeAndNoBinaryAsText) {
  framework::dialogs::testing::DialogFixture dialogs;
  AnsweringChooser chooser;
  framework::choosers::SetChooserBackend(&chooser);
  const auto write = [&](const std::string& name, const std::string& bytes) {
    const std::string path = folder.File(name);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
  };
  const std::string zip("PK\x03\x04\x14\x00", 6);
  const std::string report = write("r.qrfz", zip), graph = write("g.qgfz", zip), legacy = write("g.QGF", zip),
                    data = write("d.quo", zip), project = write("p.qprj", zip);
  const std::string binary = write("b.txt", zip), text = write("t.txt", "display 1\n");
  const struct {
    const std::string* path;
    int filter, kind;  // filter 0 is the program files', 5 the text files'
  } cases[] = {{&report, 0, 7}, {&graph, 5, 214}, {&legacy, 0, 201}, {&data, 0, 101}, {&project, 5, 6},
               {&text, 5, 2}, {&binary, 5, -1}};
  for (const auto& c : cases) {
    opened.clear();
    framework::dialogs::testing::Alerts().clear();
    chooser.path = *c.path;
    chooser.filter = c.filter;
    EXPECT_TRUE(application.HandleCommand(10002));
    if (c.kind < 0) {
      EXPECT_TRUE(opened.empty()) << *c.path;
      ASSERT_EQ(framework::dialogs::testing::Alerts().size(), 1u);
      EXPECT_NE(framework::dialogs::testing::Alerts()[0].find("holds binary data"), std::string::npos);
      continue;
    }
    ASSERT_EQ(opened.size(), 1u) << *c.path;
    EXPECT_EQ(opened[0].kind, c.kind) << *c.path;
    // A recent entry once taken as a text (code 2) opens by its type too.
    opened.clear();
    EXPECT_TRUE(application.OpenRecent(*c.path, 2));
    ASSERT_EQ(opened.size(), 1u) << *c.path;
    EXPECT_EQ(opened[0].kind, c.kind) << *c.path;
  }
  framework::choosers::SetChooserBackend(nullptr);
}

}  // namespace
}  // namespace quob::app

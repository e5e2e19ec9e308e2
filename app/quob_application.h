// The main program's application object: start-up without windows, the command line and
// the batch start.
#pragma once
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/interpreter_worker.h"
#include "app/menus/menu_model.h"
#include "framework/application.h"

namespace quob::app {

//! The one application object of the main program.
class QUOBAppl : public framework::EApplication {
 public:
  //! The program path as for EApplication (the running program's file when null).
  explicit QUOBAppl(const char* program_path = nullptr);
  ~QUOBAppl() override;

  static QUOBAppl* Current();  //!< the main program's application object, or null

  //! Start-up before the command line: clock seed, message file beside the program,
  //! defaults, the stored settings (read, never written here), the floating-point signal
  //! handler, the standard units and the default folder of relative file names.
  void StartUp(const std::string& settings_path);
  //! Takes the command line: the procedure library, the definitions, then runs every file
  //! as a program (without windows every start is a batch start). The exit status: 0 when
  //! every program ran to its end, 1 otherwise.
  int Run(const CommandLine& line);

  bool Busy() const { return busy_; }  //!< a program file is running

  //! The end of the desktop: the DEDIT question, then the recent lists and the state table
  //! into the settings file; a file that cannot be written is reported with its path and
  //! the previous file stays whole. The preferences table is written only on request.
  void Shutdown() override;
  bool ShutdownSaved() const { return shutdown_saved_; }  //!< the last Shutdown wrote the file
  const std::string& SettingsPath() const { return settings_path_; }
  void SetSettingsPath(std::string path) { settings_path_ = std::move(path); }

  void LoadLists(const runtime::SettingsFile& file) override;      //!< the search folders
  void SavePreferenceLists(runtime::SettingsFile& file) override;  //!< the search folders

  // The interactive half (the desktop). The run state below is shared with the
  // interpreter thread: each flag is written on one side and polled on the other.
  std::atomic<bool> interactive_mode{true};        //!< 0: batch-from-menu mode
  std::atomic<bool> leave_loop_requested{false};  //!< the message loop returns at its next check
  bool paste_and_execute = true;  //!< "Paste AND Execute": text a wizard inserts runs at once (on at start)

  //! Runs passes of the message loop, each with a fresh interpreter thread, until a pass
  //! ends without a mode switch; the interpreter thread is stopped at the end.
  void RunModeLoop(const std::function<void()>& message_loop);
  void StartWorkerThread();
  void KillWorkerThread();  //!< cooperative: error 1 at the next yield, then a join
  InterpreterWorker& Worker() { return worker_; }
  //! Errors raised off the interpreter thread only flag it while that thread exists.
  bool UsesInterpreterThread() const override { return worker_.Thread() != nullptr; }
  bool MayQuit() override { return leave_loop_requested.load(); }
  //! "&Batch Mode": stops the interpreter thread, resets the interpreter, switches the
  //! mode and unwinds the command with 0 (no message); the loop then starts the next pass.
  [[noreturn]] void SwitchMode();
  //! 10110 and the program-menu choices, then the framework's commands.
  bool DoCommand(int command) override;
  //! "&About QUOB...": the About box, modal.
  void About() override;

  //! File Open (10002): "File to Open" through the choosers on the program's kinds (3, 6, 4,
  //! 5, 8, 2, 101, 201, 214, 7); the file opens in a window of the chosen kind in either
  //! mode and enters the recent files (code 2 for a text). False when nothing was chosen.
  bool OpenFileDialog();
  //! Opens a file by its kind (0: from its extension) without showing it.
  bool OpenFile(const std::string& path, int kind) override { return OpenFileShown(path, kind, false); }
  //! Kinds 1 to 5 and 8: in batch-from-menu mode the file runs as a program on the
  //! interpreter thread (answer false); in interactive mode, and for the other kinds, the
  //! window opener opens it. A file that cannot be read is "Can't Open %s". The path is
  //! kept whole, whatever its length.
  bool OpenFileShown(const std::string& path, int kind, bool show);
  bool OpenRecent(const std::string& path, int kind) override;  //!< shown, and to the top of the list
  //! Files dropped on the frame: opened shown (a kind without a row counts as a program).
  void DropFiles(const std::vector<std::string>& paths);
  //! The menu refresh: the application's enabling rules into the menu model (shown by
  //! show_menu_state), then the active window's own commands.
  void UpdateMenus() override;
  const MenuModel& Menus() const { return menus_; }
  std::function<void(const MenuModel&)> show_menu_state;

  //! The windows' side of OpenFileShown (a text, project, report, data or graph window);
  //! none headless.
  std::function<bool(const std::string& path, int kind, bool show)> open_window;
  //! Opens the list of global variables (10305); none headless.
  std::function<void()> open_global_list;
  //! Opens the workspace's "List of Series" (10301); none headless.
  std::function<void()> open_series_list;
  //! The desktop's window commands (new project, news); true when taken. None headless.
  std::function<bool(int command)> window_command;

 private:
  bool busy_ = false;
  bool shutdown_saved_ = false;
  std::string settings_path_;
  InterpreterWorker worker_;
  MenuModel menus_;

  void RunOnInterpreterThread(const std::string& path);
};

//! Installs the handler of SIGFPE: a floating-point or integer arithmetic trap is an
//! internal fault (message on standard error, exit status 2).
void InstallFloatingPointSignalHandler();

}  // namespace quob::app

// The interactive half of the application object: the mode loop and its interpreter
// thread, the mode switch, and the opening of files from the command line, drops and the
// recent list.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/about_dialog.h"
#include "app/file_menu_commands.h"
#include "app/file_open_kind.h"
#include "app/menus/file_type_table.h"
#include "app/menus/program_menu_command.h"
#include "app/preferences_command.h"
#include "app/preferences/preferences_dialog.h"
#include "app/quob_application.h"
#include "app/service_commands.h"
#include "app/wizard_services.h"
#include "services/dialogs/oecd_dialog.h"
#include "app/runs/quob_text_document.h"
#include "services/browsers/fred_category_browser.h"
#include "app/runs/run_control.h"
#include "app/runs/run_windows.h"
#include "framework/choosers/file_choosers.h"
#include "interpreter/session/statement.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/units/window_device.h"

namespace quob::app {

namespace {

constexpr int kBatchModeCommand = 10110;
constexpr int kFileOpenCommand = 10002;
constexpr int kOECDDownloadCommand = 10418;  // "OECD MEI download..."
constexpr int kGlobalListCommand = 10305;    // "All S&ymbols"
constexpr int kFREDCategoriesCommand = 10414;  // "FRED(online)"
constexpr int kFREDSourcesCommand = 10415;     // "FRED(other sources)"
constexpr int kProgramKind = 3;
constexpr int kNewWindowCommand = 10004;
constexpr int kClearMemoryCommand = 10105;
constexpr int kSeriesListCommand = 10301;
constexpr int kUseForInputCommand = 10702;
constexpr int kUseForOutputCommand = 10703;
constexpr int kPasteAndExecuteCommand = 10704;  // "Paste AND Execute"
constexpr int kCloseAllGraphsCommand = 10705;  // "Close All &Graphs"
constexpr int kCloseGraphsNotification = 1024;  // on which graph windows close
constexpr int kBinaryNotText = 4951;

bool IsTextKind(int kind) { return (kind >= 1 && kind <= 5) || kind == 8; }

bool Readable(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return false;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

// The alert of a binary file asked for as a text.
std::string NotTextMessage(const std::string& path) {
  char format[256];
  char text[1400];
  runtime::FormatString(text, sizeof text, runtime::GetMessageText(kBinaryNotText, format, sizeof format),
                        path.c_str());
  return text;
}

}  // namespace

// Never on this thread: a program that pauses for the user is released by this thread's
// menus and windows, which must stay live.
void QUOBAppl::RunOnInterpreterThread(const std::string& path) {
  if (!Readable(path)) {
    Alert(("Can't Open " + path).c_str());
    return;
  }
  worker_.Submit(path);
  leave_loop_requested = false;
}

void QUOBAppl::StartWorkerThread() {
  worker_.Start(interactive_mode.load());
  SetInterpreterThread(worker_.Thread());
}

void QUOBAppl::KillWorkerThread() {
  SetInterpreterThread(nullptr);
  worker_.Stop();
}

void QUOBAppl::RunModeLoop(const std::function<void()>& message_loop) {
  for (;;) {
    const bool pass_interactive = interactive_mode.load();
    StartWorkerThread();
    message_loop();
    leave_loop_requested = false;
    if (interactive_mode.load() == pass_interactive) break;
  }
  KillWorkerThread();
}

void QUOBAppl::SwitchMode() {
  KillWorkerThread();
  interp::ResetInterpreter(false);
  interactive_mode = !interactive_mode.load();
  leave_loop_requested = true;
  ThrowError(0);
}

void QUOBAppl::About() {
  RegisterAboutDescription();
  AboutClass box;
  box.RunModal();
}

bool QUOBAppl::DoCommand(int command) {
  if (command == kBatchModeCommand) SwitchMode();
  if (command == kFileOpenCommand) {
    OpenFileDialog();
    return true;
  }
  if (IsProgramMenuCommand(command)) {
    DoProgramMenuCommand(command);
    runs::PauseReleased();
    return true;
  }
  switch (command) {
    case kNewWindowCommand:
      // A new untitled program window, made by the views (none headless).
      if (const auto& make = runs::GetRunWindows().make_window) {
        if (runs::QUOBTextDocument* window = make()) {
          window->AssignNewName();
          window->Activate();
        }
      }
      return true;
    case kClearMemoryCommand: runs::ClearMemory(); return true;
    case kPreferencesCommand: RunApplicationPreferences(); return true;
    case kUseForInputCommand: runs::UseForInput(); return true;
    case kUseForOutputCommand: runs::UseForOutput(); return true;
    case kCloseAllGraphsCommand: NotifyAll(kCloseGraphsNotification, 0); return true;
    case kPasteAndExecuteCommand:
      paste_and_execute = !paste_and_execute;
      UpdateMenus();
      return true;
    default: break;
  }
  if (DoServiceCommand(command)) return true;
  if (DoFileMenuCommand(*this, command)) return true;
  if (DoWizardCommand(command)) return true;
  if (command == kOECDDownloadCommand) {
    services::dialogs::RunOECDDialog();
    return true;
  }
  if (command == kGlobalListCommand && open_global_list) {
    open_global_list();
    return true;
  }
  if (command == kSeriesListCommand && open_series_list) {
    open_series_list();
    return true;
  }
  if (window_command && window_command(command)) return true;
  if (command == kFREDCategoriesCommand) {
    services::browsers::ShowFREDCategories();
    return true;
  }
  if (command == kFREDSourcesCommand) {
    services::browsers::ShowFREDSources();
    return true;
  }
  if (EApplication::DoCommand(command)) return true;
  // The text window commands go to the active window, which answers whether it took them.
  framework::EDocument* active = Active();
  return active != nullptr && active->OtherCommand(command);
}

void QUOBAppl::UpdateMenus() {
  const runtime::QUOBApplRunState& run = runtime::GetRunState();
  menus_.SetWindowMenus(Documents().empty() ? 0 : 1, UpdateChecksEnabled());
  MenuInputs inputs;
  inputs.run_pending = run.run_pending.load();  // the one pending flag both threads may touch
  inputs.paste_and_execute = paste_and_execute;
  inputs.input_window = runs::GetRunWindows().input_window != nullptr;
  inputs.read_window = runs::GetRunWindows().read_window != nullptr;
  menus_.UpdateMenus(inputs);
  menus_.Check(kBatchModeCommand, !interactive_mode.load());
  if (show_menu_state) show_menu_state(menus_);
  EApplication::UpdateMenus();
}

bool QUOBAppl::OpenFileShown(const std::string& path, int kind, bool show) {
  kind = OpeningKind(path, kind);
  if (IsTextKind(kind)) {
    if (!Readable(path)) {
      Alert(("Can't Open " + path).c_str());
      return false;
    }
    if (!interactive_mode.load()) {
      RunOnInterpreterThread(path);
      return false;
    }
    if (LooksBinary(path)) {
      runtime::AlertBox(NotTextMessage(path).c_str());
      return false;
    }
  }
  const bool opened = open_window && open_window(path, kind, show);
  if (opened && show && IsTextKind(kind)) AddFile(path, 2);
  return opened;
}

bool QUOBAppl::OpenFileDialog() {
  static constexpr int kKinds[] = {3, 6, 4, 5, 8, 2, 101, 201, 214, 7, 0};
  std::FILE* file = nullptr;
  const int status = framework::choosers::ChooseFileShell(file, "File to Open", kKinds, 0, 0);
  if (file != nullptr) std::fclose(file);  // the windows open the file again by its path
  if (status <= 0) return false;
  const std::string path = framework::choosers::CurrentFilePath();
  const int kind = OpeningKind(path, framework::choosers::GetLastChosenType());
  const bool text = IsTextKind(kind);
  if (!text && kind != 6 && kind != 7 && kind != 101 && kind != 201 && kind != 214) return true;
  if (text && LooksBinary(path)) {
    runtime::AlertBox(NotTextMessage(path).c_str());
    return true;
  }
  if (open_window && open_window(path, kind, true)) AddFile(path, text ? 2 : kind);
  return true;
}

bool QUOBAppl::OpenRecent(const std::string& path, int kind) {
  // An entry a text window once took for a report, a graph or a data file opens by its type.
  kind = OpeningKind(path, kind);
  OpenFileShown(path, kind, true);
  AddFile(path, kind);
  return true;
}

void QUOBAppl::DropFiles(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    if (!interactive_mode.load()) {
      RunOnInterpreterThread(path);  // any dropped file runs as a program in this mode
      continue;
    }
    int kind = FileTypeFromExtension(path);
    if (kind == kAnyFileType) kind = kProgramKind;
    OpenFileShown(path, kind, true);
  }
}

}  // namespace quob::app

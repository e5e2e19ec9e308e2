// "Directory...", "Page Setup..." and "Show Last Error".
#include "app/file_menu_commands.h"

#include <filesystem>
#include <system_error>

#include "app/runs/quob_text_document.h"
#include "app/runs/run_windows.h"
#include "framework/application.h"
#include "framework/choosers/file_choosers.h"
#include "framework/printing/appl_printer.h"
#include "runtime/settings/settings_table.h"
#include "runtime/units/window_device.h"

namespace quob::app {

namespace {

constexpr int kDirectoryCommand = 10001;
constexpr int kPageSetupCommand = 10011;
constexpr int kShowLastErrorCommand = 10201;

// The folder chooser starts at the current folder ("PATH", else the working folder); the
// folder chosen becomes "PATH" and goes to the top of the recent directories.
void ChooseCurrentFolder(framework::EApplication& application) {
  std::string folder = runtime::Settings().path;
  if (folder.empty()) {
    std::error_code ec;
    folder = std::filesystem::current_path(ec).string();
  }
  if (!framework::choosers::ChooseFolder(folder)) return;
  application.SetCurrentFolder(folder);
  framework::choosers::SetChooserFolder(folder);
}

// The caret goes to the start of the line the last run read, in the window it read from.
void ShowLastError() {
  runs::QUOBTextDocument* window = runs::GetRunWindows().read_window;
  if (window == nullptr) return;
  const auto length = window->Editor().Length();
  auto at = static_cast<editor::Position>(runtime::GetRunState().line_start);
  if (at > length) at = length;
  window->Activate();
  window->Select(at, at);
}

}  // namespace

bool DoFileMenuCommand(framework::EApplication& application, int command) {
  switch (command) {
    case kDirectoryCommand:
      ChooseCurrentFolder(application);
      return true;
    case kPageSetupCommand:
      framework::printing::BasePrinter().PageSetup(true);
      return true;
    case kShowLastErrorCommand:
      ShowLastError();
      return true;
    default:
      return false;
  }
}

}  // namespace quob::app

/*
 * Connects the framework's application object to the data-file windows through callbacks that may
 * be empty. Files from the command line, from drops and from the recent list go through the
 * three-argument OpenFile, which records a file only after it opened. StartUp stores the settings
 * path that Shutdown later saves the recent lists to, so without it nothing is saved.
 */
#include "datamanager/quobdata_application.h"

#include <cstdio>
#include <filesystem>

#include "datamanager/data_manager_about.h"
#include "datamanager/error_path.h"
#include "datamanager/labels_dialog.h"
#include "datamanager/start_files.h"
#include "datafiles/base_copy.h"
#include "datawindows/native_data_document.h"
#include "framework/choosers/file_choosers.h"
#include "runtime/file_chooser.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/settings/settings_file.h"
#include "runtime/text/formatter.h"
#include "runtime/units/standard_units.h"

namespace quob::datamanager {

namespace {
constexpr const char* kUnknownSwitch = "Unrecognizable Option %s\n";
constexpr int kSetLabels = 10506;

// The choosers open the chosen file through the data-file layer (asking before a file is
// replaced).
int OpenChosenDataFile(std::FILE*& file, const char* path, int flags) {
  return datafiles::OpenChosenFile(file, path, path, flags, true);
}
}

QUOBDataAppl::QUOBDataAppl(const char* program_path) : EApplication(program_path) {
  datawindows::QUOBDataDocument::SetCopyFilePrefix(kCopyFilePrefix);
}

QUOBDataAppl::~QUOBDataAppl() { runtime::ReleaseAllUnits(); }

void QUOBDataAppl::StartUp(const std::string& settings_path) {
  settings_path_ = settings_path;
  runtime::OpenMessageFile();  // without it every text reads "Unassigned %d"
  // Errors during the start go to the default callback; the last line switches to the alert box
  // once the rest is set up.
  runtime::SetErrorCallback(runtime::DefaultErrorCallback);
  runtime::SettingsFile file;
  if (file.Load(settings_path)) LoadMRUFromRegistry(file);
  runtime::CreatePrinterUnit();
  framework::choosers::SetChosenFileOpener(&OpenChosenDataFile);
  runtime::ChooseDataFile = &framework::choosers::ChooseDataFileAdapter;  // cancelled until a chooser is installed
  runtime::SetErrorCallback(runtime::AlertErrorCallback);
}

bool QUOBDataAppl::OpenCommandLineFiles() {
  const StartFiles start = SortStartTokens(Tokens());
  for (const std::string& option : start.unknown_switches) {
    char text[512];
    runtime::FormatString(text, sizeof text, kUnknownSwitch, option.c_str());
    Alert(text);
  }
  for (const std::string& path : start.files) OpenFile(path, kNativeDataCode, true);
  // The top of the frame's window list (the window opened last) is the active one.
  if (!Documents().empty()) ActivateDocument(Documents().back());
  return false;
}

bool QUOBDataAppl::OpenFile(const std::string& path, int code) { return OpenFile(path, code, true); }

bool QUOBDataAppl::OpenFile(const std::string& path, int /*code*/, bool activate) {
  // Calling an empty std::function throws, so a missing callback is tested first and counts as a
  // file that did not open.
  if (!open_data_file || !open_data_file(path, activate)) return false;
  std::error_code ec;
  // With the error code no exception is thrown, and on failure the path is recorded as given. From
  // the folder /home/u, "sub/../a.quo" is recorded as "/home/u/a.quo".
  const std::filesystem::path full = std::filesystem::absolute(path, ec);
  AddFile(ec ? path : full.lexically_normal().string(), kNativeDataCode);
  return true;
}

bool QUOBDataAppl::OpenRecent(const std::string& path, int code) {
  const bool opened = OpenFile(path, code, true);
  // On failure OpenFile returns before its own AddFile, so this call is what moves the entry up.
  AddFile(path, kNativeDataCode);  // to the top also when it failed
  return opened;
}

void QUOBDataAppl::DropFiles(const std::vector<std::string>& paths) {
  RunWithErrorPath([&] {
    for (const std::string& path : paths) OpenFile(path, kNativeDataCode, true);
  });
}

bool QUOBDataAppl::DoCommand(int command) {
  runtime::MemFreeTempAll();
  // Stays false when the body is left before it assigns a result.
  bool handled = false;
  RunWithErrorPath([&] {
    if (command == kSetLabels) {
      RunLabelsDialog();
      handled = true;
      return;
    }
    handled = (data_command && data_command(command)) || EApplication::DoCommand(command);
  });
  return handled;
}

MenuStates QUOBDataAppl::CurrentMenuStates() {
  // The optional stays in a local because ComputeMenuStates gets a pointer into it; null means
  // that no data file is active, even if other windows are open.
  const std::optional<FileWindowState> active = active_file_state ? active_file_state() : std::nullopt;
  return ComputeMenuStates(!Documents().empty(), active ? &*active : nullptr);
}

void QUOBDataAppl::UpdateMenus() {
  EApplication::UpdateMenus();
  if (show_menu_state) show_menu_state(CurrentMenuStates());
}

void QUOBDataAppl::About() { ShowDataManagerAbout(); }

bool QUOBDataAppl::SaveRecentLists() const {
  runtime::SettingsFile file;
  if (!file.Load(settings_path_)) return false;
  SaveMRUToRegistry(file);
  return file.Save(settings_path_);
}

void QUOBDataAppl::Shutdown() {
  // The flag takes the result of the save, so a second call after a success does nothing, while
  // one after a failure tries again.
  if (settings_path_.empty() || shutdown_saved_) return;
  shutdown_saved_ = SaveRecentLists();
}

}  // namespace quob::datamanager

// Start-up of the main program without windows.
#include "app/quob_application.h"
#include "app/wizard_services.h"

#include <cstdio>

#include "app/batch_run.h"
#include "app/installed_services.h"
#include "app/interactive_loop.h"
#include "app/preferences/preferences_model.h"
#include "app/preferences/search_list.h"
#include "datafiles/dedit/dedit.h"
#include "runtime/text/formatter.h"
#include "interpreter/reader/command_line_definitions.h"
#include "interpreter/reader/run_loop.h"
#include "numerics/random_generator.h"
#include "platform/arithmetic_trap.h"
#include "runtime/errors/error_report.h"
#include "runtime/units/file_device.h"
#include "runtime/search_folders.h"
#include "runtime/settings/settings_file.h"
#include "runtime/settings/settings_table.h"
#include "runtime/units/standard_units.h"
#include "runtime/text/string_utils.h"
#include "runtime/units/window_device.h"

namespace quob::app {

namespace {

// Builds up, runs and takes down the program's state around one application object. The
// constructor registers the object here so that plain functions handed out as callbacks can reach
// it through Current. StartUp has to come before Run, which relies on the settings, units and
// services it prepares. Run executes the files on the first thread, while files submitted to the
// worker go through RunFileOnInterpreterThread. Shutdown saves the settings, and the destructor
// stops the worker before it frees the units.
QUOBAppl* g_application = nullptr;

// Reads the setting at each query, so a changed path counts without installing the callback again.
const char* PathSetting() { return runtime::Settings().path; }

// A file run on the interpreter thread is a run like one from a window: the frame refuses
// to close while it lasts.
int RunFileOnInterpreterThread(const std::string& path) {
  QUOBAppl* application = QUOBAppl::Current();
  if (application != nullptr) application->running = true;
  const int status = RunProgramFile(path);
  if (application != nullptr) application->running = false;
  return status;
}

// Replaces the list instead of adding to it, so loading twice does not double the folders. Empty
// entries are skipped.
void LoadSearchList(const std::string& settings_path) {
  std::vector<std::string> folders;
  runtime::LoadListSetting(runtime::SearchSettingTable()[0], folders, settings_path);
  runtime::ClearSearchFolders();
  for (const std::string& folder : folders)
    if (!folder.empty()) runtime::AddSearchFolder(folder.c_str());
}

}  // namespace

// The text and the exit status of an internal fault.
void InstallFloatingPointSignalHandler() {
  // Status 2 keeps an internal fault apart from the 0 and 1 that Run answers.
  platform::InstallArithmeticTrapHandler("## Program Bug: arithmetic trap (SIGFPE)\n", 2);
}

QUOBAppl::QUOBAppl(const char* program_path)
    : EApplication(program_path), worker_(&RunFileOnInterpreterThread, &InteractiveInterpreterLoop) {
  g_application = this;
}

QUOBAppl::~QUOBAppl() {
  // The interpreter thread must have ended before the units it may be using are released.
  KillWorkerThread();
  // Clears the registration only if it is still this object's own; a later object stays
  // registered.
  if (g_application == this) g_application = nullptr;
  // The DEDIT file holds its unit: it goes first, so that nothing is left over freed units.
  datafiles::ResetDedit();
  runtime::ReleaseAllUnits();
}

QUOBAppl* QUOBAppl::Current() { return g_application; }

void QUOBAppl::StartUp(const std::string& settings_path) {
  settings_path_ = settings_path;
  numerics::SeedRandom(0);
  // Without the message file every error still reports its number: say so once.
  if (!runtime::OpenMessageFile())
    std::fputs("quob: the message file quoberrs.msg was not found; messages will show as numbers\n", stderr);
  runtime::SetErrorCallback(runtime::DefaultErrorCallback);
  // Defaults go in first so that the stored settings, read next, override them.
  runtime::ApplyProgramStartSettings();
  runtime::LoadSettingsFromRegistry(settings_path);
  LoadSearchList(settings_path);
  InstallFloatingPointSignalHandler();
  runtime::CreateStandardUnits();
  runtime::SetCurrentFolderQuery(PathSetting);
  InstallServices();
  InstallWizardServices();
}

int QUOBAppl::Run(const CommandLine& line) {
  runtime::StartupSettings& settings = runtime::Settings();
  // Without the option the stored procedure library stays in force. The size less one leaves room
  // for the terminating zero.
  if (line.proc_given) runtime::CopyStringN(settings.proc, line.proc.c_str(), sizeof settings.proc - 1);
  for (const std::string& definition : line.definitions) interp::AddCommandLineDefinition(definition);
  runtime::GetRunState().interactive = false;
  // The files run on the calling thread here, not on the worker, so the first thread is named as
  // the interpreter's.
  SetInterpreterThread(FirstThread());
  busy_ = true;
  const int status = RunProgramFiles(line.files);
  busy_ = false;
  return status;
}

void QUOBAppl::LoadLists(const runtime::SettingsFile& file) { app::LoadSearchList(file); }

void QUOBAppl::SavePreferenceLists(runtime::SettingsFile& file) { SaveSearchList(file); }

void QUOBAppl::Shutdown() {
  datafiles::CloseDeditAtShutdown();
  // The result is kept so that ShutdownSaved can still answer after the alert is closed.
  shutdown_saved_ = SaveAll(settings_path_, *this);
  if (!shutdown_saved_) {
    char format[256];
    char text[1024];
    runtime::FormatString(text, sizeof text, runtime::GetMessageText(kSettingsNotWritten, format, sizeof format),
                          settings_path_.c_str());
    Alert(text);
  }
}

}  // namespace quob::app

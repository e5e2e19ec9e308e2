// The services' menu commands.
#include "app/service_commands.h"

#include "datawindows/dlx_series_browser.h"
#include "datawindows/fame_series_browser.h"
#include "services/findinfiles/file_examples_dialog.h"
#include "services/updater/proc_update_dialog.h"

namespace quob::app {

namespace {
// These numbers must equal the ones the menus send, and a new one also needs its case in
// DoServiceCommand.
constexpr int kHaverDatabaseCommand = 10416;  // "Haver DLX database..."
constexpr int kFameDatabaseCommand = 10417;   // "Fame database..."
constexpr int kFindInFilesCommand = 10698;    // "Find in Files..."
constexpr int kUpdateProceduresCommand = 10699;  // "Update Procedures..."
}  // namespace

// True says that the command belongs here, not that its dialog achieved anything: 10416 gives true
// even when no database is named.
bool DoServiceCommand(int command) {
  switch (command) {
    case kHaverDatabaseCommand: datawindows::RunDLXBrowser(); return true;
    case kFameDatabaseCommand: datawindows::RunFAMEBrowser(); return true;
    case kFindInFilesCommand: services::findinfiles::RunFileExamplesDialog(); return true;
    case kUpdateProceduresCommand: services::updater::RunProcUpdaterDialog(); return true;
    // False leaves the command for the caller to handle elsewhere.
    default: return false;
  }
}

}  // namespace quob::app

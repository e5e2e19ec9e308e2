// Start-up of the services' dialogs.
#include "services/dialogs/service_dialogs.h"

#include "services/dialogs/fame_doc_dialog.h"
#include "services/dialogs/fame_password_dialog.h"
#include "services/dialogs/oecd_dialog.h"
#include "services/dialogs/oecd_download_ui_hooks.h"
#include "services/dialogs/secret_password_store.h"
#include "services/findinfiles/file_examples_dialog.h"
#include "services/updater/proc_update_dialog.h"

namespace quob::services::dialogs {

// Makes the services' dialogs ready for use: first their descriptions, then the download's hooks
// and the password store. It must run before the first of these dialogs opens, because a dialog
// finds its description by name.
void InstallServiceDialogs() {
  RegisterOECDDialogDescription();
  RegisterFameDocDescription();
  RegisterFamePasswordDescription();
  findinfiles::RegisterFileExamplesDescription();
  updater::RegisterProcUpdateDescription();
  InstallOECDDownloadUiHooks();
  InstallSecretPasswordStore();
}

}  // namespace quob::services::dialogs

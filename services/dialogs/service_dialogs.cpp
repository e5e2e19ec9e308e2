// Start-up of the services' dialogs.
#include "services/dialogs/service_dialogs.h"

#include "services/dialogs/fame_doc_dialog.h"
#include "services/dialogs/oecd_dialog.h"
#include "services/dialogs/oecd_download_ui_hooks.h"

namespace quob::services::dialogs {

void InstallServiceDialogs() {
  RegisterOECDDialogDescription();
  RegisterFameDocDescription();
  InstallOECDDownloadUiHooks();
}

}  // namespace quob::services::dialogs

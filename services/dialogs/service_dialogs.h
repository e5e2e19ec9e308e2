// What the desktop calls at start-up for the services' dialogs.
#pragma once

namespace quob::services::dialogs {

//! Registers the descriptions "OECDDialog", "FameDocDialog", "FamePasswordDialog",
//! "FileExamplesDialog" and "ProcUpdateDialog", gives the OECD download the desktop's hooks
//! (after the progress box and the message boxes are installed), and keeps the FAME server
//! password in the Secret Service.
void InstallServiceDialogs();

}  // namespace quob::services::dialogs

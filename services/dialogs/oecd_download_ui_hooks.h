// The desktop's hooks of the OECD download: its alerts are blocking requests that show a
// message box on the user-interface thread, its progress calls go to the download
// thread's own progress box, whose updates are posted there. The download thread never
// touches a window.
#pragma once

namespace quob::services::dialogs {

//! Replaces the download's headless hooks (start-up of the desktop).
void InstallOECDDownloadUiHooks();

}  // namespace quob::services::dialogs

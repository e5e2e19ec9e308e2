// "Pre&ferences..." (10108) on the running application's settings file, and the hook
// through which the procedure updater opens it.
#pragma once

namespace quob::app {

//! Runs the preferences dialog of the running application; nothing without one. True
//! when OK was pressed.
bool RunApplicationPreferences();
//! Points the procedure updater's run_preferences at the dialog (false: at nothing).
void InstallPreferencesHook(bool install);

}  // namespace quob::app

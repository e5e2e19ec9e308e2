#include "app/preferences_command.h"

#include "app/preferences/preferences_dialog.h"
#include "app/quob_application.h"
#include "services/updater/proc_update_dialog.h"

namespace quob::app {

bool RunApplicationPreferences() {
  QUOBAppl* application = QUOBAppl::Current();
  return application != nullptr && RunPreferencesDialog(*application, application->SettingsPath());
}

void InstallPreferencesHook(bool install) {
  void (*open)() = [] { RunApplicationPreferences(); };
  services::updater::GetUpdaterHooks().run_preferences = install ? open : nullptr;
}

}  // namespace quob::app

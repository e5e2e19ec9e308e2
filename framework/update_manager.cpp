// Starting the update checker as the application's answers say.
#include "framework/update_manager.h"

#include "framework/application.h"
#include "framework/ui_request.h"
#include "runtime/application_hooks.h"

namespace quob::framework {

namespace {
// Not owned: replacing the pointer deletes nothing, so whoever installs a checker keeps it alive
// while it is installed.
UpdateChecker* g_checker = nullptr;
}

void SetUpdateChecker(UpdateChecker* checker) { g_checker = checker; }
UpdateChecker* InstalledUpdateChecker() { return g_checker; }

void EUpdateManager::SetAppcastURL() {
  const char* url = AppcastURL();
  // A null address leaves the checker's own setting alone; an empty string is still handed over.
  if (url != nullptr && g_checker != nullptr) g_checker->SetAppcastURL(url);
}

bool EUpdateManager::Start() {
  SetAppcastURL();
  // The address has already gone over by now, even when checks are disabled or a repeated start
  // ends here.
  if (!UpdateChecksEnabled() || g_checker == nullptr || started != 0) return false;
  // Registered before Init, which starts the checks, so the first update found already reaches the
  // callback.
  if (!UserInstallsUpdates()) g_checker->SetFoundUpdateCallback(&FoundUpdateCallback);
  g_checker->SetAutomaticChecks(true);
  g_checker->Init();
  started = 1;
  return true;
}

bool EUpdateManager::CheckForUpdates() {
  if (UpdateChecksEnabled() && g_checker != nullptr) g_checker->CheckWithUi();
  return true;
}

void EUpdateManager::FoundUpdateCallback() {
  static constexpr const char* kNote =
      "Newer Version is Available.\nContact your IT Staff to Handle This.\nDon't Select <<Get Update>> in the Next "
      "Dialog";
  // Set before the note: without an application, the alert box runs on the calling thread.
  if (g_checker != nullptr) g_checker->SetCheckInterval(kUpdateCheckInterval);
  // The checker's thread does not wait for the note: the user-interface thread shows it.
  if (EApplication::Current() != nullptr) SendUiRequest(UiRequest{[] { runtime::AlertBox(kNote); }, UiRequestMode::kPosted});
  else runtime::AlertBox(kNote);
}

}  // namespace quob::framework

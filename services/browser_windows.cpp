// The installed shower of the services' list windows.
#include "services/browser_windows.h"

namespace quob::services {

namespace {
BrowserShower g_shower = nullptr;
}

void SetBrowserShower(BrowserShower shower) { g_shower = shower; }

void ShowBrowserWindow(std::unique_ptr<framework::documents::EListDocument> window) {
  if (g_shower != nullptr) g_shower(std::move(window));
}

}  // namespace quob::services

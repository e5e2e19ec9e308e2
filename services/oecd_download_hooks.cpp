// The headless hooks of the download.
#include "services/oecd_download_hooks.h"

#include "runtime/application_hooks.h"
#include "runtime/progress_hooks.h"
#include "runtime/thread_manager.h"

namespace quob::services {

namespace {

OECDDownloadHooks Headless() {
  // The entries are matched to the struct's members by position. Several have the same signature,
  // so two in the wrong order would still compile.
  return {
      [](const char* text) { runtime::AlertBox(text); },
      [](const char* title) { runtime::ProgressBegin(title); },
      [](double first, double last) { runtime::ProgressRange(first, last); },
      [](double value) { runtime::ProgressStep(value); },
      [](const char* text) { runtime::ProgressText(text); },
      [] { runtime::ProgressEnd(); },
      [] {
        runtime::PumpMessages(1);
        // Null when the calling thread is not one of the manager's; the download then can't be
        // cancelled here. The thrown int is caught in OECDDownloadWorker.
        const runtime::EThread* thread = runtime::EThreadManager::FindCallingThread();
        if (thread != nullptr && thread->CancelSet()) throw 1;
      },
  };
}

}  // namespace

OECDDownloadHooks& GetOECDDownloadHooks() {
  static OECDDownloadHooks hooks = Headless();
  return hooks;
}

// Overwrites the one shared object, so references already taken see the change.
void ResetOECDDownloadHooks() { GetOECDDownloadHooks() = Headless(); }

}  // namespace quob::services

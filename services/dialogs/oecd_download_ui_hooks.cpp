// The desktop's hooks of the OECD download.
#include "services/dialogs/oecd_download_ui_hooks.h"

#include <string>

#include "framework/dialogs/message_boxes.h"
#include "framework/progress/progress_box.h"
#include "framework/ui_request.h"
#include "runtime/application_hooks.h"
#include "runtime/thread_manager.h"
#include "services/oecd_download_hooks.h"

namespace quob::services::dialogs {
namespace {

using framework::progress::CallingProgressState;

// Connects the download to the desktop by filling its table of hooks. Alerts travel as blocking
// requests, progress calls go to the state of the calling thread, and Yield turns a cancel request
// into an exception.
void Alert(const char* text) {
  std::string message(text);
  framework::SendUiRequest({[message] { framework::dialogs::AlertBox(message); }, framework::UiRequestMode::kBlocking});
}

void Yield() {
  runtime::PumpMessages(1);
  // Null when the manager does not know the calling thread; there is then no cancel flag to test.
  const runtime::EThread* thread = runtime::EThreadManager::FindCallingThread();
  if (thread != nullptr && thread->CancelSet()) throw 1;
}

}  // namespace

void InstallOECDDownloadUiHooks() {
  // Entries are matched by position. Alert, title and text share one signature, so swapping them
  // would still compile.
  GetOECDDownloadHooks() = {
      &Alert,
      [](const char* title) { CallingProgressState().Begin(title); },
      [](double first, double last) { CallingProgressState().Range(first, last); },
      [](double value) { CallingProgressState().Step(value); },
      [](const char* text) { CallingProgressState().Text(text); },
      [] { CallingProgressState().End(); },
      &Yield,
  };
}

}  // namespace quob::services::dialogs

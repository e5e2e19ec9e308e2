// Sending UiRequests, and the error trap every command, timer and request runs inside.
#include "framework/ui_request.h"

#include "framework/application.h"
#include "runtime/errors/error_report.h"

namespace quob::framework {

bool RunTrapped(const std::function<void()>& work) {
  runtime::ErrorTrapState trap;
  runtime::BeginErrorTrap(&trap);
  bool ended = true;
  try {
    work();
  } catch (int) {
    // The error's text went to the alert box when it was raised.
    ended = false;
  }
  runtime::EndErrorTrap(&trap);
  return ended;
}

void SendUiRequest(UiRequest request) {
  WindowSystem& windows = EApplication::Current()->Windows();
  auto guarded = [work = std::move(request.work)] { RunTrapped(work); };
  if (request.mode == UiRequestMode::kPosted)
    windows.Post(std::move(guarded));
  else if (windows.OnUiThread())
    guarded();
  else
    windows.Send(std::move(guarded));
}

}  // namespace quob::framework

// The one request type by which any thread has work done on the user-interface thread.
#pragma once
#include <functional>

namespace quob::framework {

enum class UiRequestMode {
  kBlocking,  //!< the caller waits until the work has run (inline on the user-interface thread)
  kPosted,    //!< the work runs at the user-interface thread's next dispatch
};

//! Work for the user-interface thread: a modeless dialog made or destroyed, a timer
//! started, a graph exported. An error the work raises shows its alert there and goes no
//! further.
struct UiRequest {
  std::function<void()> work;
  UiRequestMode mode = UiRequestMode::kBlocking;
};

//! Hands the request to the application's window system.
void SendUiRequest(UiRequest request);

//! Runs work inside an error trap: texts go to the alert box, a thrown error number ends
//! the work and is swallowed. True when the work ran to its end.
bool RunTrapped(const std::function<void()>& work);

}  // namespace quob::framework

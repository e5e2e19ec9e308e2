// The progress box of every thread: the runtime's progress hooks filled with the calling
// thread's state, whose updates are posted to the user-interface thread, which alone
// makes, updates and destroys the box.
#pragma once
#include <memory>
#include <string>

#include "framework/progress/progress_state.h"

namespace quob::framework::progress {

//! The box on the user-interface thread (a dialog in the desktop, a record headless).
class ProgressBoxView {
 public:
  virtual ~ProgressBoxView() = default;
  virtual void SetText(const std::string& text) = 0;
  virtual void ShowBar() = 0;
  virtual void SetBar(int position) = 0;
  virtual void SetPercent(const std::string& text) = 0;
  virtual void SetTime(const std::string& text) = 0;
  virtual void Marquee(bool on) = 0;
};

//! Makes the view of a state's box; its Cancel button calls CancelProgressBox.
using ProgressViewFactory = std::unique_ptr<ProgressBoxView> (*)(ProgressState& state, const std::string& text);
void SetProgressViewFactory(ProgressViewFactory factory);

//! The box's Cancel (user-interface thread): the owner thread is asked to stop and the
//! box goes; the owner's next progress call finds it closed.
void CancelProgressBox(ProgressState& state);
//! Cancel from inside the view's own handler: the owner is asked to stop now, and the
//! view goes at the next dispatch (when it is still the state's view).
void CancelProgressBoxLater(ProgressState& state, const ProgressBoxView* view);
//! Destroys the state's view (user-interface thread); nothing when it has none.
void CloseProgressBox(ProgressState& state);
//! The view of a state's open box (user-interface thread), or null.
ProgressBoxView* FindProgressView(const ProgressState& state);

//! The calling thread's progress state.
ProgressState& CallingProgressState();
//! Fills the runtime's progress hooks with the calling thread's progress box.
void InstallProgressHooks();

}  // namespace quob::framework::progress

// The roles program windows take in a run, kept for the process: the input and output
// windows, the active text window, the window a run reads from and the one its output goes
// to, and the windows alive. Written and read on the user-interface thread only; the
// interpreter thread knows the windows only as keys of the window device.
#pragma once
#include <functional>
#include <vector>

namespace quob::app::runs {

class QUOBTextDocument;

struct RunWindows {
  QUOBTextDocument* input_window = nullptr;
  QUOBTextDocument* output_window = nullptr;
  QUOBTextDocument* active_text_window = nullptr;
  QUOBTextDocument* run_output_window = nullptr;
  QUOBTextDocument* read_window = nullptr;
  QUOBTextDocument* reactivate_after_run = nullptr;
  bool side_by_side = true;  //!< the layout of SplitIOWindows (1, at the start) or ArrangeIOWindows (0)
  bool busy = false;          //!< a run from a window is recorded and not yet ended
  std::vector<QUOBTextDocument*> alive;  //!< every program window, in creation order

  //! The system's question beep (Enter while a run is pending); counted headless.
  std::function<void()> beep;
  int beeps = 0;
  //! A new program window for SplitIOWindows and the start (made and shown by the views);
  //! headless it is made over an in-memory editor.
  std::function<QUOBTextDocument*()> make_window;
};

RunWindows& GetRunWindows();
//! True when the window is one of the program windows alive.
bool IsAlive(const void* window);
//! Something of a run is still to do: lines waiting, a line being read, or the run recorded
//! at Enter not yet ended.
bool RunPending();
//! Every program window refreshes its tool bar states.
void RefreshAllToolStates();
//! Back to no windows and no roles (tests).
void ResetRunWindows();

}  // namespace quob::app::runs

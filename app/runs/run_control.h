// What the user and a running program do to a run as a whole: the pause for the user, the
// stop request, the choice and arrangement of the input and output windows, Clear Memory,
// and the reset of the interpreter on its own thread.
#pragma once

namespace quob::app::runs {

class QUOBTextDocument;

//! Interpreter thread: suspends the running program until its window or menu releases it
//! (the pause count rises; the first pause shows the input window paused and tells every
//! window, notification 514 with 0). No source is pushed: the desktop has its thread.
void PauseForUser();
//! User-interface thread, when a window took the pause itself (a modal matrix window): the
//! input window shows the pause and every window hears of it (514 with 0).
void ShowPaused();
//! User-interface thread, after the pause count fell: the input window leaves its paused mode.
void PauseReleased();
//! Ends any pause at once (Stop, Clear Memory, a closed window that paused the program).
void ReleasePause();
//! The Run/Stop button while a run is pending: the interpreter's stop flag (error 1 at its
//! next yield); a pause is released so that the yield comes.
void RequestStop();
//! Commands 10702 and 10703: the active text window takes the input or the output role.
void UseForInput();
void UseForOutput();
//! Tool codes 13 and 14: input and output windows side by side or one above the other
//! (a new output window when the input window is also the output window).
void SplitIOWindows();
void ArrangeIOWindows();
//! Places an I/O window in the first (0) or second (1) cell of the layout's grid.
void PlaceIOWindow(QUOBTextDocument* window, int cell);
//! The windows of an interactive start (RunInterpreter): with NEWOUTPUT a new output window
//! in the second cell of the layout, with NEWWIND a new input window (in the first cell when
//! NEWOUTPUT made the other).
void OpenStartWindows();
//! Command 10105 and tool code 15 (interactive mode only): every variable freed.
void ClearMemory();
//! The interpreter is reset on its own thread when its reader next waits (at once when it
//! waits already); the reset never runs beside a statement.
void RequestInterpreterReset();
//! Installs the reset the reader runs (the window device's hook).
void InstallInterpreterResetHook();

}  // namespace quob::app::runs

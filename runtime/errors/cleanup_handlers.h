// Clean-up handlers that restore state when an error unwinds an evaluation.
#pragma once

namespace quob::runtime {

using CleanupFunction = void (*)(void* argument);

// The list is a stack kept per thread: errors run the handlers of the thread that raises
// them. It grows past its first 20 entries instead of refusing a push.
//
// An error in normal mode runs and empties the list. Trapped errors, silent errors and the
// user's stop (error 1) unwind without running it, so every place that catches the thrown
// integer empties it: the interpreter's loop before it goes on with the next statement,
// the download threads' entry, the frame window's command handling (EndErrorTrap does it
// down to the depth the trap began with) and the data manager's message loop call
// ClearCleanupHandlers (or TruncateCleanupHandlers) after the catch.

//! Registers a handler on top.
void PushCleanupHandler(CleanupFunction function, void* argument);
void PopCleanupHandler();    //!< drops the top entry without calling it
void RunCleanupHandlers();   //!< calls every entry, last registered first, then empties
void ClearCleanupHandlers(); //!< empties the list without calling
int CleanupHandlerCount();
//! Drops, without calling, the entries above the given count.
void TruncateCleanupHandlers(int count);

}  // namespace quob::runtime

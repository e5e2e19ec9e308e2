// Clean-up handlers that restore state when an error unwinds an evaluation.
#pragma once

namespace quob::runtime {

using CleanupFunction = void (*)(void* argument);

void PushCleanupHandler(CleanupFunction function, void* argument);
void PopCleanupHandler();    //!< drops the top entry without calling it
void RunCleanupHandlers();   //!< calls every entry, last registered first, then empties
void ClearCleanupHandlers(); //!< empties the list without calling
int CleanupHandlerCount();

}  // namespace quob::runtime

// The data manager's error path: what an error number unwinding out of a command or a
// drop leaves behind is restored before the frame's trap ends the event.
#pragma once
#include <functional>

namespace quob::datamanager {

//! Runs the work; when an error number unwinds out of it, runs the clean-up handlers (last
//! registered first, so files an operation opened are closed and globals it switched are
//! restored), closes the calling thread's progress box and throws the number on.
void RunWithErrorPath(const std::function<void()>& work);

}  // namespace quob::datamanager

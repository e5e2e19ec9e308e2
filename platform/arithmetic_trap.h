// The handler of arithmetic traps (SIGFPE).
#pragma once

namespace quob::platform {

//! On a floating-point or integer arithmetic trap, writes the text to the standard error
//! stream and ends the process at once with the status (only signal-safe calls).
void InstallArithmeticTrapHandler(const char* text, int exit_status);

}  // namespace quob::platform

// The interpreter thread's work in interactive mode: INPUT reads the KEYBOARD (the lines
// a program window submits), OUTPUT writes to the SCREEN, and the interpreter loop runs
// until it is told to leave.
#pragma once

namespace quob::app {

void InteractiveInterpreterLoop();

}  // namespace quob::app

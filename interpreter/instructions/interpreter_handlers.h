// Installs the handlers of the instructions the interpreter carries out itself.
#pragma once

namespace quob::interp {

//! Registers COMPUTE, DISPLAY, LIST and the short interpreter instructions with the
//! dispatcher (start-up, and again after the handlers were reset).
void InstallInterpreterHandlers();

}  // namespace quob::interp

// The OS instruction's body: the program's own command line, run without a shell.
#pragma once

namespace quob::app {

//! Runs the command text of parameter 1 in the DIR folder; with WAIT its output is copied
//! to the output unit. A command that cannot be started prints the failure line.
void InstrOSBody();

//! Gives the OS instruction this body.
void InstallOutsideCommandInstruction();

}  // namespace quob::app

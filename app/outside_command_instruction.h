// The OS instruction's body: the program's own command line, run without a shell.
#pragma once

namespace quob::app {

//! Runs the rest of the statement as one command line in the DIR folder (a leading quoted
//! string or &name gives its text); with WAIT its output is copied to the output unit.
//! A command that cannot be started prints the failure line. While a block is compiled
//! the statement is kept to run when the block runs.
void InstrOSBody();

//! Gives the OS instruction this body.
void InstallOutsideCommandInstruction();

}  // namespace quob::app

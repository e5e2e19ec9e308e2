// Whether a running program may be writing the symbol table now: the editors' Save waits
// for the run to end or pause, so that the user-interface thread never writes beside it.
#pragma once

namespace quob::datawindows {

//! A program runs and is not paused for the user.
bool ProgramWritesSymbols();

}  // namespace quob::datawindows

// The one entry through which the application shell runs a program read from INPUT.
#pragma once

namespace quob::interp {

//! Resets the interpreter and runs the program read from the INPUT unit, with output on
//! OUTPUT, until its input ends or the first error ends the run: 0 when the program ran
//! to its end, 1 when the run ended on an error.
int RunInterpreterOnInput();

}  // namespace quob::interp

// What the equation and formula instructions take from the layers above the
// interpreter: the last regression and the data readers.
#pragma once

namespace quob::app {

//! Installs the last-regression source and the coefficient file reader.
void InstallEquationServices();

}  // namespace quob::app

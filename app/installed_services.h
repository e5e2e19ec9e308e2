// Installs what the layers above the interpreter provide to it: built-in bodies,
// value hooks and instruction handlers.
#pragma once

namespace quob::app {

//! Called once at start-up, before the first program runs.
void InstallServices();

//! Throws a logic error naming the first hook that the upper layers must install and did
//! not: a start-up fault, never a silent 0 later.
void CheckInstalledServices();

}  // namespace quob::app

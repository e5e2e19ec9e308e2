// Installs what the layers above the interpreter provide to it: built-in bodies,
// value hooks and instruction handlers.
#pragma once

namespace quob::app {

//! Called once at start-up, before the first program runs.
void InstallServices();

}  // namespace quob::app

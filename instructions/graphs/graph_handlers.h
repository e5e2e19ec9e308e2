// Installation of the graph instructions' handlers.
#pragma once

namespace quob::graphinstr {

//! Registers every handler of this folder with the dispatcher, and GSAVE's hook.
void InstallGraphHandlers();

}  // namespace quob::graphinstr

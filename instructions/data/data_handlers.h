// Installation of the handlers of the data instructions.
#pragma once

namespace quob::datainstr {

//! Registers every handler of this folder with the dispatcher.
void InstallDataHandlers();

}  // namespace quob::datainstr

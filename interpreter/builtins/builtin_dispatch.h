// Start-up registration of the built-in and operator bodies of every family.
#pragma once

namespace quob::interp {

//! Registers the bodies of every family linked into the program (once; later calls do nothing
//! unless the bodies were cleared).
void InstallBuiltinBodies();

}  // namespace quob::interp

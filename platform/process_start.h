// What every program of the project does first.
#pragma once

namespace quob::platform {

//! Ends the BLAS's idle workers (StopIdleBlasThreads) and sets the heap's reuse of freed
//! memory (KeepFreedMemoryForReuse). Called first in main, before any thread of our own.
void StartProcess();

}  // namespace quob::platform

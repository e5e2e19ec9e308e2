// The worker threads a threaded BLAS starts when it is loaded.
#pragma once

namespace quob::platform {

//! Ends the worker threads that the linked BLAS started at load time and that wait for work
//! by spinning: a threaded OpenBLAS keeps one a processor busy for about a tenth of a second
//! after it starts, whether or not the program ever calls it. The BLAS starts them again
//! at its first call that shares out work. Nothing happens with a BLAS without such threads.
//! Called at the start of main, before the program starts threads of its own.
void StopIdleBlasThreads();

}  // namespace quob::platform

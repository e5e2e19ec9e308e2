// Idle BLAS worker threads, ended through the library's own shut-down entry, looked up
// by name so that any BLAS can be linked.
#include "platform/idle_blas_threads.h"

#include <dlfcn.h>

namespace quob::platform {

void StopIdleBlasThreads() {
  // OpenBLAS's pthread build: joins its workers and marks the pool as not started, so that
  // the next threaded call makes it anew (the path it takes after fork).
  using Shutdown = int (*)();
  if (auto* shutdown = reinterpret_cast<Shutdown>(dlsym(RTLD_DEFAULT, "blas_thread_shutdown_"))) shutdown();
}

}  // namespace quob::platform

// The start of every program of the project.
#include "platform/process_start.h"

#include "platform/heap_reuse.h"
#include "platform/idle_blas_threads.h"

namespace quob::platform {

void StartProcess() {
  StopIdleBlasThreads();
  KeepFreedMemoryForReuse();
}

}  // namespace quob::platform

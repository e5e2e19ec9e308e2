// The processors of the process's affinity set.
#include "platform/processor_count.h"

#include <sched.h>

#include <thread>

namespace quob::platform {

unsigned UsableProcessorCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n >= 1) return static_cast<unsigned>(n);
  }
  const unsigned all = std::thread::hardware_concurrency();
  return all >= 1 ? all : 1;
}

}  // namespace quob::platform

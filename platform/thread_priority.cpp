// Nice values of single threads: setpriority on the kernel's thread id.
#include "platform/thread_priority.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

namespace quob::platform {

std::uint64_t KernelThreadId() { return static_cast<std::uint64_t>(gettid()); }

int CurrentThreadNice() {
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
  return errno == 0 ? nice : 0;
}

bool SetCurrentThreadNice(int nice) {
  return setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice) == 0;
}

}  // namespace quob::platform

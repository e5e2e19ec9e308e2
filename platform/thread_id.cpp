/*
 * Turns the calling thread's pthread handle into a 64-bit number.
 */
#include "platform/thread_id.h"

#include <pthread.h>

namespace quob::platform {

std::uint64_t CurrentThreadId() { return static_cast<std::uint64_t>(pthread_self()); }

}  // namespace quob::platform

// The scheduling priority (nice value) of the calling thread.
#pragma once
#include <cstdint>

namespace quob::platform {

//! The kernel's id of the calling thread (the name of its /proc/self/task entry).
std::uint64_t KernelThreadId();
//! The calling thread's nice value.
int CurrentThreadNice();
//! Sets the calling thread's nice value; false when the system refuses.
bool SetCurrentThreadNice(int nice);

}  // namespace quob::platform

// The calling thread's identity as the operating system gives it.
#pragma once
#include <cstdint>

namespace quob::platform {

//! A number that names the calling thread while it runs.
std::uint64_t CurrentThreadId();

}  // namespace quob::platform

// The memory debug trace file "quobmem.deb" in a private per-user folder.
#pragma once
#include <cstdio>
#include <string>

namespace quob::runtime {

//! The folder the trace file goes to: <temporary folder>/quob-<uid>.
std::string MemoryTraceFolder();
//! Opens (creating it when needed) the trace file for writing; null when that is not safe or fails.
std::FILE* OpenMemoryTraceFile();

}  // namespace quob::runtime

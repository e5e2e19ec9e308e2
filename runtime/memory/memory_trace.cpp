// Safe creation of the memory trace file: a folder of our own (mode 0700,
// owned by us, not a link) and a file opened without following links.
#include "runtime/memory/memory_trace.h"

#include <cstdlib>

#include "platform/private_file.h"

namespace quob::runtime {

namespace {

constexpr const char* kTraceFileName = "quobmem.deb";

std::string TemporaryFolder() {
  const char* tmp = std::getenv("TMPDIR");
  if (tmp && tmp[0] == '/') return tmp;
  return "/tmp";
}

}  // namespace

std::string MemoryTraceFolder() {
  return TemporaryFolder() + "/quob-" + std::to_string(platform::UserId());
}

std::FILE* OpenMemoryTraceFile() {
  const std::string folder = MemoryTraceFolder();
  if (!platform::MakePrivateFolder(folder)) return nullptr;
  return platform::OpenPrivateFileForWriting(folder + "/" + kTraceFileName);
}

}  // namespace quob::runtime

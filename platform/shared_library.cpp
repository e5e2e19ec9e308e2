// Shared libraries through the dynamic loader.
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace quob::platform {

void* OpenSharedLibrary(const char* file_name, std::string* reason) {
  void* library = dlopen(file_name, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr && reason != nullptr) {
    const char* text = dlerror();
    *reason = text != nullptr ? text : file_name;
  }
  return library;
}

void* SharedLibrarySymbol(void* library, const char* name) {
  // In glibc a null handle equals RTLD_DEFAULT and would search the whole program, so the result
  // of a failed OpenSharedLibrary is answered with null here.
  return library != nullptr ? dlsym(library, name) : nullptr;
}

}  // namespace quob::platform

// Shared libraries loaded while the program runs, and the addresses of their symbols.
#pragma once
#include <string>

namespace quob::platform {

//! Loads a shared library by its file name (searched as the dynamic loader searches), with
//! every symbol bound at once; none on failure, the loader's reason then in *reason.
void* OpenSharedLibrary(const char* file_name, std::string* reason);

//! The address of a symbol of a loaded library; none when the library lacks it.
void* SharedLibrarySymbol(void* library, const char* name);

}  // namespace quob::platform

// Binding of the DLX library and the note of which database it has open.
#include "services/dlx_library.h"

#include "platform/shared_library.h"
#include "runtime/errors/error_report.h"

namespace quob::services {

namespace {

// Binds the library on first use and tracks its single open database. Two locks share the work:
// DLX() takes the binding lock itself, while the call lock is held by the callers around selection
// and the library calls that follow. The functions below do not take the call lock, since a
// std::mutex must not be locked twice by one thread.
inline constexpr int kErrorOpen = 1803;

std::mutex binding_lock;
std::mutex call_lock;
DLXFunctions functions{};
bool bound = false;
std::string current_database;  // the database the library has open; empty for none

template <class F>
bool Bind(void* library, const char* name, F& slot) {
  slot = reinterpret_cast<F>(platform::SharedLibrarySymbol(library, name));
  return slot != nullptr;
}

}  // namespace

const DLXFunctions& DLX() {
  std::lock_guard<std::mutex> hold(binding_lock);
  if (bound) return functions;
  void* library = platform::OpenSharedLibrary(kDLXLibraryName, nullptr);
  DLXFunctions f{};
  if (library == nullptr || !Bind(library, "DLXOpenDatabase", f.open_database) ||
      !Bind(library, "DLXGetNextVar", f.get_next_var) || !Bind(library, "DLXGetDesc", f.get_desc) ||
      !Bind(library, "DLXGetInfo", f.get_info) || !Bind(library, "DLXGetAllData", f.get_all_data) ||
      !Bind(library, "DLXCloseDatabase", f.close_database)) {
    runtime::ReportError(kErrorOpen, kDLXLibraryName);
  }
  functions = f;
  bound = true;
  return functions;
}

std::mutex& DLXLock() { return call_lock; }

bool SelectDLXDatabase(const std::string& name) {
  if (current_database == name) return true;
  const DLXFunctions& f = DLX();
  if (!current_database.empty()) f.close_database();
  // Forgotten before the open is tried: if B fails to open after A was closed, the name stays
  // empty and the next request for A opens it again.
  current_database.clear();
  if (f.open_database(name.c_str()) != 0) return false;
  current_database = name;
  return true;
}

void CloseDLXDatabase(const std::string& name) {
  // A caller whose database was replaced by another's must not close that one.
  if (current_database != name) return;
  DLX().close_database();
  current_database.clear();
}

}  // namespace quob::services

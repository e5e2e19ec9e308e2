// The Haver DLX client library, bound while the program runs. Its calls act on the database
// opened last: every call runs under one lock, and each caller names its own database so
// that it is opened again when another was opened since.
#pragma once
#include <mutex>
#include <string>

namespace quob::services {

//! The library's six functions.
struct DLXFunctions {
  int (*open_database)(const char* name);
  int (*get_next_var)(int, const char* current, char* next);
  int (*get_desc)(int, const char* name, char* text, int room);
  int (*get_info)(int, const char* name, void* record);
  int (*get_all_data)(int, const char* name, int* first, int* second, double* values);
  int (*close_database)();
};

//! The library's name on the library path.
inline constexpr const char* kDLXLibraryName = "libdlxapi.so";

//! The bound functions, binding them once; a missing library or function is error 1803 with
//! the library's name.
const DLXFunctions& DLX();
//! The lock every library call runs under.
std::mutex& DLXLock();
//! Under the lock: makes the database the library's current one, opening it when another
//! was opened since (or none); false when it does not open.
bool SelectDLXDatabase(const std::string& name);
//! Under the lock: closes the library's database when it is this one.
void CloseDLXDatabase(const std::string& name);

}  // namespace quob::services

// The FAME client library, bound while the program runs: its functions, their binding and
// the numbered error every failing status becomes.
#pragma once
#include <cstdint>

namespace quob::services {

//! The number of the error every FAME failure raises.
inline constexpr int kErrorFAME = 1901;

//! The library's functions used here; each takes the status first.
struct FAMEFunctions {
  void (*cfmini)(int* status);
  void (*cfmopwk)(int* status, int* key);
  void (*cfmfame)(int* status, const char* command);
  void (*cfmferr)(int* status, char* text);
  void (*cfmopcn)(int* status, int* connection, const char* service, const char* host, const char* user,
                  const char* password);
  void (*cfmclcn)(int* status, int connection);
  void (*cfmopdb)(int* status, int* key, const char* name, int mode);
  void (*cfmopdc)(int* status, int* key, const char* name, int mode, int connection);
  void (*cfmcldb)(int* status, int key);
  void (*cfminwc)(int* status, int key, const char* pattern);
  void (*cfmnxwc)(int* status, int key, char* name, int* object_class, int* type, int* frequency);
  void (*cfmdlen)(int* status, int key, const char* name, int* description_length, int* documentation_length);
  void (*cfmwhat)(int* status, int key, const char* name, int* object_class, int* type, int* frequency, int* basis,
                  int* observed, int* first_year, int* first_period, int* last_year, int* last_period,
                  int* created_year, int* created_month, int* created_day, int* modified_year,
                  int* modified_month, int* modified_day, char* description, char* documentation);
  void (*cfmsrng)(int* status, int frequency, int* first_year, int* first_period, int* last_year,
                  int* last_period, int* range, int* count);
  void (*cfmrrng_f)(int* status, int key, const char* name, int* range, void* values, int, void*);
  void (*cfmwrng_f)(int* status, int key, const char* name, int* range, void* values, int, void*);
  void (*cfmosiz)(int* status, int key, const char* name, int* object_class, int* type, int* frequency,
                  int* first_year, int* first_period, int* last_year, int* last_period);
  void (*cfmdlob)(int* status, int key, const char* name);
  void (*cfmnwob)(int* status, int key, const char* name, int object_class, int frequency, int type, int basis,
                  int observed);
  void (*cfmsdes)(int* status, int key, const char* name, const char* text);
  void (*cfmsdoc)(int* status, int key, const char* name, const char* text);
  void (*cfmpdat)(int* status, int frequency, int* date, int year, int period);
  void (*cfmdatp)(int* status, int frequency, int date, int* year, int* period);
  void (*cfmddat)(int* status, int frequency, int* date, int year, int month, int day);
  void (*cfmdatd)(int* status, int frequency, int date, int* year, int* month, int* day);
  void (*cfmpfrq)(int* status, int* frequency, int base, int units, int, int);
};

//! Binds and starts the library once per process (FAME's folder + "64/libchli.so"); true
//! when it is ready. A failure raises error 1901 and the next use tries again.
bool LoadFAMELibrary();
//! The bound functions (only after LoadFAMELibrary answered true).
const FAMEFunctions& FAME();
//! Nothing for status 0; any other raises error 1901 naming the function, the status and its text.
void CheckFAMEStatus(const char* function, int status);
//! The text of a status: a fixed text, or one made in this thread's own buffer.
const char* FAMEStatusText(int status);
//! The library's path for a value of the FAME variable.
void FAMELibraryPath(const char* folder, char* path, int size);

}  // namespace quob::services

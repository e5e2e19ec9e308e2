// The FAME library is bound on first use under a lock, so two threads never start it twice;
// the texts made for statuses without a fixed text live in a buffer of each thread.
#include "services/fame_library.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/shared_library.h"
#include "runtime/errors/error_report.h"

namespace quob::services {

namespace {

// Binds the client library, starts it and turns its statuses into numbered errors. LoadFAMELibrary
// must succeed before FAME() is used, since the table holds null pointers until then. Starting
// goes through CheckFAMEStatus, which asks FAMEStatusText for the wording; that in turn may call
// back into the bound library. The function table is shared by all threads, while composed status
// texts are kept per thread.
FAMEFunctions functions{};
bool loaded = false;
std::mutex binding_lock;
thread_local char status_text[512];

struct StatusRow {
  int status;
  const char* text;
};

constexpr StatusRow kStatusTexts[] = {
    {0, "Success."},
    {1, "HLI has already been initialized."},
    {2, "HLI has not been initialized."},
    {3, "A bad option was given."},
    {4, "A bad database key was given."},
    {5, "A bad access mode was given."},
    {6, "The database is not open."},
    {13, "The given object does not exist."},
    {14, "The object already exists."},
    {15, "A bad class was given or the given object has the wrong class."},
    {16, "A bad object type was given or the given object has the wrong type."},
    {17, "A bad frequency was given or the given object has the wrong frequency."},
    {18, "A bad range was given."},
    {21, "The file is already in use."},
    {22, "The file is not a FAME data base."},
    {23, "Trying to read or update a file that does not exist."},
    {24, "The file could not be created."},
    {25, "The name given is not a legal FAME name or is a FAME reserved word."},
    {59, "Could not connect to specified service on the specified host."},
    {134, "The name is too long"},
    {140, "Socket timeout; Is there a firewall?"},
    {511, "HLI internal failure."},
};

// Codes of the library's own statuses whose description is not at hand here.
bool KnownStatus(int status) {
  // Affects the wording only: 8 gives "FAME library status 8." and 7, in a gap between the ranges,
  // gives "Unknown status code: 7."
  return (status >= 0 && status <= 6) || (status >= 8 && status <= 10) || (status >= 13 && status <= 18) ||
         (status >= 20 && status <= 117) || (status >= 119 && status <= 141) || status == 511;
}

template <class F>
bool Bind(void* library, const char* name, F& slot) {
  // The cast takes its type from the slot, so a declaration in FAMEFunctions must match the
  // library's function exactly; nothing checks it at run time.
  slot = reinterpret_cast<F>(platform::SharedLibrarySymbol(library, name));
  return slot != nullptr;
}

bool BindAll(void* library, FAMEFunctions& f) {
  // The chain stops at the first missing name and leaves the later slots null, so a false answer
  // means the whole table must be dropped.
  return Bind(library, "cfmini", f.cfmini) && Bind(library, "cfmopwk", f.cfmopwk) &&
         Bind(library, "cfmfame", f.cfmfame) && Bind(library, "cfmferr", f.cfmferr) &&
         Bind(library, "cfmopcn", f.cfmopcn) && Bind(library, "cfmclcn", f.cfmclcn) &&
         Bind(library, "cfmopdb", f.cfmopdb) && Bind(library, "cfmopdc", f.cfmopdc) &&
         Bind(library, "cfmcldb", f.cfmcldb) && Bind(library, "cfminwc", f.cfminwc) &&
         Bind(library, "cfmnxwc", f.cfmnxwc) && Bind(library, "cfmdlen", f.cfmdlen) &&
         Bind(library, "cfmwhat", f.cfmwhat) && Bind(library, "cfmsrng", f.cfmsrng) &&
         Bind(library, "cfmrrng_f", f.cfmrrng_f) && Bind(library, "cfmwrng_f", f.cfmwrng_f) &&
         Bind(library, "cfmosiz", f.cfmosiz) && Bind(library, "cfmdlob", f.cfmdlob) &&
         Bind(library, "cfmnwob", f.cfmnwob) && Bind(library, "cfmsdes", f.cfmsdes) &&
         Bind(library, "cfmsdoc", f.cfmsdoc) && Bind(library, "cfmpdat", f.cfmpdat) &&
         Bind(library, "cfmdatp", f.cfmdatp) && Bind(library, "cfmddat", f.cfmddat) &&
         Bind(library, "cfmdatd", f.cfmdatd) && Bind(library, "cfmpfrq", f.cfmpfrq);
}

}  // namespace

void FAMELibraryPath(const char* folder, char* path, int size) {
  std::string text(folder);
  // With the folder cut to 511 characters, a slash and the 13 characters of the file part, the
  // path needs at most 526 bytes with its NUL and fits the caller's 600. "/opt/fame" becomes
  // "/opt/fame/64/libchli.so"; an empty folder gives the relative "64/libchli.so".
  if (text.size() > 511) text.resize(511);
  if (!text.empty() && text.back() != '/' && text.back() != ':') text += '/';
  text += "64/libchli.so";
  std::snprintf(path, static_cast<std::size_t>(size), "%s", text.c_str());
}

bool LoadFAMELibrary() {
  // Held through binding and start-up, so a second thread waits until the library is ready. The
  // lock is not recursive: nothing called from here may call LoadFAMELibrary again.
  std::lock_guard<std::mutex> hold(binding_lock);
  if (loaded) return true;
  const char* folder = std::getenv("FAME");
  if (folder == nullptr) {
    runtime::ReportError(kErrorFAME, "FAME Environment Variable Not Defined");
    return false;
  }
  char path[600];
  FAMELibraryPath(folder, path, sizeof path);
  void* library = platform::OpenSharedLibrary(path, nullptr);
  // Filled locally, so that a library lacking one function leaves the shared table untouched.
  FAMEFunctions bound{};
  if (library == nullptr || !BindAll(library, bound)) {
    runtime::ReportError(kErrorFAME, "FAME Not Installed");
    return false;
  }
  // Must come before the first status check, because the text of status 513 is read through
  // functions.cfmferr.
  functions = bound;
  int status = 0;
  functions.cfmini(&status);
  CheckFAMEStatus("cfmini", status);
  int work_key = 0;
  functions.cfmopwk(&status, &work_key);
  CheckFAMEStatus("cfmopwk", status);
  functions.cfmfame(&status, "overwrite on");
  CheckFAMEStatus("cfmfame", status);
  // Set last, so the early return above is taken only once all three start-up calls have been
  // made.
  loaded = true;
  return true;
}

const FAMEFunctions& FAME() { return functions; }

const char* FAMEStatusText(int status) {
  for (const StatusRow& row : kStatusTexts)
    if (row.status == status) return row.text;
  // Status 513 has its text in the library itself. The pointer test covers a call made before
  // binding, when the table is still zeroed; the status then gets a composed text.
  if (status == 513 && functions.cfmferr != nullptr) {
    std::memset(status_text, 'x', 511);
    status_text[511] = '\0';
    int error = 0;
    functions.cfmferr(&error, status_text);
    // Terminated again because the library writes into this buffer and may have replaced the NUL;
    // strlen below depends on it.
    status_text[511] = '\0';
    if (error != 0) {
      // Reported without asking the library for its text again.
      char report[256];
      std::snprintf(report, sizeof report, "\n##\t Function: %s \n##\t  Status: %d \n##\t  Message: %s\n", "cfmferr",
                    error, "The text of the library's error could not be read.");
      runtime::ReportError(kErrorFAME, report);
    }
    // The library fills the room with blanks after its text.
    std::size_t n = std::strlen(status_text);
    while (n > 0 && status_text[n - 1] == ' ') status_text[--n] = '\0';
    return status_text;
  }
  if (KnownStatus(status))
    std::snprintf(status_text, sizeof status_text, "FAME library status %d.", status);
  else
    std::snprintf(status_text, sizeof status_text, "Unknown status code: %d.", status);
  // The buffer is reused: a composed text lasts only until this thread's next call that composes
  // one, whereas the table's texts are permanent.
  return status_text;
}

void CheckFAMEStatus(const char* function, int status) {
  if (status == 0) return;
  char report[256];
  // snprintf cuts the report to 255 characters, so a long library text loses its end.
  std::snprintf(report, sizeof report, "\n##\t Function: %s \n##\t  Status: %d \n##\t  Message: %s\n", function, status,
                FAMEStatusText(status));
  runtime::ReportError(kErrorFAME, report);
}

}  // namespace quob::services

// Opening a file chosen in a file dialog, with the question before an existing file is replaced.
#include <cstdio>

#include "datafiles/base_copy.h"
#include "runtime/application_hooks.h"
#include "runtime/file_utils.h"

namespace quob::datafiles {

namespace {

// Opens the path; on failure the kept open-error text goes to the alert box.
bool OpenOrAlert(std::FILE*& file, const char* path, int mode_flags) {
  file = runtime::OpenFile(path, mode_flags);
  if (file != nullptr) return true;
  runtime::AlertBox(runtime::OpenErrorText());
  return false;
}

bool Ask(const char* text, bool default_yes) {
  WriterQuestion question = WriterQuestionHook();
  return question != nullptr ? question(text, default_yes) : default_yes;
}

}  // namespace

WriterQuestion& WriterQuestionHook() {
  static WriterQuestion question = nullptr;
  return question;
}

int OpenChosenFile(std::FILE*& file, const char* folder, const char* name, int mode_flags, bool confirm) {
  if (file != nullptr) {
    std::fclose(file);
    file = nullptr;
  }
  char joined[runtime::kPathBufferSize];
  const char* path = folder == name ? name : runtime::JoinPath(name, folder, joined, 1, sizeof joined);
  std::FILE* probe = runtime::OpenFile(path, runtime::kOpenUpdate);
  const bool exists = probe != nullptr;
  if (probe != nullptr) std::fclose(probe);
  const bool writes = (mode_flags & runtime::kOpenCreate) != 0;
  if (exists && writes) {
    if (confirm && !Ask("Replace Existing File?", false)) return -1;
    return OpenOrAlert(file, path, mode_flags) ? 3 : 0;
  }
  if (exists) {
    if (!OpenOrAlert(file, path, mode_flags)) return -1;
    return (mode_flags & runtime::kOpenUpdate) ? 2 : 1;
  }
  const int without_update = mode_flags & ~runtime::kOpenUpdate;
  if (writes) return OpenOrAlert(file, path, without_update) ? 3 : 0;
  return OpenOrAlert(file, path, without_update) ? 1 : -1;
}

}  // namespace quob::datafiles

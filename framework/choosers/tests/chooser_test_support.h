// A small file-type table, a scripted chooser backend and a recording opener.
#pragma once
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "framework/choosers/file_choosers.h"
#include "framework/choosers/file_type_table.h"
#include "runtime/application_hooks.h"

namespace quob::framework::choosers::testing {

// The rows carry the cases the tests rely on: null patterns, xml standing twice (131 must win over
// 132), a mixed-case pattern in 140, and text beside binary kinds. The order counts too, as a test
// expects code 131 at index 5; add new rows at the end.
inline constexpr FileTypeEntry kRows[] = {
    {1, "Any Files(*.*)", nullptr, nullptr, false},
    {2, "Text Files(*.*)", nullptr, "txt", true},
    {101, "QUOB Data Files(*.qdb)", "*.qdb", "qdb", false},
    {125, "Excel 97 Files(*.xls)", "*.xls", "xls", false},
    {126, "Excel Files(*.xlsx)", "*.xlsx", "xlsx", false},
    {131, "XML Files(*.xml)", "*.xml", "xml", true},
    {132, "XML Spreadsheets(*.xml)", "*.xml", "xml", false},
    {140, "CSV Files(*.csv)", "*.csv;*.Txt", "csv", true},
    {150, "RTF Files(*.rtf)", "*.rtf", "rtf", true},
    {202, "PostScript Files(*.eps)", "*.eps", "eps", false},
};

// The alert hook is a plain function pointer and cannot capture anything, so what it records has
// to live in a process-wide list. Each fixture clears it at the start.
inline std::vector<std::string>& Alerts() {
  static std::vector<std::string> alerts;
  return alerts;
}

struct Opened {
  std::string path;
  int flags;
};
inline std::vector<Opened>& OpenedFiles() {
  static std::vector<Opened> opened;
  return opened;
}

// Opens for reading, or for update when the flags ask for writing; 2 or 1 as the data
// layer's opener answers.
inline int RecordingOpener(std::FILE*& file, const char* path, int flags) {
  // Recorded before the open, so a failed attempt is listed as well. "r+" needs an existing file
  // and creates none.
  OpenedFiles().push_back({path, flags});
  file = std::fopen(path, (flags & kChooseWrite) ? "r+" : "r");
  if (file == nullptr) return 0;
  return (flags & kChooseWrite) ? 2 : 1;
}

struct ScriptedChooser : ChooserBackend {
  bool Choose(const ChooserRequest& request, ChooserAnswer& answer) override {
    // The request is kept even when no answer is queued, so a test can inspect a cancelled call
    // too; an empty queue is how a test cancels.
    requests.push_back(request);
    if (answers.empty()) return false;
    answer = answers.front();
    answers.pop_front();
    return true;
  }
  std::deque<ChooserAnswer> answers;
  std::vector<ChooserRequest> requests;
};

// Declare it first in a test: it hands out a pointer to its own chooser member, and its destructor
// takes that pointer back before the member is destroyed.
class ChooserFixture {
 public:
  ChooserFixture() {
    SetFileTypeTable(kRows);
    SetChooserBackend(&chooser);
    SetChosenFileOpener(&RecordingOpener);
    ResetChooserState();
    Alerts().clear();
    OpenedFiles().clear();
    previous_ = runtime::GetApplicationHooks().alert_box;
    runtime::GetApplicationHooks().alert_box = [](const char* text) { Alerts().push_back(text); };
  }
  ~ChooserFixture() {
    runtime::GetApplicationHooks().alert_box = previous_;
    SetChooserBackend(nullptr);
    SetChosenFileOpener(nullptr);
    SetFileTypeTable({});
  }
  ScriptedChooser chooser;

 private:
  void (*previous_)(const char*) = nullptr;
};

}  // namespace quob::framework::choosers::testing

// The find history shared with the program windows, and a result opened in one of them.
#include "app/find_in_files_hooks.h"

#include "app/editor/edit_document.h"
#include "app/editor/hit_caret.h"
#include "app/editor/text_search.h"
#include "app/quob_application.h"
#include "services/findinfiles/find_in_files_hooks.h"

namespace quob::app {

namespace {

constexpr int kProgramKind = 3;
constexpr int kRecentTextCode = 2;
QUOBAppl* g_application = nullptr;

bool OpenProgramAt(const std::string& path, std::int64_t line, std::int64_t column) {
  QUOBAppl* application = g_application;
  if (application == nullptr || !application->open_window) return false;
  if (!application->open_window(path, kProgramKind, true)) return false;
  // The opened window is the active one.
  if (auto* window = dynamic_cast<editor::EditDocument*>(application->Active()))
    editor::PlaceCaretAtHit(window->Editor(), line, column);
  application->AddFile(path, kRecentTextCode);
  return true;
}

}  // namespace

void InstallFindInFilesHooks() {
  services::findinfiles::GetFindInFilesHooks().find_history = [] { return &editor::Search().find_history; };
}

void InstallFindHitOpener(QUOBAppl* application) {
  g_application = application;
  services::findinfiles::GetFindInFilesHooks().open_program_at = application != nullptr ? &OpenProgramAt : nullptr;
}

}  // namespace quob::app

/*
 * Answers the text windows' prompts with the framework's choosers, message boxes and recent-file
 * list. Choosing a file yields only a status and a path: the save branch opens nothing, and the
 * read branch closes the file that the chooser opened. The remaining methods pass their arguments
 * on, with the two Yes/No questions differing only in the flag for the default button.
 */
#include "app/editor/framework_prompts.h"

#include <cstdio>

#include "app/editor/editor_dialogs.h"
#include "framework/application.h"
#include "framework/choosers/file_choosers.h"
#include "framework/dialogs/message_boxes.h"

namespace quob::editor {

namespace {
constexpr std::size_t kLongestPath = 4096;
}  // namespace

ChosenFile FrameworkPrompts::ChooseFile(const std::string& title, bool for_writing, const std::vector<int>& types,
                                        const std::string& initial_name) {
  ChosenFile chosen;
  if (for_writing) {
    // The first type offered is the one preselected; an empty list falls back to 0.
    int type = types.empty() ? 0 : types.front();
    // A cancelled save leaves the status at its initial 0, which callers read as cancelled.
    if (framework::choosers::ChooseSavePath(title, types, type, chosen.path, kLongestPath, initial_name)) chosen.status = 2;
    return chosen;
  }
  // Asked for update, the chooser answers 2 for a file that may be written and 1 for one
  // that may only be read; the window opens the file again by its path.
  std::FILE* file = nullptr;
  const int status = framework::choosers::ChooseFileShell(file, title, types, types.empty() ? 0 : types.front(),
                                                          framework::choosers::kChooseWrite);
  // Closed before the status is looked at, so the handle is released on each way out.
  if (file != nullptr) std::fclose(file);
  if (status <= 0) return chosen;
  // Folds higher answers into 2, so callers meet only the statuses that ChosenFile documents.
  chosen.status = status >= 2 ? 2 : 1;
  // The chooser call does not hand back a path, so it is taken from the chooser's current file,
  // and only after a successful choice.
  chosen.path = framework::choosers::CurrentFilePath();
  return chosen;
}

bool FrameworkPrompts::AskYesNo(const std::string& text) { return framework::dialogs::AskYesNo(text, true); }

bool FrameworkPrompts::AskYesNoDefaultNo(const std::string& text) { return framework::dialogs::AskYesNo(text, false); }

void FrameworkPrompts::Alert(const std::string& text) { framework::dialogs::AlertBox(text); }

void FrameworkPrompts::AddRecentFile(const std::string& path, int code) {
  // Without a running application the file is silently not recorded.
  if (auto* application = framework::EApplication::Current()) application->AddFile(path, code);
}

void FrameworkPrompts::ShowProperties(const std::string& name, const std::string& description,
                                      const std::string& path) {
  RunPropertiesDialog(name, description, path);
}

}  // namespace quob::editor

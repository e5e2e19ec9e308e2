// The text windows' prompts over the framework: its file choosers (a save chooser that
// opens nothing, so the window writes the file itself), its question and alert boxes, the
// application's recent files and the properties dialog. The desktop installs them.
#pragma once
#include "app/editor/editor_prompts.h"

namespace quob::editor {

class FrameworkPrompts final : public EditorPrompts {
 public:
  ChosenFile ChooseFile(const std::string& title, bool for_writing, const std::vector<int>& types,
                        const std::string& initial_name = {}) override;
  bool AskYesNo(const std::string& text) override;
  bool AskYesNoDefaultNo(const std::string& text) override;
  void Alert(const std::string& text) override;
  void AddRecentFile(const std::string& path, int code) override;
  void ShowProperties(const std::string& name, const std::string& description, const std::string& path) override;
};

}  // namespace quob::editor

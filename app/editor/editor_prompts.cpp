// The installed file prompts, and the stand-in used until the desktop installs its own.
#include "app/editor/editor_prompts.h"

#include "framework/application.h"

namespace quob::editor {

namespace {

//! Cancels every chooser and question, so that nothing is written or lost.
class RefusingPrompts final : public EditorPrompts {
 public:
  ChosenFile ChooseFile(const std::string&, bool, const std::vector<int>&, const std::string&) override { return {}; }
  bool AskYesNo(const std::string&) override { return false; }
  void Alert(const std::string& text) override {
    if (auto* app = framework::EApplication::Current()) app->Alert(text.c_str());
  }
  void AddRecentFile(const std::string&, int) override {}
  void ShowProperties(const std::string&, const std::string&, const std::string&) override {}
};

RefusingPrompts g_refusing;
EditorPrompts* g_prompts = nullptr;

}  // namespace

void SetEditorPrompts(EditorPrompts* prompts) { g_prompts = prompts; }

EditorPrompts& CurrentEditorPrompts() { return g_prompts != nullptr ? *g_prompts : g_refusing; }

}  // namespace quob::editor

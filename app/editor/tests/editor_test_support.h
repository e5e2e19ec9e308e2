// Shared pieces of the editor tests: a text window over the in-memory component, scripted
// prompts, and typing as the component's window sees it.
#pragma once
#include <string>
#include <vector>

#include "app/editor/editor_prompts.h"
#include "app/editor/memory_editor.h"
#include "app/editor/text_document.h"

namespace quob::editor::testing {

//! Answers the choosers from a list and records alerts and recent files.
class ScriptedPrompts final : public EditorPrompts {
 public:
  ScriptedPrompts() { SetEditorPrompts(this); }
  ~ScriptedPrompts() override { SetEditorPrompts(nullptr); }
  ChosenFile ChooseFile(const std::string& title, bool, const std::vector<int>&,
                        const std::string& initial_name = {}) override {
    titles.push_back(title);
    initial_names.push_back(initial_name);
    return chosen;
  }
  bool AskYesNo(const std::string& text) override {
    questions.push_back(text);
    return yes;
  }
  void Alert(const std::string& text) override { alerts.push_back(text); }
  void AddRecentFile(const std::string& path, int code) override { recent.push_back(path + ":" + std::to_string(code)); }
  void ShowProperties(const std::string& name, const std::string& description, const std::string& path) override {
    properties = name + "|" + description + "|" + path;
  }

  ChosenFile chosen;
  bool yes = false;
  std::vector<std::string> titles, initial_names, questions, alerts, recent;
  std::string properties;
};

//! A plain text window over a MemoryEditor the test can reach.
struct MemoryWindow {
  MemoryEditor* editor = new MemoryEditor();
  ETextDocument document{std::unique_ptr<IEditor>(editor)};
};

//! Types the characters at the caret as the window's keys and component see them.
inline void Type(ETextDocument& document, std::string_view text) {
  for (char c : text) {
    document.OnKey(static_cast<unsigned char>(c), false);
    document.Editor().ReplaceSelection(std::string_view(&c, 1));
    document.OnEditorNotify(EditorNotification::kModified);
  }
}

//! Moves the caret (an arrow key) or selects, with the component's notification.
inline void MoveTo(ETextDocument& document, Position anchor, Position caret) {
  document.OnKey(37, true);
  document.Editor().SetSelection(anchor, caret);
  document.OnEditorNotify(EditorNotification::kSelectionChanged);
}

}  // namespace quob::editor::testing

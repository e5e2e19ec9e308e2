// The search and replace dialogs of the text windows over the shared search state, and the
// "Replace?" question asked before each replacement when prompting.
#pragma once
#include "app/editor/sci_text_document.h"
#include "framework/dialogs/edialog.h"

namespace quob::editor {

//! "Search String Parameters": the find text with its history, direction, case, expressions.
class SearchDialogClass : public framework::dialogs::EDialog {
 public:
  explicit SearchDialogClass(const SciTextDocument& document);
  bool HelpTopic(int& id, std::string& name) override {
    id = 11730;
    name = "dialogtextfind";
    return true;
  }
  void OnInit() override;
  bool ItemChanged(int item, int message, int code) override;
  void OnAccept() override;

 private:
  std::string opening_text_;
  int direction_ = 1;
};

//! "Replace String Parameters": find and replace texts, entire file or the block, prompting, case.
class ReplaceDialogClass : public framework::dialogs::EDialog {
 public:
  explicit ReplaceDialogClass(const SciTextDocument& document);
  bool HelpTopic(int& id, std::string& name) override {
    id = 11740;
    name = "dialogtextreplace";
    return true;
  }
  void OnInit() override;
  bool ItemChanged(int item, int message, int code) override;
  void OnAccept() override;

 private:
  std::string opening_text_;
  bool has_selection_;
  int scope_ = 0;  // 0 entire file, 1 the highlighted block
};

//! Runs the search dialog; true when accepted (the state then holds its choices).
bool RunSearchDialog(const SciTextDocument& document);
//! Runs the replace dialog; true when accepted.
bool RunReplaceDialog(const SciTextDocument& document);
//! "Replace?" with Replace, Replace All, Skip and Cancel: 1, 2, 0, -1 (any other close -1).
int AskReplaceOccurrence();

//! The text window commands over the dialogs: Find (10031), Find Next (10032), Replace (10033).
void FindCommand(SciTextDocument& document);
void FindNextCommand(SciTextDocument& document);
void ReplaceCommand(SciTextDocument& document);

}  // namespace quob::editor

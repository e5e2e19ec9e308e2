/*
 * Serves Find, Find Next and Replace for a text window through one shared state, Search(), which
 * outlives the dialogs. The Run functions register the dialog descriptions, build a dialog from
 * the document's selection and show it modally. OnInit copies the state into the items,
 * ItemChanged tracks the radio choice in a member, and OnAccept writes the choices back. Find and
 * Replace then work from that state, and only when RunModal returned 1; Find Next goes straight to
 * the search.
 */
#include "app/editor/search_dialogs.h"

#include "app/editor/editor_dialog_descriptions.h"
#include "app/editor/text_search.h"
#include "framework/dialogs/message_boxes.h"

namespace quob::editor {

namespace fd = framework::dialogs;

namespace {

// Items of the two dialogs.
constexpr int kFindCombo = 4;
constexpr int kFirstDirection = 5;  // File beginning, Forward, Backward
constexpr int kCaseBox = 8;
constexpr int kRegexBox = 9;
constexpr int kReplaceFind = 4;
constexpr int kReplaceWith = 6;
constexpr int kEntireFile = 7;  // and 8 "Hilighted Block"
constexpr int kPromptBox = 9;
constexpr int kReplaceCaseBox = 10;

// Only longer text is resized, because resize would pad a shorter one with null characters.
std::string Cut(std::string text) {
  if (text.size() > kSearchTextLength) text.resize(kSearchTextLength);
  return text;
}

// The history newest first, as the combo boxes list it.
void FillHistory(fd::EDialog& dialog, int item, const std::vector<std::string>& history, const std::string& text) {
  dialog.ResetCombo(item);
  for (auto it = history.rbegin(); it != history.rend(); ++it) dialog.AddComboLines(item, *it);
  dialog.SetItemText(item, text);
  dialog.SetItemSelection(item, 0, -1);
}

}  // namespace

// The opening text is taken from the selection here, and the document itself is not kept.
SearchDialogClass::SearchDialogClass(const SciTextDocument& document)
    : EDialog(kSearchDialog, kRegexBox), opening_text_(FindTextFromSelection(document)) {}

void SearchDialogClass::OnInit() {
  const SearchState& state = Search();
  FillHistory(*this, kFindCombo, state.find_history, opening_text_);
  SetCheck(kCaseBox, state.case_sensitive);
  SetCheck(kRegexBox, state.regular_expressions);
  // The stored direction replaces the member's initial 1, so the dialog reopens with the last
  // accepted choice.
  direction_ = state.direction;
  SetRadioGroup(kFirstDirection, 3, direction_);
  SetItemFocus(kFindCombo);
}

bool SearchDialogClass::ItemChanged(int item, int message, int /*code*/) {
  // The check boxes keep their own state; the radio buttons are one group set here.
  if (message == fd::kItemCommand && item >= kFirstDirection && item < kFirstDirection + 3) {
    // The direction is the offset in the group: item 7, Backward, minus 5 gives 2.
    direction_ = item - kFirstDirection;
    SetRadioGroup(kFirstDirection, 3, direction_);
  }
  return true;
}

void SearchDialogClass::OnAccept() {
  SearchState& state = Search();
  state.find_text = Cut(GetItemString(kFindCombo, kSearchTextLength));
  state.case_sensitive = GetCheck(kCaseBox) != 0;
  state.regular_expressions = GetCheck(kRegexBox) != 0;
  state.direction = direction_;
  // Added after the cut, so the history entry is the same text the search uses.
  AddToHistory(state.find_history, state.find_text);
}

ReplaceDialogClass::ReplaceDialogClass(const SciTextDocument& document)
    : EDialog(kReplaceDialog, kReplaceCaseBox),
      opening_text_(FindTextFromSelection(document)),
      has_selection_(document.HasSelection()) {}

void ReplaceDialogClass::OnInit() {
  const SearchState& state = Search();
  FillHistory(*this, kReplaceFind, state.find_history, opening_text_);
  FillHistory(*this, kReplaceWith, state.replace_history, state.replace_text);
  SetCheck(kPromptBox, state.prompt_on_replace);
  SetCheck(kReplaceCaseBox, state.case_sensitive);
  // The scope follows the selection at each opening; the stored entire_file is not read back.
  scope_ = has_selection_ ? 1 : 0;
  SetRadioGroup(kEntireFile, 2, scope_);
  // With no selection both scope buttons are disabled and scope_ stays 0, which OnAccept stores as
  // entire_file true.
  EnableItem(kEntireFile, has_selection_);
  EnableItem(kEntireFile + 1, has_selection_);
  SetItemFocus(kReplaceFind);
}

bool ReplaceDialogClass::ItemChanged(int item, int message, int /*code*/) {
  if (message == fd::kItemCommand && (item == kEntireFile || item == kEntireFile + 1)) {
    scope_ = item - kEntireFile;
    SetRadioGroup(kEntireFile, 2, scope_);
  }
  return true;
}

// The direction and regular_expressions have no item in this dialog and keep their values in the
// state, while the find text, its history and the case choice are shared with the search dialog.
void ReplaceDialogClass::OnAccept() {
  SearchState& state = Search();
  state.find_text = Cut(GetItemString(kReplaceFind, kSearchTextLength));
  state.replace_text = Cut(GetItemString(kReplaceWith, kSearchTextLength));
  state.prompt_on_replace = GetCheck(kPromptBox) != 0;
  state.entire_file = scope_ == 0;
  state.case_sensitive = GetCheck(kReplaceCaseBox) != 0;
  AddToHistory(state.find_history, state.find_text);
  AddToHistory(state.replace_history, state.replace_text);
}

bool RunSearchDialog(const SciTextDocument& document) {
  RegisterEditorDialogDescriptions();
  SearchDialogClass dialog(document);
  return dialog.RunModal() == 1;
}

bool RunReplaceDialog(const SciTextDocument& document) {
  RegisterEditorDialogDescriptions();
  ReplaceDialogClass dialog(document);
  return dialog.RunModal() == 1;
}

int AskReplaceOccurrence() {
  // A message box titled "Replace": the first button is identifier 1, the last 2 (also Esc
  // and the close box), the middle ones follow from 1003.
  fd::MessageBoxDialogClass box;
  for (const char* button : {"Replace", "Replace All", "Skip", "Cancel"}) box.AddButton(button);
  box.AddMessage("Replace?");
  box.Builder().ArrangeButtons();
  fd::DialogRect size;
  fd::DialogTemplate layout = box.Builder().BuildTemplate(size, "Replace", 4);
  // Counted before the call below, because std::move(layout) hands the items over.
  const int items = static_cast<int>(layout.items.size());
  fd::MDialog dialog(std::move(layout), items, 4, 1);
  dialog.RunModal();
  // Results do not follow button order: Cancel, the last button, has 2, so the second button,
  // Replace All, comes back as 3 and the third, Skip, as 4.
  switch (dialog.BoxResult()) {
    case 1: return 1;   // Replace
    case 3: return 2;   // Replace All
    case 4: return 0;   // Skip
    default: return -1;  // Cancel, Esc, the close box
  }
}

void FindCommand(SciTextDocument& document) {
  if (RunSearchDialog(document)) FindWithState(document);
}

void FindNextCommand(SciTextDocument& document) { FindNext(document); }

void ReplaceCommand(SciTextDocument& document) {
  if (RunReplaceDialog(document)) ReplaceWithState(document, &AskReplaceOccurrence);
}

}  // namespace quob::editor

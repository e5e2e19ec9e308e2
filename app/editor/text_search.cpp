// The search loops of the text windows.
#include "app/editor/text_search.h"

#include <algorithm>

#include "app/editor/editor_prompts.h"

namespace quob::editor {

SearchState& Search() {
  static SearchState state;
  return state;
}

void AddToHistory(std::vector<std::string>& history, const std::string& text) {
  if (std::find(history.begin(), history.end(), text) == history.end()) history.push_back(text);
}

std::string FindTextFromSelection(const SciTextDocument& document) {
  if (!document.HasSelection()) return Search().find_text;
  const IEditor& editor = document.Editor();
  const Position start = editor.SelectionStart();
  const Position line_end = editor.LineEndPosition(editor.LineFromPosition(start));
  std::string text = editor.GetTextRange(start, std::min(editor.SelectionEnd(), line_end));
  if (text.size() > kSearchTextLength) text.resize(kSearchTextLength);
  return text;
}

namespace {

void Found(SciTextDocument& document, FoundRange match) {
  document.Select(match.start, match.end);
  document.UpdateStatus(true);
  document.last_search_found = true;
}

}  // namespace

bool FindWithState(SciTextDocument& document) {
  SearchState& state = Search();
  int flags = state.case_sensitive ? kFindMatchCase : 0;
  if (state.regular_expressions) flags |= kFindRegExp | kFindPosix;
  state.last_flags = flags;
  IEditor& editor = document.Editor();
  Position from = 0;
  Position to = editor.Length();
  if (state.direction == 1) from = editor.SelectionStart();
  if (state.direction == 2) to = editor.SelectionStart();
  const FoundRange match = editor.FindText(flags, from, to, state.find_text);
  document.menus_dirty = true;
  if (!match.Found()) {
    document.last_search_found = false;
    CurrentEditorPrompts().Alert("Not found");
    return false;
  }
  Found(document, match);
  return true;
}

bool FindNext(SciTextDocument& document) {
  const SearchState& state = Search();
  IEditor& editor = document.Editor();
  const FoundRange match =
      state.direction == 2
          ? editor.FindText(state.last_flags, editor.SelectionEnd() - 1, 0, state.find_text)
          : editor.FindText(state.last_flags, editor.SelectionStart() + 1, editor.Length(), state.find_text);
  document.menus_dirty = true;
  if (!match.Found()) {
    document.last_search_found = false;
    return false;
  }
  Found(document, match);
  return true;
}

int ReplaceWithState(SciTextDocument& document, const ReplaceQuestion& ask) {
  SearchState& state = Search();
  IEditor& editor = document.Editor();
  document.BeginUpdate();
  document.BeginUndoAction("Replace");
  Position position = state.entire_file ? 0 : editor.SelectionStart();
  Position end = state.entire_file ? editor.Length() : editor.SelectionEnd();
  int flags = state.case_sensitive ? kFindMatchCase : 0;
  if (state.regular_expressions) flags |= kFindRegExp;
  state.last_flags = flags;
  bool any = false;
  int replaced = 0;
  while (position <= end) {
    const FoundRange match = editor.FindText(flags, position, end, state.find_text);
    if (!match.Found()) break;
    any = true;
    document.Select(match.start, match.end);
    if (state.prompt_on_replace) {
      const int answer = ask ? ask() : -1;
      if (answer < 0) break;
      if (answer == 0) {
        position = match.start + 1;
        continue;
      }
      if (answer == 2) state.prompt_on_replace = false;
    }
    editor.TargetFromSelection();
    const Position length = editor.ReplaceTarget(state.replace_text, state.regular_expressions);
    ++replaced;
    end += length - (match.end - match.start);
    position = match.start + length;
    if (match.end == match.start) ++position;  // an empty match: on by one character
  }
  document.CloseUndoAction();
  if (!any) CurrentEditorPrompts().Alert("Not found");
  document.UpdateStatus(true);
  document.EndUpdate();
  return replaced;
}

}  // namespace quob::editor

// The search loops of the text windows.
#include "app/editor/text_search.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/editor/editor_prompts.h"

namespace quob::editor {

// The state is built on the first call and handed out by reference, so a change made through one
// window is seen by all callers.
SearchState& Search() {
  static SearchState state;
  return state;
}

// A text already present keeps its old place instead of moving to the end. The comparison is
// exact, so "Rate" and "rate" are two entries.
void AddToHistory(std::vector<std::string>& history, const std::string& text) {
  if (std::find(history.begin(), history.end(), text) == history.end()) history.push_back(text);
}

std::string FindTextFromSelection(const SciTextDocument& document) {
  if (!document.HasSelection()) return Search().find_text;
  const IEditor& editor = document.Editor();
  const Position start = editor.SelectionStart();
  const Position line_end = editor.LineEndPosition(editor.LineFromPosition(start));
  // A selection from 10 to 60 on a line ending at 25 gives the text from 10 to 25, so the find
  // text never spans lines.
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

// Searches a range chosen by the direction: the whole text for 0, from the selection's start
// onward for 1, the text before the selection for 2. The flags are stored even when nothing is
// found, because FindNext searches with them.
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

// Uses the flags of the last Find or Replace, so options changed since then don't count, but the
// present find text and direction do. With a match at 20 to 25 selected, forward starts at 21 and
// backward runs from 24 down to 0; either way the same match cannot be found again.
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

namespace {

//! Replaces the matches (ascending, in the text's present positions) by one replacement of
//! the range from the first to the last: the component records one change instead of one a
//! match. Selects the last replacement.
void ReplaceMatchesAtOnce(SciTextDocument& document, const std::vector<FoundRange>& matches,
                          const std::string& replacement) {
  if (matches.empty()) return;
  IEditor& editor = document.Editor();
  const Position first = matches.front().start;
  const std::string old_text = editor.GetTextRange(first, matches.back().end);
  std::string text;
  // An upper bound, since the old text still includes the matches; appending then never
  // reallocates.
  text.reserve(old_text.size() + matches.size() * replacement.size());
  Position copied = first;
  for (const FoundRange& match : matches) {
    // Copies the text between two matches. In "a-b-c" with "-" replaced by "==", the matches are 1
    // to 2 and 3 to 4, the old text is "-b-", and the second pass copies "b" from offset 1. The
    // matches must not overlap, or the length would go negative.
    text.append(old_text, static_cast<std::size_t>(copied - first), static_cast<std::size_t>(match.start - copied));
    text += replacement;
    copied = match.end;
  }
  document.Select(first, matches.back().end);
  editor.TargetFromSelection();
  editor.ReplaceTarget(text, false);
  // In the same example the new text "==b==" has 5 characters, so the last replacement starts at 1
  // + 5 - 2 = 4.
  const Position last = first + static_cast<Position>(text.size()) - static_cast<Position>(replacement.size());
  document.Select(last, last + static_cast<Position>(replacement.size()));
}

}  // namespace

// Replaces one match at a time while it asks or uses regular expressions, and otherwise only
// gathers matches. The loop is left by break, never by return, so the undo action and the update
// opened here are closed on each path, and replacements made before a cancel stay.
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
  // Without questions and without regular expressions (whose replacement depends on each
  // match's groups) the remaining matches are gathered and replaced at once.
  std::vector<FoundRange> pending;
  // An empty find text is kept out because a match of length 0 would leave the position at
  // match.end unchanged and the gathering loop would not end.
  const bool gatherable = !state.regular_expressions && !state.find_text.empty();
  while (position <= end) {
    const FoundRange match = editor.FindText(flags, position, end, state.find_text);
    if (!match.Found()) break;
    any = true;
    if (gatherable && !state.prompt_on_replace) {
      // The text is not changed while matches are gathered, so the stored positions stay valid
      // until the replacement after the loop.
      pending.push_back(match);
      ++replaced;
      position = match.end;
      continue;
    }
    document.Select(match.start, match.end);
    if (state.prompt_on_replace) {
      // Without a callback the question counts as cancelled.
      const int answer = ask ? ask() : -1;
      if (answer < 0) break;
      if (answer == 0) {
        position = match.start + 1;
        continue;
      }
      // "Replace all" clears the flag in the shared state; this match is replaced below, and later
      // ones are no longer asked about.
      if (answer == 2) state.prompt_on_replace = false;
    }
    editor.TargetFromSelection();
    const Position length = editor.ReplaceTarget(state.replace_text, state.regular_expressions);
    ++replaced;
    // Keeps the end on the same text after a change of length. With end 100, match 10 to 13 and a
    // replacement of 5 characters, end becomes 102 and the search goes on at 15, past the new
    // text, so replacing "a" by "aa" does not loop.
    end += length - (match.end - match.start);
    position = match.start + length;
    if (match.end == match.start) ++position;  // an empty match: on by one character
  }
  // Must come before the undo action closes to belong to the same undo step; an empty list changes
  // nothing.
  ReplaceMatchesAtOnce(document, pending, state.replace_text);
  document.CloseUndoAction();
  // Skipped matches count as found, so answering no to each question gives no alert.
  if (!any) CurrentEditorPrompts().Alert("Not found");
  document.UpdateStatus(true);
  document.EndUpdate();
  return replaced;
}

}  // namespace quob::editor

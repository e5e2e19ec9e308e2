// Find, Find Next and Replace over a text window, with the search state that the search
// and replace dialogs of all text windows share.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/editor/sci_text_document.h"

namespace quob::editor {

inline constexpr std::size_t kSearchTextLength = 128;  //!< find and replace texts keep this many

//! The search state of the process.
struct SearchState {
  std::string find_text;
  std::string replace_text;
  bool case_sensitive = false;
  bool regular_expressions = false;
  bool prompt_on_replace = false;
  bool entire_file = true;
  int direction = 1;  //!< 0 from the file's beginning, 1 forward, 2 backward
  int last_flags = 0;  //!< the search flags of the last Find or Replace
  std::vector<std::string> find_history;     //!< newest last
  std::vector<std::string> replace_history;  //!< newest last
};
SearchState& Search();

//! Adds the text unless the history holds exactly the same characters.
void AddToHistory(std::vector<std::string>& history, const std::string& text);
//! The text a search dialog opens with: the selection's part on its first line (at most
//! 128 characters), or the find text as it was.
std::string FindTextFromSelection(const SciTextDocument& document);

//! Find with the state (after the search dialog's OK); alerts "Not found".
bool FindWithState(SciTextDocument& document);
//! Find Next without a dialog; no message when nothing is found.
bool FindNext(SciTextDocument& document);

//! The answer to "Replace?": 1 replace, 2 replace all, 0 skip, -1 cancel.
using ReplaceQuestion = std::function<int()>;
//! Replace with the state (after the replace dialog's OK) as one undo step "Replace";
//! answers the count of replacements. A match of length 0 moves the search on by one.
int ReplaceWithState(SciTextDocument& document, const ReplaceQuestion& ask);

}  // namespace quob::editor

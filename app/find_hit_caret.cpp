// The caret of an opened result, and the find history shared with the program windows.
#include "app/find_hit_caret.h"

#include "app/editor/text_search.h"
#include "services/findinfiles/find_in_files_hooks.h"

namespace quob::app {

void PlaceCaretAtHit(editor::IEditor& editor, std::int64_t line, std::int64_t column) {
  const editor::Position last = editor.LineCount() - 1;
  const editor::Position target = line - 1 < 0 ? 0 : (line - 1 > last ? last : line - 1);
  const editor::Position start = editor.PositionFromLine(target);
  const editor::Position end = editor.LineEndPosition(target);
  editor::Position position = start + (column > 1 ? column - 1 : 0);
  if (position > end) position = end;
  editor.SetSelection(position, position);
}

void InstallFindInFilesHooks() {
  services::findinfiles::GetFindInFilesHooks().find_history = [] { return &editor::Search().find_history; };
}

}  // namespace quob::app

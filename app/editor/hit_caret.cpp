// The caret of an opened result.
#include "app/editor/hit_caret.h"

namespace quob::editor {

void PlaceCaretAtHit(IEditor& editor, std::int64_t line, std::int64_t column) {
  const Position last = editor.LineCount() - 1;
  const Position target = line - 1 < 0 ? 0 : (line - 1 > last ? last : line - 1);
  const Position start = editor.PositionFromLine(target);
  const Position end = editor.LineEndPosition(target);
  // Column 5 lands 4 bytes after the line's start; columns 0 and 1 both mean the start itself.
  Position position = start + (column > 1 ? column - 1 : 0);
  if (position > end) position = end;
  editor.SetSelection(position, position);
}

}  // namespace quob::editor

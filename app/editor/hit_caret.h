// Where the caret goes when a find-in-files result opens in a program window.
#pragma once
#include <cstdint>

#include "app/editor/editor.h"

namespace quob::editor {

//! Puts the caret at the line (from 1) and column (from 1) of a result, held to the line's
//! end and the text's last line.
void PlaceCaretAtHit(IEditor& editor, std::int64_t line, std::int64_t column);

}  // namespace quob::editor

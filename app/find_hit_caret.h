// Where the caret goes when a find-in-files result opens in a program window.
#pragma once
#include <cstdint>

#include "app/editor/editor.h"

namespace quob::app {

//! Puts the caret at the line (from 1) and column (from 1) of a result, held to the line's
//! end and the text's end.
void PlaceCaretAtHit(editor::IEditor& editor, std::int64_t line, std::int64_t column);

//! Gives find in files the program windows' find history.
void InstallFindInFilesHooks();

}  // namespace quob::app

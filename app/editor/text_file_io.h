// Text between the editing component and files: a range written line by line (LF line
// ends, trailing blanks, tabs and no-break spaces dropped, lines of any length), a file
// inserted whole (so that no CR LF pair is split), and a save that replaces the old file
// only once the new one is whole.
#pragma once
#include <cstdio>
#include <string>

#include "app/editor/editor.h"

namespace quob::editor {

//! The bytes WriteRange writes for the range from to to: from the column of from, each
//! line without its line end and without trailing blanks, tabs and 0xA0, then LF; the
//! line holding to stops before the character at to. Nothing for an empty range.
std::string RangeFileText(const IEditor& editor, Position from, Position to);

//! Writes those bytes to the stream; false when a write fails.
bool WriteRange(std::FILE* stream, const IEditor& editor, Position from, Position to);

//! The start and end of inserted text.
struct InsertedRange {
  Position start = 0;
  Position end = 0;
};

//! Inserts the stream's bytes (from its start) at the position as one insertion; the
//! caret goes to the start.
InsertedRange InsertFile(std::FILE* stream, IEditor& editor, Position at);

//! Saves the range to path through a new file beside it, renamed over the old one once
//! written and flushed; false (the old file whole) when any step fails.
bool SaveRangeToFile(const std::string& path, const IEditor& editor, Position from, Position to);

}  // namespace quob::editor

// The frame's cursors on Qt: the wait cursor and the two drag cursors drawn from their
// SVG pictures in the resources, shown as the application's override cursor.
#pragma once
#include <QCursor>
#include <string>

namespace quob::framework::qt {

//! The named cursor of the resources' cursor table in the program folder; Qt's own
//! forbidden or drag-copy cursor when the table or the picture is missing.
QCursor LoadFrameCursor(const std::string& program_folder, const char* name);

//! Fills the cursor hook: the arrow removes the override cursor, every other shape sets
//! it (one override at most is pushed).
void InstallFrameCursorHook(const std::string& program_folder);

}  // namespace quob::framework::qt

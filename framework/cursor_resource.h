// The frame's cursors as the resources describe them: a name, an SVG picture and a hot spot.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace quob::framework {

inline constexpr int kCursorSize = 32;  //!< cursors are drawn at 32 by 32 pixels

struct CursorDescription {
  std::string name;  //!< "NoDrops", "DropFiles"
  std::string file;  //!< the picture, relative to the resources folder
  int hot_x = 0, hot_y = 0;
};

//! The "name file hot-x hot-y" lines of a cursor table ('#' comments). A line with a hot
//! spot outside the cursor, or of another form, is skipped.
std::vector<CursorDescription> ParseCursorTable(std::string_view text);
//! The description of a name, or null.
const CursorDescription* FindCursor(const std::vector<CursorDescription>& cursors, std::string_view name);

}  // namespace quob::framework

#include "framework/cursor_resource.h"

#include <sstream>

namespace quob::framework {

std::vector<CursorDescription> ParseCursorTable(std::string_view text) {
  std::vector<CursorDescription> cursors;
  std::istringstream lines{std::string(text)};
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    CursorDescription c;
    std::string extra;
    if (!(words >> c.name >> c.file >> c.hot_x >> c.hot_y) || (words >> extra)) continue;
    if (c.hot_x < 0 || c.hot_y < 0 || c.hot_x >= kCursorSize || c.hot_y >= kCursorSize) continue;
    cursors.push_back(std::move(c));
  }
  return cursors;
}

const CursorDescription* FindCursor(const std::vector<CursorDescription>& cursors, std::string_view name) {
  for (const CursorDescription& c : cursors)
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace quob::framework

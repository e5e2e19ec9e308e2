// Reading the menu and accelerator descriptions line by line.
#include "framework/menu_resource.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace quob::framework {

namespace {

// Turns menu and accelerator descriptions into popups and keys. Both parsers walk the views that
// Lines cuts from the caller's text and read commands with TakeNumber; their results own copies,
// so the text may go afterwards. Malformed lines are dropped without a report.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without this, "END" in a file with CR LF line ends would not match.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty() && line[0] != '#') lines.push_back(line);
    // Needed for a last line without a newline: npos + 1 wraps to 0, and the loop would never
    // advance.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// A decimal number at the start of the text, the text moved past it and one blank.
bool TakeNumber(std::string_view& text, int& number) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Zero is refused because command 0 marks a separator; overflow fails too, and the text is not
  // moved.
  if (ec != std::errc() || number <= 0) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  if (!text.empty() && text[0] == ' ') text.remove_prefix(1);
  return true;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

std::vector<MenuPopup> ParseMenuResource(std::string_view text) {
  std::vector<MenuPopup> popups;
  // True only after a POPUP was added, which keeps popups.back() valid below.
  bool open = false;
  for (std::string_view line : Lines(text)) {
    if (StartsWith(line, "POPUP ")) {
      popups.push_back({std::string(line.substr(6)), {}});
      open = true;
    } else if (line == "END") {
      open = false;
    } else if (open && line == "SEPARATOR") {
      popups.back().items.push_back({});
    } else if (open && StartsWith(line, "ITEM ")) {
      std::string_view rest = line.substr(5);
      MenuItem item;
      if (!TakeNumber(rest, item.command)) continue;
      const std::size_t tab = rest.find('\t');
      // "ITEM 12 &Open\tCtrl+O" gives command 12, text "&Open" and key "Ctrl+O"; without a tab the
      // whole rest is the text.
      item.text = std::string(rest.substr(0, tab));
      if (tab != std::string_view::npos) item.key = std::string(rest.substr(tab + 1));
      popups.back().items.push_back(std::move(item));
    }
  }
  return popups;
}

std::vector<Accelerator> ParseAcceleratorTable(std::string_view text) {
  std::vector<Accelerator> keys;
  for (std::string_view line : Lines(text)) {
    // The last blank separates the command, so a key name may contain blanks.
    const std::size_t blank = line.rfind(' ');
    if (blank == std::string_view::npos || blank == 0) continue;
    std::string_view number = line.substr(blank + 1);
    Accelerator a{std::string(line.substr(0, blank)), 0};
    // The number must fill the rest: "F1 12x" is dropped.
    if (TakeNumber(number, a.command) && number.empty()) keys.push_back(std::move(a));
  }
  return keys;
}

std::string ReadResource(const std::string& program_folder, const char* name) {
  std::ifstream in(program_folder + "resources/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // A failed open gives the same empty text as an empty file. The folder must end with its
  // separator.
  return in ? text.str() : std::string();
}

}  // namespace quob::framework

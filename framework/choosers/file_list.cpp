// Listing a folder tree, and the one running wildcard search of a folder.
#include "framework/choosers/file_list.h"

#include <filesystem>
#include <system_error>

#include "runtime/text/wildcard_match.h"

namespace quob::framework::choosers {
namespace fs = std::filesystem;
namespace {

// Looks at the last part of the path only, so a visible folder inside a hidden one does not count
// as hidden.
bool Hidden(const fs::path& path) {
  const std::string name = path.filename().string();
  return !name.empty() && name[0] == '.';
}

// The running search of FindMatchingFile.
struct Search {
  bool active = false;
  std::string pattern;  // the file part
  fs::directory_iterator next;
};
Search g_search;

}  // namespace

// The offset is taken before the text is added, so it points at the path's first character: after
// "a/b" at 0, the next path starts at 4, past the zero.
void FileList::AddPath(const std::string& path) {
  const auto offset = static_cast<std::uint64_t>(text_.size());
  text_.insert(text_.end(), path.begin(), path.end());
  text_.push_back('\0');
  AddItem(offset, true);
}

// The view ends at the path's zero and points into text_, so a later AddPath can make it invalid
// when the buffer moves. An index out of range gives an empty view.
std::string_view FileList::PathAt(std::int64_t index) const {
  if (index < 0 || index >= Count()) return {};
  return std::string_view(text_.data() + KeyAt(index));
}

// An empty folder name means the current folder. An error in reading a folder ends that folder's
// listing without a report, and what was added before stays.
void FileList::AddFolder(const std::string& folder, bool recurse) {
  std::error_code error;
  const fs::path root = folder.empty() ? fs::path(".") : fs::path(folder);
  for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    const fs::directory_entry& entry = *it;
    std::error_code kind_error;
    if (entry.is_directory(kind_error)) {
      if (recurse && !Hidden(entry.path())) AddFolder(entry.path().string(), true);
    } else {
      const std::string path = entry.path().string();
      if (AcceptFile(path)) AddPath(path);
    }
  }
}

int FindMatchingFile(const char* pattern, std::string& name) {
  if (pattern != nullptr) {
    const std::string text(pattern);
    const std::size_t slash = text.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : text.substr(0, slash));
    // A new pattern discards the search in progress, even when its folder then cannot be opened.
    g_search = Search{};
    g_search.pattern = slash == std::string::npos ? text : text.substr(slash + 1);
    std::error_code error;
    g_search.next = fs::directory_iterator(folder, error);
    g_search.active = !error;
  }
  if (!g_search.active) return 0;
  std::error_code error;
  for (const fs::directory_iterator end; g_search.next != end; g_search.next.increment(error)) {
    if (error) break;
    const std::string file = g_search.next->path().filename().string();
    if (!runtime::WildcardMatch(file.c_str(), g_search.pattern.c_str(), 0)) continue;
    std::error_code kind_error;
    const bool folder = g_search.next->is_directory(kind_error);
    name = file;
    // Steps past the match before returning, so the next call with null does not find the same
    // entry again. If the step fails, this match is still returned and the next call answers 0.
    g_search.next.increment(error);
    if (error) g_search.active = false;
    return folder ? 2 : 1;
  }
  g_search = Search{};
  return 0;
}

}  // namespace quob::framework::choosers

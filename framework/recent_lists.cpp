// The recent lists: move to top, store and load, menu item texts.
#include "framework/recent_lists.h"

#include <algorithm>
#include <charconv>

#include "runtime/settings/settings_table.h"
#include "runtime/text/string_utils.h"

namespace quob::framework {

namespace {

// Moves the entry equal to the new one (or the last one, or a new slot) to the top.
template <class T>
void MoveToTop(std::vector<T>& list, T entry, bool (*same)(const T&, const T&)) {
  // The entry arrives by value, so shifting the list can't change it.
  auto found = std::find_if(list.begin(), list.end(), [&](const T& e) { return same(e, entry); });
  if (found == list.end()) {
    // Below the limit an empty slot is appended; at or above it the last entry is given up
    // instead. The iterator is taken afresh because growing the vector invalidates it.
    if (list.size() < kRecentLimit) list.emplace_back();
    found = list.end() - 1;
  }
  // Shifts the entries above the found one down by one place, overwriting it. With A, B, C and C
  // added again, this gives A, A, B, and the next line makes it C, A, B.
  std::move_backward(list.begin(), found, found + 1);
  list.front() = std::move(entry);
}

bool SameFile(const RecentFile& a, const RecentFile& b) { return a.path == b.path; }
bool SameFolder(const std::string& a, const std::string& b) { return a == b; }

// "code,path" into its two parts; false when the text has another form.
bool ParseEntry(const std::string& text, RecentFile& entry) {
  // Only the first comma separates, so "3,/a,b.qpf" gives code 3 and path "/a,b.qpf".
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos || comma == 0) return false;
  int code = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + comma, code);
  // The number must fill everything before the comma: "3x,/a" fails, as does a code too large for
  // int. The entry is written only after this check, so a failed parse leaves it unchanged.
  if (ec != std::errc() || end != text.data() + comma) return false;
  entry.code = code;
  entry.path = text.substr(comma + 1);
  return true;
}

std::string Key(const char* prefix, std::size_t n) { return prefix + std::to_string(n); }

}  // namespace

bool EMRUManager::OpenRecent(const std::string&, int) { return false; }

std::string EMRUManager::NormalFolder(const std::string& path) {
  std::string folder = path;
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

void EMRUManager::AddFile(const std::string& path, int code) {
  MoveToTop(files_, RecentFile{path, code}, SameFile);
  BuildFileMenu();
}

void EMRUManager::AddFolder(const std::string& path, int index) {
  // Normalised before any comparison, so "/data/" finds an existing "/data" instead of adding a
  // second entry.
  std::string folder = NormalFolder(path);
  if (index < 0) {
    MoveToTop(folders_, std::move(folder), SameFolder);
    BuildFolderMenu();
    return;
  }
  const auto i = static_cast<std::size_t>(index);
  // Skipped positions become empty strings, which SelectFolder refuses.
  if (folders_.size() <= i) folders_.resize(i + 1);
  folders_[i] = std::move(folder);
}

void EMRUManager::SetFile(const std::string& path, int code, std::size_t i) {
  // No menu is rebuilt here; LoadMRUFromRegistry does that once after its loop.
  if (files_.size() <= i) files_.resize(i + 1);
  files_[i] = RecentFile{path, code};
}

bool EMRUManager::GetFile(std::size_t i, RecentFile& entry) const {
  if (i >= files_.size()) return false;
  entry = files_[i];
  return true;
}

bool EMRUManager::GetFolder(std::size_t i, std::string& folder) const {
  if (i >= folders_.size()) return false;
  folder = folders_[i];
  return true;
}

bool EMRUManager::OpenRecentFile(std::size_t i) {
  // An empty path is a gap left by SetFile, not a file to open.
  if (i >= files_.size() || files_[i].path.empty()) return false;
  const RecentFile entry = files_[i];  // OpenRecent may add files and move this one
  return OpenRecent(entry.path, entry.code);
}

bool EMRUManager::SelectFolder(std::size_t i) {
  if (i >= folders_.size() || folders_[i].empty()) return false;
  // Passes a copy, because AddFolder reorders the list the string comes from.
  SetCurrentFolder(std::string(folders_[i]));
  return true;
}

void EMRUManager::SetCurrentFolder(const std::string& path) {
  // The reference keeps the array type, so sizeof below is the whole buffer and not a pointer; one
  // byte is held back for the terminator. The setting takes the path as given, while the list
  // entry loses its trailing slash.
  auto& setting = runtime::Settings().path;
  runtime::CopyStringN(setting, path.c_str(), sizeof setting - 1);
  AddFolder(path, -1);
}

void EMRUManager::SaveMRUToRegistry(runtime::SettingsFile& file) const {
  // Numbering starts at 1 for the top entry: code 3 with path "/a.qpf" is stored as MRU1 =
  // "3,/a.qpf". Entries past the limit are not written.
  for (std::size_t n = 1; n <= std::min(files_.size(), kRecentLimit); ++n)
    file.Set(Key("MRU", n), std::to_string(files_[n - 1].code) + "," + files_[n - 1].path);
  // Folders have no code; the fixed 0 gives them the form ParseEntry reads for both lists.
  for (std::size_t n = 1; n <= std::min(folders_.size(), kRecentLimit); ++n)
    file.Set(Key("MRUDIR", n), "0," + folders_[n - 1]);
}

void EMRUManager::LoadMRUFromRegistry(const runtime::SettingsFile& file) {
  RecentFile entry;
  // Entries go to their stored index, because adding each at the top would reverse the order.
  // Missing or malformed values are skipped and leave that position alone.
  for (std::size_t n = 1; n <= kRecentLimit; ++n) {
    const std::string* text = file.Find(Key("MRU", n));
    if (text && ParseEntry(*text, entry)) SetFile(entry.path, entry.code, n - 1);
  }
  BuildFileMenu();
  for (std::size_t n = 1; n <= kRecentLimit; ++n) {
    const std::string* text = file.Find(Key("MRUDIR", n));
    // The index is never negative here, so AddFolder stores in place without rebuilding the menu
    // each time.
    if (text && ParseEntry(*text, entry)) AddFolder(entry.path, static_cast<int>(n - 1));
  }
  BuildFolderMenu();
}

std::string EMRUManager::MenuItemText(std::size_t i, const std::string& path) {
  return "&" + std::to_string(i + 1) + " " + path;
}

}  // namespace quob::framework

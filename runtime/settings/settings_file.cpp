// Settings file reading and atomic writing, and the loading and saving of the keyword tables.
#include "runtime/settings/settings_file.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/private_file.h"
#include "runtime/text/formatter.h"

namespace quob::runtime {

namespace {

namespace fs = std::filesystem;

// Values are written with backslash, line feed and carriage return escaped, so one line holds one value.
std::string Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    // The backslash itself must be escaped too; otherwise a value holding a backslash followed by
    // n would come back as a line feed.
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

std::string Unescape(std::string_view text) {
  std::string out;
  for (std::size_t k = 0; k < text.size(); ++k) {
    // A lone backslash at the very end has nothing to escape and is kept as it is.
    if (text[k] != '\\' || k + 1 == text.size()) {
      out += text[k];
      continue;
    }
    const char c = text[++k];
    // After a backslash, n and r become control characters; any other character stands for itself,
    // which also turns a doubled backslash back into one.
    out += c == 'n' ? '\n' : (c == 'r' ? '\r' : c);
  }
  return out;
}

std::string ListKey(int index, const char* keyword) {
  char key[kSettingTextSize];
  // Index 2 with keyword font gives 2_font.
  FormatString(key, sizeof key, "%d_%s", index, keyword);
  return key;
}

std::string CountKey(const char* keyword) {
  char key[kSettingTextSize];
  FormatString(key, sizeof key, "n_%s", keyword);
  return key;
}

std::string FormatRow(const SettingRow& row) {
  char text[kSettingTextSize];
  row.format(text, sizeof text, row.variable);
  return text;
}

}  // namespace

std::string SettingsFilePath(const char* program) {
  std::string folder;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // Only an absolute path is accepted from the variable; a relative one is ignored and the home
  // folder is used.
  if (config != nullptr && config[0] == '/') {
    folder = config;
  } else {
    const char* home = std::getenv("HOME");
    folder = std::string(home != nullptr ? home : "") + "/.config";
  }
  return folder + "/Velmor/" + program + ".conf";
}

bool SettingsFile::Load(const std::string& path) {
  // Old entries go first, so a failed load does not leave values from an earlier file.
  entries_.clear();
  std::error_code ec;
  // A file that does not exist counts as an empty one and succeeds, which lets the first save
  // work; false here means that the check itself failed.
  if (!fs::exists(path, ec)) return !ec;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    // Accepts files with CR LF line ends. A carriage return belonging to a value is stored
    // escaped, so it is not lost here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t eq = line.find('=');
    // Lines without a key are skipped and not remembered, so a later Save drops them. The split is
    // at the first equals sign: a=b=c gives key a and value b=c.
    if (eq == std::string::npos || eq == 0) continue;
    Set(std::string_view(line).substr(0, eq), Unescape(std::string_view(line).substr(eq + 1)));
  }
  // Reaching the end of the file also stops getline, so only a real read error counts as failure.
  return !in.bad();
}

bool SettingsFile::Save(const std::string& path) const {
  std::error_code ec;
  const fs::path target(path);
  // The error code is not examined: if the folder cannot be made, creating the file below fails
  // and reports it.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  std::random_device random;
  char suffix[32];
  FormatString(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
  // The temporary file lies beside the target, so the rename stays within one file system and
  // replaces the old file in one step.
  const std::string temp = path + suffix;
  // The file holds the service key: created readable by its owner only, before any byte.
  std::FILE* file = platform::CreatePrivateFile(temp);
  if (file == nullptr) return false;
  bool ok = true;
  for (const auto& [key, value] : entries_) {
    const std::string line = key + "=" + Escape(value) + "\n";
    // After the first failed write, ok short-circuits the remaining ones.
    ok = ok && std::fwrite(line.data(), 1, line.size(), file) == line.size();
  }
  // The call stands left of ok so that it runs even after a failure; the same order in the next
  // line makes sure the file is closed.
  ok = std::fflush(file) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  // The target is replaced only when every byte was written and the close succeeded; otherwise the
  // old file stays untouched.
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

const std::string* SettingsFile::Find(std::string_view key) const {
  for (const auto& entry : entries_) {
    // The pointer leads into the stored entries, so use it before the next Set or Load.
    if (entry.first == key) return &entry.second;
  }
  return nullptr;
}

void SettingsFile::Set(std::string_view key, std::string_view value) {
  // An existing key keeps its place and takes the new value, so in a file with duplicate keys the
  // last line wins.
  for (auto& entry : entries_) {
    if (entry.first == key) {
      entry.second = value;
      return;
    }
  }
  entries_.emplace_back(std::string(key), std::string(value));
}

void LoadSettingsTable(const SettingsFile& file, std::span<const SettingRow> table) {
  for (const SettingRow& row : table) {
    // A keyword absent from the file leaves its variable at the current value.
    if (const std::string* value = file.Find(row.keyword)) row.parse(value->c_str(), row.variable, row.max_length);
  }
}

void SaveSettingsTable(SettingsFile& file, std::span<const SettingRow> table) {
  for (const SettingRow& row : table) file.Set(row.keyword, FormatRow(row));
}

bool LoadSettingsFromRegistry(const std::string& path) {
  SettingsFile file;
  if (!file.Load(path)) return false;
  for (auto table : {SettingsTable(), SettingsTable2()}) LoadSettingsTable(file, table);
  return true;
}

bool SaveSettingsToRegistry(const std::string& path) {
  // The existing file is read first so that keys belonging to neither table, such as list entries,
  // survive the rewrite.
  SettingsFile file;
  if (!file.Load(path)) return false;  // never replace a file whose other values could not be read
  for (auto table : {SettingsTable(), SettingsTable2()}) SaveSettingsTable(file, table);
  return file.Save(path);
}

bool LoadListSetting(const SettingRow& row, std::vector<std::string>& list, const std::string& path) {
  SettingsFile file;
  if (!file.Load(path)) return false;
  const std::string* stored_count = file.Find(CountKey(row.keyword));
  // Without a stored count, the value under the plain keyword is taken as a list of one.
  long count = 1;
  if (stored_count != nullptr) count = std::strtol(stored_count->c_str(), nullptr, 10);
  // A damaged count cannot ask for more entries than the file holds.
  if (count > static_cast<long>(file.Size())) count = static_cast<long>(file.Size());
  for (int i = 0; i < count; ++i) {
    const std::string key = i == 0 && stored_count == nullptr ? std::string(row.keyword) : ListKey(i, row.keyword);
    const std::string* value = file.Find(key);
    // The row's own variable serves as the work area: each value is parsed into it and formatted
    // back, so it ends up holding the last value parsed. Entries that are absent or do not parse
    // are skipped, and the rest are appended to what the list already holds.
    if (value != nullptr && row.parse(value->c_str(), row.variable, row.max_length)) list.push_back(FormatRow(row));
  }
  return true;
}

bool SaveListSetting(const SettingRow& row, const std::vector<std::string>& list, const std::string& path) {
  SettingsFile file;
  if (!file.Load(path)) return false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // The first item is also stored under the plain keyword, where LoadSettingsTable looks. A list
    // of a and b for keyword k gives k=a, 0_k=a, 1_k=b and n_k=2.
    if (i == 0) file.Set(row.keyword, list[0]);
    file.Set(ListKey(static_cast<int>(i), row.keyword), list[i]);
  }
  // The count ends the list: entries left from a longer earlier list stay in the file but are not
  // read, and an empty list is stored as 0.
  file.Set(CountKey(row.keyword), std::to_string(list.size()));
  return file.Save(path);
}

}  // namespace quob::runtime

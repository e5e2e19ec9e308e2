/*
 * Keeps the running search folders and their stored form in step. Loading gathers the entries
 * first and then replaces the running list through SetSearchFolders, which also refreshes the
 * plain setting; saving starts from the running list, not from that setting.
 */
#include "app/preferences/search_list.h"

#include <cstdlib>

#include "runtime/search_folders.h"
#include "runtime/settings/settings_table.h"
#include "runtime/text/formatter.h"

namespace quob::app {

namespace {

constexpr const char* kSearchKey = "SEARCH";

// Indexes start at 0, so the second folder is under "1_SEARCH".
std::string ListKey(std::size_t index) { return std::to_string(index) + "_" + kSearchKey; }

}  // namespace

std::vector<std::string> SearchFolders() {
  std::vector<std::string> folders;
  for (std::size_t i = 0; i < runtime::SearchFolderCount(); ++i) folders.emplace_back(runtime::SearchFolder(i));
  return folders;
}

void SetSearchFolders(const std::vector<std::string>& folders) {
  runtime::ClearSearchFolders();
  for (const std::string& folder : folders) runtime::AddSearchFolder(folder.c_str());
  // The "%s" keeps a percent sign in a folder name literal.
  runtime::FormatString(runtime::Settings().search, sizeof runtime::Settings().search, "%s",
                        folders.empty() ? "" : folders.front().c_str());
}

void LoadSearchList(const runtime::SettingsFile& file) {
  const std::string* count_text = file.Find(std::string("n_") + kSearchKey);
  std::vector<std::string> folders;
  // The count decides which form is read. Without it the plain value stands for a list of one, and
  // an empty value there clears the running list.
  if (count_text == nullptr) {
    const std::string* single = file.Find(kSearchKey);
    if (single == nullptr) return;
    if (!single->empty()) folders.push_back(*single);
  } else {
    // A damaged count cannot ask for more entries than the file holds.
    const long count = std::strtol(count_text->c_str(), nullptr, 10);
    // A count that is 0 or not a number also clears the running folders. Missing entries are
    // skipped, and the rest keep their order.
    for (long i = 0; i < count && i <= static_cast<long>(file.Size()); ++i) {
      if (const std::string* value = file.Find(ListKey(static_cast<std::size_t>(i)))) folders.push_back(*value);
    }
  }
  SetSearchFolders(folders);
}

void SaveSearchList(runtime::SettingsFile& file) {
  const std::vector<std::string> folders = SearchFolders();
  // The first folder is written twice: for folders a and b the file gets SEARCH=a, 0_SEARCH=a,
  // 1_SEARCH=b and n_SEARCH=2.
  file.Set(kSearchKey, folders.empty() ? std::string() : folders.front());
  for (std::size_t i = 0; i < folders.size(); ++i) file.Set(ListKey(i), folders[i]);
  file.Set(std::string("n_") + kSearchKey, std::to_string(folders.size()));
}

}  // namespace quob::app

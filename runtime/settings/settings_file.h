// The settings file: one keyword=value line per setting, loaded and saved through the keyword tables.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/settings/settings_table.h"

namespace quob::runtime {

//! "$XDG_CONFIG_HOME/Velmor/<program>.conf", "~/.config/..." when the variable is unset.
std::string SettingsFilePath(const char* program = "QUOB");

//! The keyword=value lines of a settings file, in file order.
class SettingsFile {
 public:
  //! Reads the file; a missing file reads as empty; false when it exists but cannot be read.
  bool Load(const std::string& path);
  //! Writes a temporary file beside the path and renames it over the path.
  bool Save(const std::string& path) const;
  const std::string* Find(std::string_view key) const;
  void Set(std::string_view key, std::string_view value);
  std::size_t Size() const { return entries_.size(); }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

//! Hands the stored value of every row of the table to the row's parse operation.
void LoadSettingsTable(const SettingsFile& file, std::span<const SettingRow> table);
//! Stores every row of the table from its format operation.
void SaveSettingsTable(SettingsFile& file, std::span<const SettingRow> table);
//! Hands every stored value to the parse operation of its row in the keyword tables.
bool LoadSettingsFromRegistry(const std::string& path = SettingsFilePath());
//! Stores every row of the keyword tables from its format operation, keeping other values.
bool SaveSettingsToRegistry(const std::string& path = SettingsFilePath());
//! Appends the stored list of a row ("n_%s" count, "%d_%s" entries) through its parse operation.
bool LoadListSetting(const SettingRow& row, std::vector<std::string>& list,
                     const std::string& path = SettingsFilePath());
//! Stores a list under a row's keyword: entry 0 also under the keyword itself.
bool SaveListSetting(const SettingRow& row, const std::vector<std::string>& list,
                     const std::string& path = SettingsFilePath());

}  // namespace quob::runtime

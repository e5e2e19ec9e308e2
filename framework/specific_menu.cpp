// The load and save sequences over one reading of the settings file each.
#include "framework/specific_menu.h"

#include "runtime/settings/settings_table.h"

namespace quob::framework {

bool SpecificMenu::SavePreferences(const std::string& path) {
  BeforeSavePreferences();
  runtime::SettingsFile file;
  if (!file.Load(path)) return false;  // a store that cannot be read is never replaced
  runtime::SaveSettingsTable(file, runtime::SettingsTable());
  SavePreferenceLists(file);
  return file.Save(path);
}

bool SpecificMenu::LoadAll(const std::string& path, EMRUManager& recent) {
  BeforeLoad();
  runtime::SettingsFile file;
  const bool read = file.Load(path);
  runtime::LoadSettingsTable(file, runtime::SettingsTable());
  recent.LoadMRUFromRegistry(file);
  runtime::LoadSettingsTable(file, runtime::SettingsTable2());
  LoadLists(file);
  AfterLoad();
  return read;
}

bool SpecificMenu::SaveAll(const std::string& path, const EMRUManager& recent) {
  BeforeSaveAll();
  runtime::SettingsFile file;
  if (!file.Load(path)) return false;
  recent.SaveMRUToRegistry(file);
  SaveLists(file);
  runtime::SaveSettingsTable(file, runtime::SettingsTable2());
  return file.Save(path);
}

}  // namespace quob::framework

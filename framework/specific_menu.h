// The settings sequence at start-up, at shutdown and when preferences are accepted, with
// the hooks the main program fills.
#pragma once
#include <string>

#include "framework/recent_lists.h"
#include "runtime/settings/settings_file.h"

namespace quob::framework {

//! Loads and saves the settings tables and the recent lists (a mix-in of the application).
class SpecificMenu {
 public:
  virtual ~SpecificMenu() = default;

  virtual void BeforeLoad() {}
  virtual void BeforeSavePreferences() {}
  //! Reads the list-valued settings from the open store.
  virtual void LoadLists(const runtime::SettingsFile&) {}
  virtual void SavePreferenceLists(runtime::SettingsFile&) {}
  virtual void BeforeSaveAll() {}
  virtual void AfterLoad() {}
  virtual void SaveLists(runtime::SettingsFile&) {}
  //! The preferences table and its lists, keeping every other stored value; false when
  //! the store cannot be read or written.
  virtual bool SavePreferences(const std::string& path);

  //! Start-up: the preferences table, the recent lists, the state table, the lists.
  bool LoadAll(const std::string& path, EMRUManager& recent);
  //! Shutdown: the recent lists, the lists, the state table.
  bool SaveAll(const std::string& path, const EMRUManager& recent);
};

}  // namespace quob::framework

// "Pre&ferences...": the dialog "PreferDialog" on five folder-tab pages over the
// preferences model. OK applies the values to the running program and offers to make
// them permanent; Cancel changes nothing.
#pragma once
#include <string>

#include "app/preferences/preference_values.h"
#include "framework/dialogs/edialog.h"
#include "framework/dialogs/folder_tab_set.h"
#include "framework/lists/graph_font_select_list.h"
#include "framework/specific_menu.h"

namespace quob::app {

inline constexpr const char* kPreferencesDialog = "PreferDialog";
inline constexpr int kPreferencesCommand = 10108;
//! Item numbers of the dialog (the control of item i is 1000 + i).
inline constexpr int kPreferenceTabsItem = 5;
inline constexpr int kShowFredKeyItem = 56;  //!< "Show": the FRED key in clear while held
inline constexpr int kPreferenceItems = 56;
//! The notification every document window gets after OK applied the values.
inline constexpr int kSettingsChangedNotice = 1001;

//! The editor font's chooser: from a font descriptor (face index in bits 12 to 15, size in
//! the low byte), true with the chosen one. The desktop installs its own; without one
//! "Editor Font..." is grey.
using EditorFontChooser = bool (*)(int& descriptor);
void SetEditorFontChooser(EditorFontChooser chooser);

//! Registers the description "PreferDialog" (again: the same layout).
void RegisterPreferencesDescription();

//! Items 6 to 13 "Interface", 14 to 25 "Editor", 26 to 39 "Directories", 40 to 44
//! "Graphics", 45 to 56 "Data Sources"; item 46, the FRED key, is masked except while
//! "Show" (56) is held. Item 41 lists the graph label types with their fonts; "Change"
//! (42) or a double click picks the selected type's font, which OK makes current.
class PreferencesClass : public framework::dialogs::EDialog {
 public:
  //! OK makes the values permanent through the store into the settings file at the path.
  PreferencesClass(framework::SpecificMenu& store, std::string settings_path);
  void OnInit() override;
  bool ItemChanged(int item, int message, int code) override;
  //! The numbers in their ranges (the number reader's message) and the batch extension.
  bool Validate() override;
  void OnAccept() override;
  bool HelpTopic(int& id, std::string& name) override;

  //! The values the items hold now.
  PreferenceValues ReadItems() const;
  //! The label types' fonts as the dialog shows them.
  framework::lists::GraphFontSelectList& LabelFonts() { return label_fonts_; }

 private:
  void GreyButtonsWithoutChooser();
  void ChangeDirectories();
  void ChooseFolderInto(int item);
  void ChooseFileInto(int item, const char* title, int kind, bool without_extension);

  framework::SpecificMenu& store_;
  std::string settings_path_;
  framework::dialogs::FolderTabSet tabs_;
  framework::lists::GraphFontSelectList label_fonts_;  // the working fonts, from the current ones
  void ChooseEditorFont();

  PreferenceValues filled_;  // the values shown at start, and the editor font as chosen
  int font_descriptor_ = 0;
};

//! Runs the dialog modally over the application's settings file; true when OK was pressed.
bool RunPreferencesDialog(framework::SpecificMenu& store, const std::string& settings_path);

}  // namespace quob::app

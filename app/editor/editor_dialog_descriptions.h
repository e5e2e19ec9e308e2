// The descriptions of the text windows' dialogs, registered by name on first use.
#pragma once

namespace quob::editor {

inline constexpr const char* kSearchDialog = "SearchDialog";
inline constexpr const char* kReplaceDialog = "ReplaceDialog";
inline constexpr const char* kGotoDialog = "EditGotoDialog";
inline constexpr const char* kValueFindDialog = "ValueFindDialog";
inline constexpr const char* kPropertiesDialog = "PropertiesDialog";

//! Registers the five descriptions (again: the same layouts).
void RegisterEditorDialogDescriptions();

}  // namespace quob::editor

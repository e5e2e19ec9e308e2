// The dialog font ("Tahoma", an alias of the project) and the metrics taken from it.
#pragma once
#include <QFont>

namespace quob::framework::dialogs::qt {

//! Where the alias file is looked for first (null: beside the program).
void SetDialogFontAliasFile(const char* path);
//! Loads the alias file (once) into the font configuration.
void LoadDialogFontAliases();
//! The dialog font at a point size.
QFont DialogFont(int point_size = 10);
//! Measures the dialog font and installs its metrics for dialog units and text widths.
void InstallDialogFontMetrics();

}  // namespace quob::framework::dialogs::qt

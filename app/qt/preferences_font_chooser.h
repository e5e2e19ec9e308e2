// The font choosers of the preferences dialog on the desktop, owned by the dialog window
// in front: the program editor's fixed-pitch font dialog for the editor font, and its
// font dialog for the graph label types' list.
#pragma once

namespace quob::app::qt {

//! Gives the preferences dialog and the graph font lists their choosers (false: takes them back).
void InstallPreferencesFontChooser(bool install);

}  // namespace quob::app::qt

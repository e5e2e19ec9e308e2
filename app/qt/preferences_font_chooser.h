// The editor font chooser of the preferences dialog on the desktop: the fixed-pitch font
// dialog of the program editor, owned by the dialog window in front.
#pragma once

namespace quob::app::qt {

//! Gives the preferences dialog the chooser (false: takes it back).
void InstallPreferencesFontChooser(bool install);

}  // namespace quob::app::qt

// The font dialog the Set Labels dialog's Font buttons run: a label's font code shown and
// chosen in Qt's font dialog (4 to 127 points, bold, italic, a face of the font table).
#pragma once

namespace quob::datamanager::qt {

//! Gives the graph font lists and the labels dialog the chooser (false: takes it back).
void InstallLabelFontChooser(bool install);

}  // namespace quob::datamanager::qt

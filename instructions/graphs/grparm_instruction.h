// GRPARM: graph fonts, default size and orientation, colour mode, shading levels, month
// labels, the graph file format and style definitions.
#pragma once

namespace quob::graphinstr {

//! The GRPARM handler.
void InstrGRP();

}  // namespace quob::graphinstr

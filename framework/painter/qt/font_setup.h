// What painting text needs before the first font: the font aliases, and a GUI application
// on the offscreen platform when the program has made none.
#pragma once

namespace quob::painter {

//! Where the font alias file is looked for first (null: beside the program).
void SetFontAliasFile(const char* path);
//! Loads the aliases (once) and makes the offscreen GUI application when none exists.
void EnsurePainting();

}  // namespace quob::painter

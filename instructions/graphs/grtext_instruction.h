// GRTEXT: a text placed in the current pane of an open page.
#pragma once

namespace quob::graphinstr {

//! The GRTEXT handler.
void InstrGRT();

}  // namespace quob::graphinstr

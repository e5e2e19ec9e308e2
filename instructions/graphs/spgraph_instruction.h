// SPGRAPH: opens and closes the levels of a page of panes.
#pragma once

namespace quob::graphinstr {

//! The SPGRAPH handler.
void InstrSPG();

}  // namespace quob::graphinstr

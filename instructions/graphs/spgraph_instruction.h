// SPGRAPH: opens and closes the levels of a page of panes.
#pragma once

namespace quob::graphinstr {

//! The SPGRAPH handler.
void InstrSPG();

//! At the end of a run: a page whose SPGRAPH levels were never closed with DONE is closed
//! with a warning, so it is finished and saved as a closed page would be.
void FinishUnclosedPage();

}  // namespace quob::graphinstr

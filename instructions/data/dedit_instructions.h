// The DEDIT family of instructions on the current DEDIT file.
#pragma once

namespace quob::datainstr {

void InstrDEDIT();   //!< DEDIT(NEW, V3) file: opens the file for editing
void InstrSAV();     //!< SAVE: writes the changes
void InstrQUIT();    //!< QUIT: drops the file and its changes
void InstrDRE();     //!< DREPLACE name series start end cards: replaces or adds a series
void InstrINC();     //!< INCLUDE: as DREPLACE, for a name not yet on the file
void InstrREN();     //!< RENAME old new cards
void InstrUPD();     //!< UPDATE name dates: values from the following lines
void InstrDELETE();  //!< DELETE names
void InstrSTO();     //!< STORE series, or STORE(FORMAT=...) from a file
void InstrCAT();     //!< CATALOG(FULL, LIKE=) names
void InstrPRT();     //!< PRTDATA(FORMAT=, UNIT=) names
void InstrEDI();     //!< EDIT(MODAL) names

//! The DEDIT family in the dispatcher: its own handlers and the hooks of DEDIT, QUIT and
//! DELETE; the reset drops the DEDIT file.
void InstallDeditHandlers();

}  // namespace quob::datainstr

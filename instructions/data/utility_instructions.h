// The utility instructions SHOW, CONTINUE, RELEASE and MESSAGE.
#pragma once

namespace quob::datainstr {

void InstrSHO();  //!< lists memory use, series or files
void InstrCNT();  //!< pauses with a message, ejects a page or reads from the keyboard
void InstrREL();  //!< releases result storage and the storage of named objects
void InstrMES();  //!< shows a message box and stores the button's answer

}  // namespace quob::datainstr

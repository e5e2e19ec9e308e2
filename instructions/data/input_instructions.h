// INPUT and READ put values from a unit into variables; ENTER takes them from a card.
#pragma once

namespace quob::datainstr {

//! Handler of INPUT: free-format values from the unit INPUT (the lines that follow).
void InstrINP();
//! Handler of READ: values of a text, spreadsheet, binary or MATLAB format from a unit.
void InstrREA();
//! Handler of ENTER: values from the supplementary card.
void InstrENT();

}  // namespace quob::datainstr

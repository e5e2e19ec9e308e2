// REPORT: the user report table built from a program.
#pragma once

namespace quob::datainstr {

//! Handler of REPORT: define, modify, format, show or sort the chosen report.
void InstrREP();

}  // namespace quob::datainstr

// CPR, complex series printed side by side with an entry, frequency or period label, and
// CXT, the extreme values of one part of a complex series.
#pragma once

namespace quob::transform {

void InstrCPR();  //!< CPR
void InstrCXT();  //!< CXT

}  // namespace quob::transform

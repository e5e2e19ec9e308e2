// The COPY instruction: writes series to a unit in a writable data format.
#pragma once

namespace quob::datainstr {

//! Handler of COPY.
void InstrCOP();

}  // namespace quob::datainstr

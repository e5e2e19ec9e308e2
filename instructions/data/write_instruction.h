// WRITE: values of variables written to a unit as the rows of a table.
#pragma once

namespace quob::datainstr {

//! Handler of WRITE.
void InstrWRI();

}  // namespace quob::datainstr

// GBOX: box plots of series, one box per series or per series and group value.
#pragma once

namespace quob::graphinstr {

//! The GBOX handler.
void InstrGBO();

}  // namespace quob::graphinstr

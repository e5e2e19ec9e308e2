// LIST: gives an INTEGER index variable the values that a CARDS line runs through.
#pragma once

namespace quob::interp {

//! The LIST handler: "LIST index = values"; at top level, while a block is compiled and
//! when such a block runs. Fills the LIST state of the supplementary cards.
void InstrLIS();

}  // namespace quob::interp

// An entry number read from a parameter record of the current instruction.
#pragma once
#include <cstdint>

namespace quob::regression {

//! Parameter k as an entry number: an INTEGER, or a finite REAL truncated; absent or
//! anything else gives the "not given" entry (-32766).
std::int64_t EntryParameter(int k);

}  // namespace quob::regression

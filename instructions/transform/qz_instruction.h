// QZ: the real generalised Schur form of a pair of square arrays, with reordering.
#pragma once

namespace quob::transform {

//! Handler of the key QZ.
void InstrQZ();

}  // namespace quob::transform

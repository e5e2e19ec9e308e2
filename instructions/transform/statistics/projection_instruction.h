// PRJ: projections of the last linear-index estimation.
#pragma once

namespace quob::transform {

//! Handler of PRJ.
void InstrPRJ();

}  // namespace quob::transform

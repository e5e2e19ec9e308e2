// ESMOOTH: exponential smoothing with given or estimated parameters, model selection by
// the Schwarz criterion, and forecasts.
#pragma once

namespace quob::transform {

//! Handler of ESMOOTH (key ESM).
void InstrESM();

}  // namespace quob::transform

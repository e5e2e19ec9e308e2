// DUMMY: intervention and calendar dummies.
#pragma once

namespace quob::transform {

//! Handler of DUMMY (key DUM).
void InstrDUM();

}  // namespace quob::transform

// The process-wide order in which items and cells became selected, shared by the item
// lists and the table selection models so that callers can list picks in the user's order.
#pragma once
#include <cstdint>

namespace quob::framework::selection {

//! The current value of the counter, which is then incremented.
std::int32_t TakeSelectionOrder();
//! A monotonic clock reading (steady-clock ticks) for the selection time.
std::int64_t SelectionTime();

}  // namespace quob::framework::selection

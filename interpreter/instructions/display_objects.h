// DISPLAY of values that hold other values: series, lists, hashes, formulas, models and parameter sets.
#pragma once
#include <cstdint>

namespace quob::interp {

//! Shows a value of a series, list, hash, formula, model or parameter-set type; false for other types.
bool DisplayObjectValue(std::int64_t type, const void* object);

}  // namespace quob::interp

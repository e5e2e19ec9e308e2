// The DLM value: a saved model's fifteen compiled formulas, kept in permanent memory.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace quob::timeseries {

//! Words of a DLM value: 0 is 3 once initialised, 1 is 1 once a model is saved, 2 to 16
//! the formulas (each a word array whose first word is its length, or none).
inline constexpr std::size_t kDlmValueWords = 20;

//! Installs the DLM value class into the data model.
void InstallDlmValueHooks();

//! Stores copies of the formulas (empty: none) into the value, freeing what it held.
void SaveDlmModel(void* value, const std::array<const std::vector<std::int64_t>*, 15>& formulas);

//! The saved formulas of the value; false when no model was saved into it.
bool ReadDlmModel(const void* value, std::array<std::vector<std::int64_t>, 15>& formulas);

}  // namespace quob::timeseries

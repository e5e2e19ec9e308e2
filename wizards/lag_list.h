// The lag grammar of the regressor fields and of "Set Lags": integers and "m TO n" ranges
// separated by blanks, such as 1 TO 4 6.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quob::wizards {

//! The marker a TO leaves among the values.
inline constexpr std::int64_t kLagTo = -32766;

//! Parses a lag text into values with kLagTo for each TO; an empty text gives none. On a
//! fault shows its message ("Improperly positioned TO", also for a descending range such as
//! 4 TO 1; "TO triple not finished"; the numbers message) and answers false with the offset
//! of the faulty token.
bool ParseLagList(const std::string& text, std::vector<std::int64_t>& values, std::size_t& error_position);
//! The lags of a parsed list with its ranges filled in.
std::vector<std::int64_t> ExpandLags(const std::vector<std::int64_t>& values);

}  // namespace quob::wizards

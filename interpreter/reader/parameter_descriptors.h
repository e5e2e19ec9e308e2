// The parameter descriptor table: the type id of each positional parameter of every
// instruction, consecutive per instruction.
#pragma once
#include <cstdint>
#include <span>

namespace quob::interp {

inline constexpr int kParameterDescriptorCount = 586;  //!< slots of the table

//! The table (fixed data; nothing changes it, so it is read in place).
std::span<const std::int64_t, kParameterDescriptorCount> ParameterDescriptorTable();

//! The parameter type ids of instruction number n.
std::span<const std::int64_t> ParameterDescriptorsOf(int number);

}  // namespace quob::interp

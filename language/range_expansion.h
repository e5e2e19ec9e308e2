// Expansion of value lists with TO ranges (equations, series or integers).
#pragma once
#include <cstdint>
#include <vector>

namespace quob::language {

//! Expands 8-byte values of the type (descriptors unwrapped) with their TO
//! ranges; absent objects are dropped unless keep_absent (errors 508, 509).
std::vector<std::int64_t> ExpandToRanges(std::int64_t type, const std::int64_t* values, std::int64_t count,
                                         bool keep_absent);

//! Equation of a number, or null (the equation table installs it).
extern void* (*GetEquationByNumber)(std::int64_t number);
//! Number of an equation (the equation table installs it).
extern std::int64_t (*EquationNumberOf)(void* equation);

}  // namespace quob::language

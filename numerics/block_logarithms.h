// Natural logarithms of a run of values, each the very double std::log gives for it.
#pragma once
#include <cstdint>

namespace quob::numerics {

//! out[i] = std::log(x[i]) for i < n, bit for bit; out may be x. Four values at a time on
//! processors with AVX2 and FMA: each is formed to about 2^-60 of its size and kept where
//! the value is farther than 1/32 of a unit in the last place from a rounding boundary (so
//! that any logarithm within 0.53 of a unit, as std::log's is, rounds it the same way); the
//! rest, and values that are not positive normal numbers, are left to std::log.
//! Where the processor splits 256-bit operations in two, std::log one value at a time is
//! faster, and every value goes to it.
void BlockLogarithms(const double* x, double* out, std::int64_t n);

//! The ways of taking the values, each giving std::log's bits.
enum class LogarithmPath { kScalar, kWide };
//! The path BlockLogarithms takes on this processor.
LogarithmPath ChosenLogarithmPath();
//! Whether the processor can take the path (kScalar always can).
bool LogarithmPathAvailable(LogarithmPath path);
//! BlockLogarithms by the given path (by kScalar where the processor cannot take it).
void BlockLogarithmsBy(LogarithmPath path, const double* x, double* out, std::int64_t n);

}  // namespace quob::numerics

// Little-endian bytes of integers and doubles, as the binary file formats store them.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quob::datafiles {

//! The n low bytes of v into out, lowest first.
inline void PutLittleEndian(std::uint64_t v, unsigned char* out, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<unsigned char>(v >> (8 * i));
}

//! The n low bytes of v appended to out, lowest first.
inline void AppendLittleEndian(std::vector<std::uint8_t>& out, std::uint64_t v, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

//! The eight bytes of a double appended to out, lowest first.
inline void AppendLittleEndianDouble(std::vector<std::uint8_t>& out, double v) {
  AppendLittleEndian(out, std::bit_cast<std::uint64_t>(v), 8);
}

}  // namespace quob::datafiles

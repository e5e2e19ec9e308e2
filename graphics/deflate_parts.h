// A large text deflated in parts on several processors at once: each part ends on a byte
// boundary (the last with the final block), so the parts laid end to end are one deflate
// stream that any reader inflates, and their checksums combine into the whole text's.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

namespace quob::graphics {

struct DeflatedPart {
  std::string_view text;                   // the part's share of the pieces
  std::unique_ptr<unsigned char[]> bytes;  // its deflated blocks
  std::size_t size = 0;
  unsigned long crc = 0;
  bool ok = false;
};

struct DeflatedText {
  std::vector<DeflatedPart> parts;
  std::size_t text_size = 0;  // the bytes before deflating
  unsigned long crc = 0;      // the CRC-32 of all of them
  bool ok = false;            // false when any part failed
};

//! Texts below this size are deflated in one stream: parts would gain nothing.
inline constexpr std::size_t kDeflatePartSize = std::size_t{1} << 20;

//! The pieces, one after another, deflated raw at the level in parts of at most
//! kDeflatePartSize bytes, on as many threads as help (the pieces must outlive the result).
DeflatedText DeflateInParts(std::initializer_list<std::string_view> pieces, int level);

}  // namespace quob::graphics

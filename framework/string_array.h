// A list of texts kept one after another in one character buffer.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace quob::framework {

inline constexpr std::size_t kStringArrayFormatSize = 256;  //!< AddFormatted's buffer
inline constexpr std::size_t kStringArrayShortSize = 250;   //!< GetShort's longest text

//! Texts appended to one buffer; a replaced text stays in the buffer and only its offset moves.
class StringArray {
 public:
  //! Appends a text (none: an empty text).
  void Add(const char* text);
  //! Appends printf-style formatted text, cut to 255 characters.
  void AddFormatted(const char* format, ...);
  //! Text i becomes the new text; the count stays.
  void Replace(std::size_t i, const char* text);
  std::size_t Count() const { return offsets_.size(); }
  //! Text i inside the buffer, valid until the next addition.
  const char* Text(std::size_t i) const { return characters_.data() + offsets_[i]; }
  std::string Get(std::size_t i) const { return Text(i); }
  //! Text i cut to at most 250 characters.
  std::string GetShort(std::size_t i) const;
  void Clear();

 private:
  void Append(const char* text);
  std::vector<std::size_t> offsets_;
  std::vector<char> characters_;
};

}  // namespace quob::framework

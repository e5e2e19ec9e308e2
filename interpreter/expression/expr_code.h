// Expression code: the header layout of a compiled expression and the growable
// word buffer the compiler writes it into.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quob::interp {

//! Header words of an expression code record.
inline constexpr int kHeaderLength = 0;      //!< total words, header and leaf spans included
inline constexpr int kHeaderEnd = 1;         //!< word index of the end opcode
inline constexpr int kHeaderMode = 2;        //!< run mode (0 as compiled)
inline constexpr int kHeaderUsesEntry = 3;   //!< 1 when the code depends on the current entry
inline constexpr int kHeaderLinear = 4;      //!< linearity flag of a formula body
inline constexpr int kHeaderWords = 6;       //!< the first body word

//! A growable array of 64-bit code words (the compiler's shared buffer starts at 2000).
class CodeBuffer {
 public:
  static constexpr std::size_t kInitialCapacity = 2000;  //!< words reserved at creation
  CodeBuffer() { words_.reserve(kInitialCapacity); }

  //! Empties the buffer and reserves the 6 header words.
  void Start() { words_.assign(kHeaderWords, 0); }
  std::int64_t Size() const { return static_cast<std::int64_t>(words_.size()); }  //!< words written
  std::int64_t* Data() { return words_.data(); }  //!< the words
  const std::int64_t* Data() const { return words_.data(); }  //!< the words
  std::int64_t& operator[](std::int64_t i) { return words_[static_cast<std::size_t>(i)]; }  //!< word i
  std::int64_t operator[](std::int64_t i) const { return words_[static_cast<std::size_t>(i)]; }  //!< word i
  std::size_t Capacity() const { return words_.capacity(); }  //!< words reserved

  void Emit(std::int64_t word) { words_.push_back(word); }  //!< appends one word
  void EmitReal(double value);                              //!< [3, value]
  void EmitInteger(std::int64_t value);                     //!< [4, value]
  void EmitString(std::string_view text);                   //!< [5, n, bytes padded]
  //! Inserts words at index at; later words move up.
  void Insert(std::int64_t at, const std::int64_t* words, std::int64_t count);
  //! Removes count words at index at; later words move down.
  void Erase(std::int64_t at, std::int64_t count);
  //! Copies of words [from, from + count).
  std::vector<std::int64_t> Slice(std::int64_t from, std::int64_t count) const;

 private:
  std::vector<std::int64_t> words_;
};

//! The buffer shared by all compiles (its content is valid until the next compile).
CodeBuffer& SharedCodeBuffer();

//! Reads the real operand of a [3, value] record.
double RealOperand(std::int64_t word);
//! The word that holds a real operand.
std::int64_t RealWord(double value);
//! The text of a [5, n, bytes] record starting at words[at].
std::string_view StringOperand(const std::int64_t* words, std::int64_t at);

}  // namespace quob::interp

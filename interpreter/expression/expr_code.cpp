// The expression code buffer: appending records, inserting and removing words.
#include "interpreter/expression/expr_code.h"

#include <bit>
#include <cstring>

#include "interpreter/expression/opcodes.h"

namespace quob::interp {

// Turns operands into 64-bit code words and back, so that a compiled expression is one flat array
// with each operand behind its opcode. A real keeps its exact bit pattern, and a string is stored
// as a byte count followed by its bytes. Compiles write into one shared buffer, so a new compile
// overwrites the code of the last.
double RealOperand(std::int64_t word) { return std::bit_cast<double>(word); }

std::int64_t RealWord(double value) { return std::bit_cast<std::int64_t>(value); }

std::string_view StringOperand(const std::int64_t* words, std::int64_t at) {
  const std::int64_t n = words[at + 1];
  const char* bytes = reinterpret_cast<const char*>(words + at + 2);
  return n <= 0 ? std::string_view() : std::string_view(bytes, static_cast<std::size_t>(n - 1));
}

void CodeBuffer::EmitReal(double value) {
  Emit(kOpPushReal);
  Emit(RealWord(value));
}

void CodeBuffer::EmitInteger(std::int64_t value) {
  Emit(kOpPushInteger);
  Emit(value);
}

void CodeBuffer::EmitString(std::string_view text) {
  // n counts a terminating zero: "abc" is stored with n = 4, and StringOperand takes the 1 off
  // again.
  const auto n = static_cast<std::int64_t>(text.size()) + 1;
  Emit(kOpPushString);
  Emit(n);
  const std::size_t first = words_.size();
  words_.resize(first + static_cast<std::size_t>(StringPayloadWords(n)), 0);
  std::memcpy(words_.data() + first, text.data(), text.size());
}

// Indexes into the code that are held elsewhere are not adjusted here, and words must not point
// into this buffer.
void CodeBuffer::Insert(std::int64_t at, const std::int64_t* words, std::int64_t count) {
  words_.insert(words_.begin() + at, words, words + count);
}

void CodeBuffer::Erase(std::int64_t at, std::int64_t count) {
  words_.erase(words_.begin() + at, words_.begin() + at + count);
}

std::vector<std::int64_t> CodeBuffer::Slice(std::int64_t from, std::int64_t count) const {
  return std::vector<std::int64_t>(words_.begin() + from, words_.begin() + from + count);
}

CodeBuffer& SharedCodeBuffer() {
  static CodeBuffer buffer;
  return buffer;
}

}  // namespace quob::interp

// The lines of a program file as the program editor numbers them: CR, LF, CR LF and LF CR
// each end one line, a long line stays one line, a leading empty line counts.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace quob::services::findinfiles {

inline constexpr std::size_t kReadBlock = 4096;

//! Reads a file opened for binary reading, one line at a time into a buffer it reuses.
class ProgramLineReader {
 public:
  explicit ProgramLineReader(std::FILE* file) : file_(file) { line_.reserve(kReadBlock); }
  //! The next line without its end; false after the last one.
  bool Next();
  //! The line, valid until the next call of Next (a line inside one block is not copied).
  std::string_view Line() const { return in_block_ ? std::string_view(block_ + view_start_, view_length_) : line_; }
  std::int64_t Number() const { return number_; }

 private:
  bool Fill();
  void Materialize();  // copies a line kept in the block before the block is refilled
  std::FILE* file_;
  std::string line_;
  char block_[kReadBlock];
  std::size_t size_ = 0;
  std::size_t position_ = 0;
  bool in_block_ = false;
  std::size_t view_start_ = 0;
  std::size_t view_length_ = 0;
  char terminator_ = 0;  // the end of the last non-empty line; none before the first
  std::int64_t number_ = 0;
  bool at_end_ = false;
};

}  // namespace quob::services::findinfiles

// The lines of a program file as the program editor numbers them: CR, LF, CR LF and LF CR
// each end one line, a long line stays one line, a leading empty line counts.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace quob::services::findinfiles {

inline constexpr std::size_t kReadBlock = 4096;

//! Reads a file opened for binary reading, one line at a time into a buffer it reuses.
class ProgramLineReader {
 public:
  explicit ProgramLineReader(std::FILE* file) : file_(file) { line_.reserve(kReadBlock); }
  //! The next line without its end; false after the last one.
  bool Next();
  const std::string& Line() const { return line_; }
  std::int64_t Number() const { return number_; }

 private:
  bool Fill();
  std::FILE* file_;
  std::string line_;
  char block_[kReadBlock];
  std::size_t size_ = 0;
  std::size_t position_ = 0;
  char terminator_ = 0;  // the end of the last non-empty line; none before the first
  std::int64_t number_ = 0;
  bool at_end_ = false;
};

}  // namespace quob::services::findinfiles

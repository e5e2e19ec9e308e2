// Cutting a file into lines.
#include "services/findinfiles/program_line_reader.h"

#include <cstring>

namespace quob::services::findinfiles {

void ProgramLineReader::Materialize() {
  if (!in_block_) return;
  line_.assign(block_ + view_start_, view_length_);
  in_block_ = false;
}

bool ProgramLineReader::Fill() {
  if (position_ < size_) return true;
  Materialize();
  if (at_end_) return false;
  size_ = std::fread(block_, 1, sizeof block_, file_);
  position_ = 0;
  if (size_ == 0) at_end_ = true;
  return size_ > 0;
}

bool ProgramLineReader::Next() {
  line_.clear();
  in_block_ = false;
  while (Fill()) {
    const char c = block_[position_];
    if (c != '\r' && c != '\n') {
      // Take the run of ordinary characters at once: up to the next line feed, or a
      // carriage return before it.
      const char* from = block_ + position_;
      const std::size_t left = size_ - position_;
      const void* feed = std::memchr(from, '\n', left);
      const std::size_t run = feed != nullptr ? static_cast<std::size_t>(static_cast<const char*>(feed) - from) : left;
      const void* ret = std::memchr(from, '\r', run);
      const std::size_t end =
          position_ + (ret != nullptr ? static_cast<std::size_t>(static_cast<const char*>(ret) - from) : run);
      if (!in_block_ && line_.empty()) {
        in_block_ = true;
        view_start_ = position_;
        view_length_ = end - position_;
      } else {
        Materialize();
        line_.append(block_ + position_, end - position_);
      }
      position_ = end;
      continue;
    }
    ++position_;
    if (in_block_ || !line_.empty()) {
      terminator_ = c;
      ++number_;
      return true;
    }
    // An end while the line is empty: an empty line when it is the remembered end (or the
    // first end of the file), else the second half of a pair.
    if (terminator_ == 0 || c == terminator_) {
      terminator_ = c;
      ++number_;
      return true;
    }
  }
  if (!in_block_ && line_.empty()) return false;
  ++number_;
  return true;
}

}  // namespace quob::services::findinfiles

// Cutting a file into lines.
#include "services/findinfiles/program_line_reader.h"

namespace quob::services::findinfiles {

bool ProgramLineReader::Fill() {
  if (position_ < size_) return true;
  if (at_end_) return false;
  size_ = std::fread(block_, 1, sizeof block_, file_);
  position_ = 0;
  if (size_ == 0) at_end_ = true;
  return size_ > 0;
}

bool ProgramLineReader::Next() {
  line_.clear();
  while (Fill()) {
    const char c = block_[position_];
    if (c != '\r' && c != '\n') {
      // Take the run of ordinary characters at once.
      std::size_t end = position_ + 1;
      while (end < size_ && block_[end] != '\r' && block_[end] != '\n') ++end;
      line_.append(block_ + position_, end - position_);
      position_ = end;
      continue;
    }
    ++position_;
    if (!line_.empty()) {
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
  if (line_.empty()) return false;
  ++number_;
  return true;
}

}  // namespace quob::services::findinfiles

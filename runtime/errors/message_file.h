// The message file "quoberrs.msg": numbered texts read once, checked, looked up by number.
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/text/format_conversion.h"

namespace quob::runtime {

//! Longest message text kept; longer texts are cut.
inline constexpr std::size_t kMessageTextLength = 255;

//! One line of the file: NUMBER.TEXT.
struct MessageEntry {
  std::int64_t number = 0;
  std::string text;           //!< at most 255 characters, no final carriage return
  bool refused = false;       //!< malformed conversions or %n: never formatted
  FormatSignature signature;  //!< the arguments the text takes
  int line = 0;               //!< line of the file, from 1
};

//! The texts of the file, in file order. Blank lines and lines that are not NUMBER.TEXT
//! are passed over.
class MessageFile {
 public:
  //! Reads the file; false (and empty) when it cannot be read.
  bool Load(const char* path);
  //! Reads texts from memory, as Load does from a file.
  void LoadText(const std::string& content);
  void Clear();
  bool IsOpen() const { return open_; }
  //! The first entry with the number, or null.
  const MessageEntry* Find(int number) const;
  const std::vector<MessageEntry>& Entries() const { return entries_; }
  //! The first line that is not NUMBER.TEXT (0 when every line is).
  int BadLine() const { return bad_line_; }

 private:
  std::vector<MessageEntry> entries_;
  int bad_line_ = 0;
  bool open_ = false;
};

//! The process-wide message file.
MessageFile& TheMessageFile();
//! Held while the message file is read or changed and while a message is composed.
std::mutex& MessageFileMutex();
//! Finds "quoberrs.msg" (beside the program, in the secondary folder, along PATH);
//! the full path in the buffer (256 bytes); false when it is nowhere.
bool FindMessageFile(char* buffer);

}  // namespace quob::runtime

// Reading and checking the message file.
#include "runtime/errors/message_file.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "runtime/file_utils.h"

namespace quob::runtime {

namespace {

constexpr const char* kMessageFileName = "quoberrs.msg";

bool IsScanSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the decimal number at p (an optional sign, then digits), saturating; false when
// there are no digits.
bool ReadNumber(const std::string& s, std::size_t& p, std::int64_t* number) {
  bool negative = false;
  if (p < s.size() && (s[p] == '+' || s[p] == '-')) negative = s[p++] == '-';
  const std::size_t first = p;
  std::int64_t value = 0;
  constexpr std::int64_t kCap = std::numeric_limits<std::int64_t>::max() / 10 - 10;
  for (; p < s.size() && IsDigit(s[p]); ++p) {
    if (value < kCap) value = value * 10 + (s[p] - '0');
  }
  *number = negative ? -value : value;
  return p > first;
}

// The text after the full stop: up to the end of the line (or a NUL), without a final
// carriage return, cut to the longest text kept.
std::string TakeText(const std::string& s, std::size_t& p) {
  const std::size_t first = p;
  while (p < s.size() && s[p] != '\n') ++p;
  std::size_t end = p;
  const void* nul = std::memchr(s.data() + first, 0, end - first);
  if (nul != nullptr) end = static_cast<const char*>(nul) - s.data();
  if (end > first && s[end - 1] == '\r') --end;
  if (end - first > kMessageTextLength) end = first + kMessageTextLength;
  return s.substr(first, end - first);
}

}  // namespace

void MessageFile::LoadText(const std::string& s) {
  Clear();
  open_ = true;
  std::size_t p = 0;
  int line = 1;
  while (true) {
    for (; p < s.size() && IsScanSpace(s[p]); ++p) line += s[p] == '\n';
    if (p >= s.size()) return;
    MessageEntry entry;
    // NUMBER '.' and at least one character of text, or the scan ends here.
    // A line of another form is skipped; the later lines still count.
    if (!ReadNumber(s, p, &entry.number) || p >= s.size() || s[p] != '.' ||
        p + 1 >= s.size() || s[p + 1] == '\n') {
      if (bad_line_ == 0) bad_line_ = line;
      while (p < s.size() && s[p] != '\n') ++p;
      continue;
    }
    ++p;
    entry.line = line;
    entry.text = TakeText(s, p);
    entry.refused = !DescribeFormat(entry.text.c_str(), &entry.signature);
    entries_.push_back(std::move(entry));
  }
}

bool MessageFile::Load(const char* path) {
  Clear();
  std::FILE* f = path ? OpenFile(path, kOpenBinary) : nullptr;
  if (f == nullptr) return false;
  std::string content;
  char chunk[4096];
  std::size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) content.append(chunk, n);
  std::fclose(f);
  LoadText(content);
  return true;
}

void MessageFile::Clear() {
  entries_.clear();
  bad_line_ = 0;
  open_ = false;
}

const MessageEntry* MessageFile::Find(int number) const {
  for (const MessageEntry& e : entries_) {
    if (e.number == number) return &e;
  }
  return nullptr;
}

MessageFile& TheMessageFile() {
  static MessageFile file;
  return file;
}

std::mutex& MessageFileMutex() {
  static std::mutex mutex;
  return mutex;
}

// Before the program folder is set, the folder of the running program is tried first.
bool FindMessageFile(char* buffer) {
  if (ProgramDirectory()[0] == '\0') {
    char program[kPathBufferSize];
    char folder[kPathBufferSize];
    CurrentProgramPath(program, sizeof program);
    SplitPath(program, folder);
    if (folder[0] != '\0') {
      JoinPath(kMessageFileName, folder, buffer, -1);
      std::error_code error;
      if (std::filesystem::is_regular_file(buffer, error)) return true;
    }
  }
  return FindFile(kMessageFileName, buffer) != nullptr;
}

}  // namespace quob::runtime

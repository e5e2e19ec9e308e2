// The string array: offsets into one growing character buffer.
#include "framework/string_array.h"

#include <cstdarg>
#include <cstring>

#include "runtime/text/formatter.h"

namespace quob::framework {

void StringArray::Append(const char* text) {
  const char* t = text ? text : "";
  // The terminating zero is copied too; Text returns a bare pointer into the buffer and relies on
  // it.
  characters_.insert(characters_.end(), t, t + std::strlen(t) + 1);
}

void StringArray::Add(const char* text) {
  // The offset is taken before Append, while the buffer's size is still the new text's start.
  offsets_.push_back(characters_.size());
  Append(text);
}

void StringArray::AddFormatted(const char* format, ...) {
  char buffer[kStringArrayFormatSize];
  va_list args;
  va_start(args, format);
  runtime::FormatStringV(buffer, sizeof buffer, format, args);
  va_end(args);
  Add(buffer);
}

void StringArray::Replace(std::size_t i, const char* text) {
  // An index past the end is ignored, so Replace never adds a text.
  if (i >= offsets_.size()) return;
  offsets_[i] = characters_.size();
  Append(text);
}

std::string StringArray::GetShort(std::size_t i) const {
  const char* t = Text(i);
  // Stops at the terminator or after 250 characters, whichever comes first.
  return std::string(t, strnlen(t, kStringArrayShortSize));
}

void StringArray::Clear() {
  offsets_.clear();
  characters_.clear();
}

}  // namespace quob::framework

// Placeholder formatter (replaced by the real one).
#include "runtime/formatter.h"

#include <cstdio>

namespace quob::runtime {

void FormatStringV(char* buffer, std::size_t size, const char* format, va_list args) {
  std::vsnprintf(buffer, size, format, args);
}
void FormatString(char* buffer, std::size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatStringV(buffer, size, format, args);
  va_end(args);
}
void FormatCurrentV(const char* format, va_list args) { std::vprintf(format, args); }
void FormatOutput(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatCurrentV(format, args);
  va_end(args);
}
void FormatToUnit(UNIT*, const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatCurrentV(format, args);
  va_end(args);
}
void FormatCurrent(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatCurrentV(format, args);
  va_end(args);
}
void FlushOutputLine() { std::fflush(stdout); }
UNIT* SetOutputUnit(UNIT*) { return nullptr; }
UNIT* GetOutputUnit() { return nullptr; }
void BeginStringFormat(char*, std::size_t) {}
void EndStringFormat() {}
void PutOutputChar(int c) { std::putchar(c); }
void EjectPage() {}

}  // namespace quob::runtime

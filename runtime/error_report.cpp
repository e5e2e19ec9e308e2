// Placeholder error reporting (replaced by the real message-file reporter).
#include "runtime/error_report.h"

#include <cstdio>
#include <cstdlib>

#include "runtime/application_hooks.h"
#include "runtime/cleanup_handlers.h"

namespace quob::runtime {

std::int64_t LastErrorNumber = 0;

namespace {
int g_mode = 0;
ErrorCallback g_callback = DefaultErrorCallback;
}  // namespace

// The arguments are not read; the text holds just the number. LastErrorNumber is set even in mode
// 2, where the callback is skipped and the result is 0.
int ComposeMessage(int number, va_list) {
  char text[256];
  std::snprintf(text, sizeof text, "Unassigned %d", number);
  LastErrorNumber = number;
  return g_mode == 2 ? 0 : g_callback(text);
}
void ReportErrorV(int number, va_list args) {
  // In mode 2 nothing is composed, so LastErrorNumber keeps its earlier value.
  if (g_mode != 2) ComposeMessage(number, args);
  // The handlers run in every mode, and before RaiseError, which may throw and not come back.
  RunCleanupHandlers();
  RaiseError(0);
}
void ReportError(int number, ...) {
  va_list args;
  va_start(args, number);
  ReportErrorV(number, args);
  va_end(args);
}
int ReportWarning(int number, ...) {
  va_list args;
  va_start(args, number);
  int r = ComposeMessage(number, args);
  va_end(args);
  return r;
}
// Unlike ReportErrorV, this composes in every mode and leaves the clean-up handlers on their list.
void ReportParseError(int number, ...) {
  va_list args;
  va_start(args, number);
  ComposeMessage(number, args);
  // Closed before RaiseError, since a throw would skip it.
  va_end(args);
  RaiseError(0);
}
int ReportParseWarning(int number, ...) {
  va_list args;
  va_start(args, number);
  int r = ComposeMessage(number, args);
  va_end(args);
  return r;
}
void AbortInstruction() { RaiseError(0); }
void AbortWithReset() { RaiseError(0); }
void ResetAndAbort() { RaiseError(0); }
void ProgramBug(const char* source, int line) {
  std::fprintf(stderr, "Program Bug:\\\\%s Line %d\n", source, line);
  std::exit(2);
}
int SetErrorMode(int mode) { int old = g_mode; g_mode = mode; return old; }
int GetErrorMode() { return g_mode; }
bool IsErrorModeNormal() { return g_mode == 0; }
// The callback is saved but stays installed; just the mode changes. Each trap needs its own state,
// and nested traps must end in reverse order, or an outer setting is overwritten by an inner one.
void BeginErrorTrap(ErrorTrapState* state) {
  state->previous_callback = g_callback;
  state->previous_mode = g_mode;
  g_mode = 1;
}
void EndErrorTrap(ErrorTrapState* state) {
  g_callback = state->previous_callback;
  g_mode = state->previous_mode;
}
ErrorCallback SetErrorCallback(ErrorCallback callback) {
  ErrorCallback old = g_callback;
  g_callback = callback;
  return old;
}
int DefaultErrorCallback(const char* text) { std::printf("## %s\n", text); return 0; }
bool OpenMessageFile() { return false; }
bool OpenMessageFileAt(const char*) { return false; }
void CloseMessageFile() {}
// The text is cut to size, ending zero included, and the caller's own buffer is returned.
const char* GetMessageText(int number, char* buffer, std::size_t size) {
  std::snprintf(buffer, size, "Unassigned %d", number);
  return buffer;
}

}  // namespace quob::runtime

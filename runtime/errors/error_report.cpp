// Numbered errors and warnings: composing the text from the message file, delivering it,
// running the clean-up handlers and unwinding.
#include "runtime/errors/error_report.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "runtime/application_hooks.h"
#include "runtime/errors/cleanup_handlers.h"
#include "runtime/file_utils.h"
#include "runtime/text/formatter.h"
#include "runtime/errors/message_file.h"

namespace quob::runtime {

std::int64_t LastErrorNumber = 0;

namespace {

constexpr std::size_t kMessageBufferSize = kMessageTextLength + 1;
constexpr int kDeviceFailure = 1506;  // aborts without a message in every mode

// These three are shared by all threads, while the clean-up handler list is kept per thread. A
// mode set on one thread therefore governs errors raised on the others.
std::atomic<int> g_mode{kErrorModeNormal};
std::atomic<ErrorCallback> g_callback{DefaultErrorCallback};
std::atomic<ParseMarkerQuery> g_marker_query{nullptr};

// Ends an instruction: straight to the trap when one is active, else through the
// application, which may only flag the interpreter and return.
void AbortStep() {
  // The installed callback, not the mode, marks an active trap. Replacing AlertErrorCallback
  // inside a trap sends later errors through RaiseError instead of this throw.
  if (g_callback.load() == AlertErrorCallback) throw 0;
  RaiseError(0);
}

// A message that cannot be formatted with its arguments is shown as its file line.
void WriteTemplate(int number, const MessageEntry& entry, char* text) {
  FormatString(text, kMessageBufferSize, "%d.%s", number, entry.text.c_str());
}

// The caller must hold MessageFileMutex, because entry points into the loaded messages. A text
// that does not suit its arguments is written raw: number 12 with text "Bad %d" gives "12.Bad %d".
// The check after formatting overwrites a text whose arguments failed halfway.
void BuildMessage(int number, ArgumentCursor& args, char* text) {
  const MessageEntry* entry = TheMessageFile().Find(number);
  if (entry == nullptr) return FormatString(text, kMessageBufferSize, "Unassigned %d", number);
  if (entry->refused || !args.Fits(entry->signature)) return WriteTemplate(number, *entry, text);
  FormatStringWith(text, kMessageBufferSize, entry->text.c_str(), args);
  if (args.Faulted()) WriteTemplate(number, *entry, text);
}

// Every run of blanks becomes one blank; tabs are left alone.
void CollapseBlanks(char* text) {
  // Without this test the loop would start reading past the ending zero of an empty text.
  if (text[0] == 0) return;
  char* out = text + 1;
  for (const char* in = text + 1; *in != 0; ++in) {
    if (*in == ' ' && out[-1] == ' ') continue;
    *out++ = *in;
  }
  *out = 0;
}

void WriteParseMarker() {
  const ParseMarkerQuery query = g_marker_query.load();
  // The marker appears in normal mode only, and only when an installed query says yes.
  if (g_mode.load() != kErrorModeNormal || query == nullptr || !query()) return;
  ArgumentCursor none(nullptr, 0);
  FormatOutputDirect("<<<<\n", none);
}

bool Normal() { return g_mode.load() == kErrorModeNormal; }

}  // namespace

int ComposeMessageWith(int number, ArgumentCursor& args) {
  char text[kMessageBufferSize];
  {
    // The lock ends before the callback runs, so a callback may call GetMessageText, which takes
    // the same mutex, without a deadlock. The text is a local copy and outlives the lock.
    std::lock_guard<std::mutex> lock(MessageFileMutex());
    BuildMessage(number, args, text);
    CollapseBlanks(text);
    LastErrorNumber = number;
  }
  // Silent mode still records the number above but delivers nothing.
  if (g_mode.load() == kErrorModeSilent) return 0;
  return g_callback.load()(text);
}

int ComposeMessage(int number, va_list args) {
  va_list copy;
  // The cursor reads a copy, so the caller's list is not advanced. Where va_list is an array type,
  // the address of the parameter would also have the wrong type.
  va_copy(copy, args);
  ArgumentCursor cursor(&copy);
  const int result = ComposeMessageWith(number, cursor);
  va_end(copy);
  return result;
}

void ReportErrorWith(int number, ArgumentCursor& args) {
  // These cases skip the text, LastErrorNumber and the clean-up handlers alike.
  if (g_mode.load() == kErrorModeSilent || number == kDeviceFailure) return AbortStep();
  ComposeMessageWith(number, args);
  // The mode is read again before each step because a callback, a handler or the trace may have
  // changed it. When trapped, the handlers stay listed until EndErrorTrap drops them uncalled.
  if (Normal()) {
    RunCleanupHandlers();
    if (Normal()) PrintErrorTrace();
    if (Normal()) ResetExecution();
  }
  AbortStep();
}

void ReportErrorV(int number, va_list args) {
  va_list copy;
  va_copy(copy, args);
  ArgumentCursor cursor(&copy);
  ReportErrorWith(number, cursor);
  va_end(copy);
}

void ReportError(int number, ...) {
  ArgumentCursor none(nullptr, 0);
  ReportErrorWith(number, none);
}

int ReportWarningWith(int number, ArgumentCursor& args) {
  // The trace comes before the text here, but after it in ReportErrorWith.
  if (Normal()) PrintErrorTrace();
  return ComposeMessageWith(number, args);
}

int ReportWarning(int number, ...) {
  ArgumentCursor none(nullptr, 0);
  return ReportWarningWith(number, none);
}

// Order of output: marker, text, context. The clean-up handlers are not run here, in any mode.
void ReportParseErrorWith(int number, ArgumentCursor& args) {
  if (g_mode.load() == kErrorModeSilent) return AbortStep();
  WriteParseMarker();
  ComposeMessageWith(number, args);
  if (Normal()) {
    PrintErrorContext();
    if (Normal()) ResetExecution();
  }
  AbortStep();
}

void ReportParseError(int number, ...) {
  ArgumentCursor none(nullptr, 0);
  ReportParseErrorWith(number, none);
}

int ReportParseWarningWith(int number, ArgumentCursor& args) {
  // Silent mode answers 2 without composing, so LastErrorNumber is unchanged; ReportWarningWith
  // answers 0 and updates it.
  if (g_mode.load() == kErrorModeSilent) return 2;
  WriteParseMarker();
  const int result = ComposeMessageWith(number, args);
  if (Normal()) PrintErrorContext();
  return result;
}

int ReportParseWarning(int number, ...) {
  ArgumentCursor none(nullptr, 0);
  return ReportParseWarningWith(number, none);
}

void AbortInstruction() { AbortStep(); }

void AbortWithReset() {
  if (Normal()) ResetExecution();
  AbortStep();
}

// Resets in every mode, while AbortWithReset does so in normal mode only.
void ResetAndAbort() {
  ResetExecution();
  AbortStep();
}

// Goes straight to the alert box, whatever mode or callback is set.
void ProgramBug(const char* source, int line) {
  char text[kMessageBufferSize];
  FormatString(text, sizeof text, "Program Bug:\\\\%s Line %d", source ? source : "", line);
  AlertErrorCallback(text);
  std::exit(2);
}

int SetErrorMode(int mode) { return g_mode.exchange(mode); }
int GetErrorMode() { return g_mode.load(); }
bool IsErrorModeNormal() { return Normal(); }

// The old values are read before the new ones are stored. The trap must end on the same thread,
// since the depth counts that thread's handlers.
void BeginErrorTrap(ErrorTrapState* state) {
  state->previous_callback = g_callback.load();
  state->previous_mode = g_mode.load();
  state->cleanup_depth = CleanupHandlerCount();
  g_callback.store(AlertErrorCallback);
  g_mode.store(kErrorModeTrapped);
}

void EndErrorTrap(ErrorTrapState* state) {
  g_callback.store(state->previous_callback);
  g_mode.store(state->previous_mode);
  // Does nothing when the list is already at or below the saved depth.
  TruncateCleanupHandlers(state->cleanup_depth);
}

ErrorCallback SetErrorCallback(ErrorCallback callback) { return g_callback.exchange(callback); }
ErrorCallback GetErrorCallback() { return g_callback.load(); }

int DefaultErrorCallback(const char* text) {
  const FormatArgument argument = MakeFormatArgument(text);
  ArgumentCursor cursor(&argument, 1);
  // The text goes in as an argument, so a percent sign in it is not taken for a placeholder.
  FormatOutputDirect("## %s\n", cursor);
  return 0;
}

int AlertErrorCallback(const char* text) {
  AlertBox(text);
  return 0;
}

ParseMarkerQuery SetParseMarkerQuery(ParseMarkerQuery query) {
  return g_marker_query.exchange(query);
}

bool OpenMessageFileAt(const char* path) {
  std::lock_guard<std::mutex> lock(MessageFileMutex());
  return TheMessageFile().Load(path);
}

bool OpenMessageFile() {
  char path[kPathBufferSize];
  const bool found = FindMessageFile(path) && OpenMessageFileAt(path);
  // A failed search or load also discards messages loaded earlier. No lock may be held here, as
  // CloseMessageFile takes the mutex itself.
  if (!found) CloseMessageFile();
  SetErrorCallback(DefaultErrorCallback);
  return found;
}

void CloseMessageFile() {
  std::lock_guard<std::mutex> lock(MessageFileMutex());
  TheMessageFile().Clear();
}

const char* GetMessageText(int number, char* buffer, std::size_t size) {
  std::lock_guard<std::mutex> lock(MessageFileMutex());
  const MessageEntry* entry = TheMessageFile().Find(number);
  // Copied under the lock, since a later load or clear may free the entry. For an unknown number
  // the "%d" stays in the result unfilled.
  FormatString(buffer, size, "%s", entry ? entry->text.c_str() : "Unassigned %d");
  return buffer;
}

void ResetErrorReporting() {
  g_mode.store(kErrorModeNormal);
  g_callback.store(DefaultErrorCallback);
  g_marker_query.store(nullptr);
  LastErrorNumber = 0;
  // Empties the calling thread's list only.
  ClearCleanupHandlers();
}

}  // namespace quob::runtime

// Numbered errors and warnings composed from the message file.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "runtime/text/format_arguments.h"

namespace quob::runtime {

//! Receives every composed message text; returns what the reporter returns.
using ErrorCallback = int (*)(const char* text);

//! Saved state of an error trap (BeginErrorTrap / EndErrorTrap).
struct ErrorTrapState {
  ErrorCallback previous_callback;
  int previous_mode;
  int cleanup_depth = 0;  //!< clean-up handlers registered when the trap began
};

//! Error modes: 0 normal, 1 trapped, 2 silent.
inline constexpr int kErrorModeNormal = 0;
inline constexpr int kErrorModeTrapped = 1;
inline constexpr int kErrorModeSilent = 2;

//! Number of the last composed message ("%ERRCODE").
extern std::int64_t LastErrorNumber;

// Reporting: the number and the arguments of its text's placeholders. Calls with
// arguments resolve to the typed overloads at the end of this file, which pass the count
// and types of the arguments along: a text that wants more (or other) arguments than were
// passed is delivered unformatted as "NUMBER.TEXT". The C-variadic forms are what a call
// with the number alone resolves to, and they read no arguments.
void ReportError(int number, ...);       //!< unwinds (throws int 0), unless only flagged
int ReportWarning(int number, ...);      //!< continues
void ReportParseError(int number, ...);  //!< unwinds
int ReportParseWarning(int number, ...);
//! Reads the C argument list as the text says; the caller vouches for it.
void ReportErrorV(int number, va_list args);

// Ending an instruction without a message.
void AbortInstruction();
void AbortWithReset();
void ResetAndAbort();

//! Internal fault: "Program Bug:\\%s Line %d" to the alert box, then exit status 2.
[[noreturn]] void ProgramBug(const char* source, int line);

int SetErrorMode(int mode);  //!< returns the previous mode
int GetErrorMode();
bool IsErrorModeNormal();
//! Routes texts to the alert box and sets mode 1; the state keeps what to restore.
void BeginErrorTrap(ErrorTrapState* state);
//! Restores the callback and the mode, and drops the clean-up handlers that a trapped
//! error left above the depth the trap began with.
void EndErrorTrap(ErrorTrapState* state);
ErrorCallback SetErrorCallback(ErrorCallback callback);
ErrorCallback GetErrorCallback();
int DefaultErrorCallback(const char* text);  //!< writes "## %s\n" to the output unit
//! The alert callback: shows the text in the application's alert box.
int AlertErrorCallback(const char* text);

//! Answers whether a parse report first writes "<<<<": the echo setting is on and the
//! current instruction source reads from a unit without mode bit 0x100.
using ParseMarkerQuery = bool (*)();
//! Installed by the interpreter; none (never a marker) until then. Returns the previous one.
ParseMarkerQuery SetParseMarkerQuery(ParseMarkerQuery query);

bool OpenMessageFile();                  //!< finds "quoberrs.msg" and installs the default callback
bool OpenMessageFileAt(const char* path);  //!< opens a given message file
void CloseMessageFile();
//! The template text of a message ("Unassigned %d" when absent), cut to size.
const char* GetMessageText(int number, char* buffer, std::size_t size);
int ComposeMessage(int number, va_list args);

// The cores, on an argument cursor.
int ComposeMessageWith(int number, ArgumentCursor& args);
void ReportErrorWith(int number, ArgumentCursor& args);
int ReportWarningWith(int number, ArgumentCursor& args);
void ReportParseErrorWith(int number, ArgumentCursor& args);
int ReportParseWarningWith(int number, ArgumentCursor& args);

//! Mode 0, the default callback, no marker query, LastErrorNumber 0, no clean-up handlers
//! (tests).
void ResetErrorReporting();

template <typename... A>
  requires(sizeof...(A) > 0)
void ReportError(int number, A... args) {
  const FormatArgument list[] = {MakeFormatArgument(args)...};
  ArgumentCursor cursor(list, sizeof...(A));
  ReportErrorWith(number, cursor);
}

template <typename... A>
  requires(sizeof...(A) > 0)
int ReportWarning(int number, A... args) {
  const FormatArgument list[] = {MakeFormatArgument(args)...};
  ArgumentCursor cursor(list, sizeof...(A));
  return ReportWarningWith(number, cursor);
}

template <typename... A>
  requires(sizeof...(A) > 0)
void ReportParseError(int number, A... args) {
  const FormatArgument list[] = {MakeFormatArgument(args)...};
  ArgumentCursor cursor(list, sizeof...(A));
  ReportParseErrorWith(number, cursor);
}

template <typename... A>
  requires(sizeof...(A) > 0)
int ReportParseWarning(int number, A... args) {
  const FormatArgument list[] = {MakeFormatArgument(args)...};
  ArgumentCursor cursor(list, sizeof...(A));
  return ReportParseWarningWith(number, cursor);
}

}  // namespace quob::runtime

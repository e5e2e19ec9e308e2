// Numbered errors and warnings composed from the message file.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace quob::runtime {

//! Receives every composed message text; returns what the reporter returns.
using ErrorCallback = int (*)(const char* text);

//! Saved state of an error trap (BeginErrorTrap / EndErrorTrap).
struct ErrorTrapState {
  ErrorCallback previous_callback;
  int previous_mode;
};

//! Error modes: 0 normal, 1 trapped, 2 silent.
inline constexpr int kErrorModeNormal = 0;
inline constexpr int kErrorModeTrapped = 1;
inline constexpr int kErrorModeSilent = 2;

//! Number of the last composed message ("%ERRCODE").
extern std::int64_t LastErrorNumber;

// Reporting: the number and the arguments of its text's placeholders.
void ReportError(int number, ...);       //!< unwinds (throws int 0), unless only flagged
int ReportWarning(int number, ...);      //!< continues
void ReportParseError(int number, ...);  //!< unwinds
int ReportParseWarning(int number, ...);
void ReportErrorV(int number, va_list args);

// Ending an instruction without a message.
void AbortInstruction();
void AbortWithReset();
void ResetAndAbort();

[[noreturn]] void ProgramBug(const char* source, int line);  //!< internal fault: exit status 2

int SetErrorMode(int mode);  //!< returns the previous mode
int GetErrorMode();
bool IsErrorModeNormal();
void BeginErrorTrap(ErrorTrapState* state);
void EndErrorTrap(ErrorTrapState* state);
ErrorCallback SetErrorCallback(ErrorCallback callback);
int DefaultErrorCallback(const char* text);  //!< writes "## %s\n" to the output unit

bool OpenMessageFile();                  //!< finds "quoberrs.msg" and installs the default callback
bool OpenMessageFileAt(const char* path);  //!< opens a given message file
void CloseMessageFile();
//! The template text of a message ("Unassigned %d" when absent), cut to size.
const char* GetMessageText(int number, char* buffer, std::size_t size);
int ComposeMessage(int number, va_list args);

}  // namespace quob::runtime

// The system's printf-style formatter: output lines to units and text to buffers.
#pragma once
#include <cstdarg>
#include <cstddef>

#include "runtime/text/format_arguments.h"

namespace quob::runtime {

class UNIT;

// Calls with arguments resolve to the typed overloads below, which know how many
// arguments were passed and of which types; the C-variadic forms are what a call with no
// arguments resolves to, and they read none. The V forms read a C argument list as the
// format says (their callers vouch for it).

//! Formats into a caller's buffer of the given size (always terminated, cut to fit); the
//! formatter's own state is not touched, so it may run while an output line is pending.
void FormatString(char* buffer, std::size_t size, const char* format, ...);
//! FormatString with a C argument list.
void FormatStringV(char* buffer, std::size_t size, const char* format, va_list args);
//! Yields, then formats onto the output line of the current output unit.
void FormatOutput(const char* format, ...);
//! As FormatOutput, with the unit current for this call only.
void FormatToUnit(UNIT* unit, const char* format, ...);
//! Formats into the current target (the string of BeginStringFormat, or the output line).
void FormatCurrent(const char* format, ...);
//! Yields, output mode, formats.
void FormatCurrentV(const char* format, va_list args);
//! Ends the output line: hands it to the current output unit (string mode: only moves the
//! line start).
void FlushOutputLine();
UNIT* SetOutputUnit(UNIT* unit);  //!< makes the unit (alias resolved) current; returns the previous one
UNIT* GetOutputUnit();  //!< the current output unit, or null
//! Saves the state (one level) and directs FormatCurrent into the buffer.
void BeginStringFormat(char* buffer, std::size_t size);
void EndStringFormat();  //!< terminates the buffer and restores the saved state
//! Output mode; puts one character (a line feed or a line past 256 characters flushes).
void PutOutputChar(int c);
//! Hands a page eject to the current output unit.
void EjectPage();

// The cores, on an argument cursor.
void FormatStringWith(char* buffer, std::size_t size, const char* format, ArgumentCursor& args);
void FormatOutputWith(const char* format, ArgumentCursor& args);
void FormatToUnitWith(UNIT* unit, const char* format, ArgumentCursor& args);
void FormatCurrentWith(const char* format, ArgumentCursor& args);
//! Formats onto the output line without the yield and without leaving string mode: for
//! error texts, which must reach the output even while a stop request is pending.
void FormatOutputDirect(const char* format, ArgumentCursor& args);

//! The conversion letter a real number is written with under a width and precision
//! (-1 for either when not given).
char ChooseRealConversion(double value, int width, int precision, char letter);

//! Empties the output line, leaves string mode and forgets the output unit (tests).
void ResetFormatter();

template <typename... A>
  requires(sizeof...(A) > 0)
void FormatString(char* buffer, std::size_t size, const char* format, A... args) {
  const FormatArgument list[] = {MakeFormatArgument(args)...};
  ArgumentCursor cursor(list, sizeof...(A));
  FormatStringWith(buffer, size, format, cursor);
}

template <typename... A>
  requires(sizeof...(A) > 0)
void FormatOutput(const char* format, A... args) {
  const FormatArgument list[] = {MakeFormatArgument(args)...};
  ArgumentCursor cursor(list, sizeof...(A));
  FormatOutputWith(format, cursor);
}

template <typename... A>
  requires(sizeof...(A) > 0)
void FormatToUnit(UNIT* unit, const char* format, A... args) {
  const FormatArgument list[] = {MakeFormatArgument(args)...};
  ArgumentCursor cursor(list, sizeof...(A));
  FormatToUnitWith(unit, format, cursor);
}

template <typename... A>
  requires(sizeof...(A) > 0)
void FormatCurrent(const char* format, A... args) {
  const FormatArgument list[] = {MakeFormatArgument(args)...};
  ArgumentCursor cursor(list, sizeof...(A));
  FormatCurrentWith(format, cursor);
}

}  // namespace quob::runtime

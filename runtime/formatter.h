// The system's printf-style formatter: output lines to units and text to buffers.
#pragma once
#include <cstdarg>
#include <cstddef>

namespace quob::runtime {

class UNIT;

//! Formats into a caller's buffer of the given size (always terminated, cut to fit).
void FormatString(char* buffer, std::size_t size, const char* format, ...);
void FormatStringV(char* buffer, std::size_t size, const char* format, va_list args);
//! Yields, then formats onto the output line of the current output unit.
void FormatOutput(const char* format, ...);
void FormatToUnit(UNIT* unit, const char* format, ...);
void FormatCurrent(const char* format, ...);
void FormatCurrentV(const char* format, va_list args);
void FlushOutputLine();
UNIT* SetOutputUnit(UNIT* unit);  //!< returns the previous unit
UNIT* GetOutputUnit();
void BeginStringFormat(char* buffer, std::size_t size);
void EndStringFormat();
void PutOutputChar(int c);
void EjectPage();

}  // namespace quob::runtime

// DISPLAY: one line built from values, number pictures and column positions, printed to
// a unit, held for the next DISPLAY, or stored in a string variable.
#pragma once
#include <cstdint>

namespace quob::runtime {
class UNIT;
}

namespace quob::interp {

inline constexpr int kDisplayLineSize = 256;  //!< characters of the line builder (255 and a terminator)

//! The one line builder of DISPLAY (interpreter thread only).
struct DisplayLineBuilder {
  char buffer[kDisplayLineSize + 2] = {};  //!< columns from 1
  int length = 1;           //!< one past the last character (1 when empty)
  int column = 1;           //!< current column
  std::int64_t target = 0;  //!< target column of the next item
  bool relative = true;     //!< the target counts from the current column
  int alignment = 0;        //!< 0 none, 1 "<", 2 ">", 3 "^", 4 "."
  bool sticky = false;      //!< a doubled at sign: position settings last for every item
  int width = 0;            //!< number width: 0 default formats, -1 no minimum width
  int precision = 0;        //!< digits after the decimal point
  char delimiter = ' ';     //!< written after each item
  int max_width = 255;      //!< line width
  runtime::UNIT* unit = nullptr;  //!< where the line goes; null when it cannot be written
  bool written = false;     //!< the line has been printed
};

//! The process-wide line builder.
DisplayLineBuilder& GetDisplayLine();

//! Empties the line; a full reset also forgets pictures, alignment and sticky positions.
void DisplayReset(bool full);
//! Starts an instruction: continues a held line, finds and opens the unit, reads WID, DEL.
void DisplayBegin();
//! Terminates the line and writes it once to the unit (with only_if_text, only when not empty).
void DisplayFlush(bool only_if_text);
//! Places a text of the given length at the target column, after the alignment.
void DisplayPlace(const char* text, int length);
//! Places a value of a type (an evaluator slot's words) as the current pictures say.
void DisplayValue(std::int64_t type, const void* value);
//! Runs the items compiled into a block from its program counter.
void DisplayRunCompiled();

//! Parses a number picture ("*", "#", "."): width and precision; error 1204 when invalid.
void ParseDisplayPicture(const char* picture, int* width, int* precision);

//! The DISPLAY handler.
void InstrDIS();

}  // namespace quob::interp

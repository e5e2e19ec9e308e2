// The About box: its size, font and lines, for the dialog view to lay out.
#pragma once
#include <span>
#include <string>

namespace quob::app {

inline constexpr const char* kProgramTitle = "WinQUOB Pro (64-bit)";
inline constexpr const char* kProgramVersion = "11.10";

//! One line of text of the box.
struct AboutLine {
  int item;          //!< the dialog item that shows it
  std::string text;
  bool centred;
};

struct AboutBoxDescription {
  int width_units = 165;   //!< dialog units
  int height_units = 200;
  const char* font = "Tahoma";
  int font_size = 10;
  const char* icon = "StdLogo";
  int ok_item = 1;
  std::span<const AboutLine> lines;  //!< the name and version first, then the empty second line, then the maker's
};

//! The box as it opens: the first line "WinQUOB Pro (64-bit), Version 11.10".
const AboutBoxDescription& AboutBox();

}  // namespace quob::app

// The 16-bit font descriptor of the font choosers: what a confirmed choice makes of it.
#pragma once
#include <string>

namespace quob::editor {

inline constexpr int kFaceNameLength = 31;  //!< longest face name a font can hold

//! A font the user confirmed in a chooser.
struct ChosenFont {
  int points = 0;   //!< whole points
  int weight = 400; //!< 100 to 900; above 500 is bold
  bool italic = false;
  std::string face;
};

//! The descriptor for the choice: size limited to 4 to 127, bold and italic from the choice,
//! bits 10 and 11 from the old descriptor, the face's index in the font-name table (a new
//! face appended). A face longer than 31 characters (warning 5020) or one that would need
//! a 17th table entry (warning 5021) is refused: the old face index stays.
int DescriptorFromChoice(int old_descriptor, const ChosenFont& chosen);

//! The face name of a descriptor (bits 12 to 15), empty when the table has no such entry.
std::string DescriptorFace(int descriptor);

}  // namespace quob::editor

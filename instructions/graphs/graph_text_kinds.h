// The kinds of graph text that GRPARM names and the fonts it gives them.
#pragma once
#include <string>

namespace quob::graphinstr {

//! The GraphSettings index of a kind named by its first three letters; -1 for no kind.
int TextKindIndex(const std::string& name);

//! What GRPARM asks of the named kinds' fonts.
struct TextFontRequest {
  bool size_given = false;
  double size = 0;    //!< points, clamped to 4..127
  int face = -1;      //!< face index, -1 to keep the face
  bool bold = false, italic = false;
};

//! Sets the font of one kind in GraphSettings: size and face when given, bold and italic always.
void SetTextKindFont(int index, const TextFontRequest& request);

//! Clamps a point size to 4..127.
int ClampPointSize(double size);

}  // namespace quob::graphinstr

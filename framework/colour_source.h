// The platform's colour scheme as the colour manager reads it: a narrow interface with a
// headless backend here and a Qt one over the application palette.
#pragma once
#include <cstdint>

namespace quob::framework {

using Colour = std::uint32_t;  //!< red | green << 8 | blue << 16

//! Colour from its three components.
constexpr Colour MakeColour(unsigned red, unsigned green, unsigned blue) {
  return (red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16;
}

//! The roles of the desktop's palette the colour manager asks for.
enum class PaletteRole { kBase, kText, kHighlight, kHighlightedText, kButton, kButtonText, kWindow, kLink };

//! Where the scheme's colours come from.
class ColourSource {
 public:
  virtual ~ColourSource() = default;
  virtual Colour RoleColour(PaletteRole role) const = 0;
};

//! A fixed light scheme: the colours of a desktop without a theme.
class HeadlessColourSource : public ColourSource {
 public:
  Colour RoleColour(PaletteRole role) const override;
};

}  // namespace quob::framework

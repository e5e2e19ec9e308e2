// The nine colour questions windows paint with: the desktop's scheme, or the classic
// colours when the setting LIGHTMODE is on.
#pragma once
#include "framework/colour_source.h"

namespace quob::framework {

//! The classic system colours the manager answers with LIGHTMODE on.
namespace classic {
inline constexpr Colour kWindow = MakeColour(255, 255, 255);
inline constexpr Colour kWindowText = MakeColour(0, 0, 0);
inline constexpr Colour kHighlight = MakeColour(0, 120, 215);
inline constexpr Colour kHighlightText = MakeColour(255, 255, 255);
inline constexpr Colour kButtonFace = MakeColour(240, 240, 240);
inline constexpr Colour kButtonText = MakeColour(0, 0, 0);
inline constexpr Colour kActiveBorder = MakeColour(180, 180, 180);
inline constexpr Colour kHotLight = MakeColour(0, 102, 204);
}  // namespace classic

//! The colour manager (a mix-in of the application object).
class EColorManager {
 public:
  EColorManager();
  virtual ~EColorManager() = default;

  //! The scheme's source; the headless one until a window system installs its own.
  void SetColourSource(const ColourSource* source);
  //! True when LIGHTMODE is non-zero: the classic colours answer.
  static bool UseClassicColours();

  virtual Colour WindowBackground();
  virtual Colour WindowText();
  virtual Colour Highlight();
  virtual Colour HighlightText();
  virtual Colour ButtonFace();
  virtual Colour ButtonText();
  virtual Colour Window();
  virtual Colour Accent();
  virtual Colour HotLight();

 private:
  Colour Pick(PaletteRole role, Colour classic_colour) const;
  const ColourSource* source_;
};

}  // namespace quob::framework

// The colour manager's source over the application palette.
#pragma once
#include "framework/colour_source.h"

namespace quob::framework::qt {

//! Reads the roles of QApplication's palette (active group).
class PaletteColourSource : public ColourSource {
 public:
  Colour RoleColour(PaletteRole role) const override;
};

}  // namespace quob::framework::qt

// The colour manager's nine questions for code that has no application object at hand:
// each asks the application's colour manager, or the headless scheme when none exists.
#pragma once
#include "framework/colour_source.h"

namespace quob::framework::colours {

Colour WindowBackground();
Colour WindowText();
Colour Highlight();
Colour HighlightText();
Colour ButtonFace();
Colour ButtonText();
Colour Window();
Colour Accent();
Colour HotLight();

}  // namespace quob::framework::colours

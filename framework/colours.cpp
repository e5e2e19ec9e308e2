#include "framework/colours.h"

#include "framework/application.h"
#include "framework/color_manager.h"

namespace quob::framework::colours {

namespace {
EColorManager& Manager() {
  static EColorManager headless;  // the headless scheme, for a process without an application
  EApplication* application = EApplication::Current();
  return application != nullptr ? static_cast<EColorManager&>(*application) : headless;
}
}  // namespace

Colour WindowBackground() { return Manager().WindowBackground(); }
Colour WindowText() { return Manager().WindowText(); }
Colour Highlight() { return Manager().Highlight(); }
Colour HighlightText() { return Manager().HighlightText(); }
Colour ButtonFace() { return Manager().ButtonFace(); }
Colour ButtonText() { return Manager().ButtonText(); }
Colour Window() { return Manager().Window(); }
Colour Accent() { return Manager().Accent(); }
Colour HotLight() { return Manager().HotLight(); }

}  // namespace quob::framework::colours

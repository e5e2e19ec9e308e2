// The caption is measured without its last character, as the box's own gap covers it.
#include "framework/dialogs/button_fit.h"

#include "framework/dialogs/dialog_metrics.h"

namespace quob::framework::dialogs {

int FitButtonWidth(std::string_view caption) {
  const std::string_view shown = caption.empty() ? caption : caption.substr(0, caption.size() - 1);
  return DialogUnitsToPixelsX(16) + DialogTextPixels(shown) + 4;
}

}  // namespace quob::framework::dialogs

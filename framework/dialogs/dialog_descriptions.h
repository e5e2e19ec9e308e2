// Project-owned dialog descriptions, found by name, and the font rule that keeps a dialog
// within 85 % of the screen.
#pragma once
#include <optional>
#include <string>

#include "framework/dialogs/dialog_template.h"

namespace quob::framework::dialogs {

//! The screen's available area in pixels.
struct ScreenArea {
  int width = 1280;
  int height = 800;
};
const ScreenArea& GetScreenArea();
void SetScreenArea(const ScreenArea& area);

//! Adds (or replaces) a description under its name.
void RegisterDialogTemplate(const std::string& name, const DialogTemplate& layout);
//! The named description with its font scaled by the text scale factor, reduced when the
//! dialog would take more than 85 % of the screen; none when no description has the name.
std::optional<DialogTemplate> LoadDialogTemplate(const std::string& name);
//! The font rule alone: the point size a template gets on the screen.
int FittedPointSize(const DialogTemplate& layout, const ScreenArea& screen);

}  // namespace quob::framework::dialogs

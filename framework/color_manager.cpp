// The colour manager: each query names its palette role and its classic colour.
#include "framework/color_manager.h"

#include "runtime/settings/settings_table.h"

namespace quob::framework {

namespace {
const HeadlessColourSource g_headless_source;
}  // namespace

Colour HeadlessColourSource::RoleColour(PaletteRole role) const {
  switch (role) {
    case PaletteRole::kBase: return classic::kWindow;
    case PaletteRole::kText: return classic::kWindowText;
    case PaletteRole::kHighlight: return classic::kHighlight;
    case PaletteRole::kHighlightedText: return classic::kHighlightText;
    case PaletteRole::kButton: return classic::kButtonFace;
    case PaletteRole::kButtonText: return classic::kButtonText;
    case PaletteRole::kWindow: return classic::kButtonFace;
    case PaletteRole::kLink: return classic::kHotLight;
  }
  return classic::kWindow;
}

EColorManager::EColorManager() : source_(&g_headless_source) {}

void EColorManager::SetColourSource(const ColourSource* source) { source_ = source ? source : &g_headless_source; }

bool EColorManager::UseClassicColours() { return runtime::Settings().light_mode != 0; }

Colour EColorManager::Pick(PaletteRole role, Colour classic_colour) const {
  return UseClassicColours() ? classic_colour : source_->RoleColour(role);
}

Colour EColorManager::WindowBackground() { return Pick(PaletteRole::kBase, classic::kWindow); }
Colour EColorManager::WindowText() { return Pick(PaletteRole::kText, classic::kWindowText); }
Colour EColorManager::Highlight() { return Pick(PaletteRole::kHighlight, classic::kHighlight); }
Colour EColorManager::HighlightText() { return Pick(PaletteRole::kHighlightedText, classic::kHighlightText); }
Colour EColorManager::ButtonFace() { return Pick(PaletteRole::kButton, classic::kButtonFace); }
Colour EColorManager::ButtonText() { return Pick(PaletteRole::kButtonText, classic::kButtonText); }
Colour EColorManager::Window() { return Pick(PaletteRole::kWindow, classic::kWindow); }
Colour EColorManager::Accent() { return Pick(PaletteRole::kLink, classic::kActiveBorder); }
Colour EColorManager::HotLight() { return Pick(PaletteRole::kLink, classic::kHotLight); }

}  // namespace quob::framework

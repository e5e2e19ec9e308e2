// Palette roles as the system's colour values (red in the low byte).
#include "framework/qt/palette_colour_source.h"

#include <QApplication>
#include <QPalette>

namespace quob::framework::qt {

namespace {
QPalette::ColorRole QtRole(PaletteRole role) {
  switch (role) {
    case PaletteRole::kBase: return QPalette::Base;
    case PaletteRole::kText: return QPalette::Text;
    case PaletteRole::kHighlight: return QPalette::Highlight;
    case PaletteRole::kHighlightedText: return QPalette::HighlightedText;
    case PaletteRole::kButton: return QPalette::Button;
    case PaletteRole::kButtonText: return QPalette::ButtonText;
    case PaletteRole::kWindow: return QPalette::Window;
    case PaletteRole::kLink: return QPalette::Link;
  }
  // Reached only by a value outside the listed roles, which then reads as the base colour.
  return QPalette::Base;
}
}  // namespace

Colour PaletteColourSource::RoleColour(PaletteRole role) const {
  // The palette is read afresh on each call, so a theme change shows at the next one. The active
  // group is named explicitly, so the colours don't depend on whether a window has the focus.
  // Alpha is not passed on.
  const QColor c = QApplication::palette().color(QPalette::Active, QtRole(role));
  return MakeColour(static_cast<unsigned>(c.red()), static_cast<unsigned>(c.green()), static_cast<unsigned>(c.blue()));
}

}  // namespace quob::framework::qt

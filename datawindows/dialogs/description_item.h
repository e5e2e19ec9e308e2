// One item of a data window dialog's description, placed in dialog units.
#pragma once
#include <cstdint>

#include "framework/dialogs/dialog_template.h"

namespace quob::datawindows {

inline framework::dialogs::DialogItemTemplate DescriptionItem(int kind, int id, std::uint32_t style, int x, int y,
                                                              int w, int h, const char* text) {
  framework::dialogs::DialogItemTemplate item;
  item.kind = kind;
  item.id = id;
  item.window_class = framework::dialogs::KindWindowClass(kind);
  item.style = style;
  item.rect = framework::dialogs::DialogRect{y, x, y + h, x + w};
  item.text = text;
  return item;
}

}  // namespace quob::datawindows

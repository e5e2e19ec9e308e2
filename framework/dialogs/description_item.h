// One item of a project-owned dialog description, placed in dialog units.
#pragma once
#include <cstdint>

#include "framework/dialogs/dialog_template.h"

namespace quob::framework::dialogs {

//! An item of a kind at x, y with width w and height h, its class that of the kind.
inline DialogItemTemplate DescriptionItem(int kind, int id, std::uint32_t style, int x, int y, int w, int h,
                                          const char* text) {
  DialogItemTemplate item;
  item.kind = kind;
  item.id = id;
  item.window_class = KindWindowClass(kind);
  item.style = style;
  item.rect = DialogRect{y, x, y + h, x + w};
  item.text = text;
  return item;
}

}  // namespace quob::framework::dialogs

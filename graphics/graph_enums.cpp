// Key representations of family styles and the drawing-mode names.
#include "graphics/graph_enums.h"

namespace quob::graphics {

// Picks the key representation for a style code; codes without a case, unknown ones included, get
// 1 (Paint).
std::int32_t KeyRepOfLineStyle(std::int32_t style) {
  switch (style) {
    case 0: return 4;
    case 1: case 7: case 12: return 2;
    case 8: return 3;
    default: return 1;
  }
}

// Style 9 is the SCATTERSTYLE default, named "None", so it shares 4 with style 0.
std::int32_t KeyRepOfScatterStyle(std::int32_t style) {
  switch (style) {
    case 0: case 9: return 4;
    case 2: return 3;
    case 3: case 7: case 8: return 2;
    default: return 1;
  }
}

const char* GeneralModeName(std::int32_t code) { return GENERALMODE().ValueName(code); }
std::int32_t GeneralModeCode(const char* name) { return GENERALMODE().CodeOfName(name); }

}  // namespace quob::graphics

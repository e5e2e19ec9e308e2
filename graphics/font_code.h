// Font codes of graph texts, the process-wide table of face names, and GraphSettings.
#pragma once
#include <cstdint>

#include "runtime/settings/graph_parameter_table.h"

namespace quob::graphics {

//! A packed font: bits 0-7 the size in points, bit 8 bold, bit 9 italic, bits 10-11
//! carried unchanged, bits 12-15 the index of the face name in the font table.
using FontCode = std::int32_t;

inline constexpr int kFontFaceSlots = 16;  //!< face indexes a FontCode can carry

inline constexpr FontCode MakeFontCode(int size, bool bold, bool italic, int face = 0) {
  return (size & 0xFF) | (bold ? 0x100 : 0) | (italic ? 0x200 : 0) | ((face & 0xF) << 12);
}
inline constexpr int FontSizeOf(FontCode code) { return code & 0xFF; }
inline constexpr int FontBoldOf(FontCode code) { return (code >> 8) & 1; }
inline constexpr int FontItalicOf(FontCode code) { return (code >> 9) & 1; }
inline constexpr int FontFaceOf(FontCode code) { return (code >> 12) & 0xF; }

//! The index of a face name (compared byte for byte), appended when new. A name that would
//! need a 17th index is not stored: it gets index 0 and warning 4540. No name: 0.
int GetFontIndex(const char* name = nullptr);
//! The face name at an index; entry 0 ("Arial") for an index the table does not hold.
const char* FontFaceName(int index);
//! Back to the one entry "Arial" (tests).
void ResetFontTable();

//! Indexes of GraphSettings.
enum GraphSetting : int {
  kHeaderFont = 0, kSubheaderFont = 1, kHLabelFont = 2, kVLabelFont = 3, kAxisFont = 4,
  kMonthFont = 5, kKeyFont = 6, kMatrixFont = 7, kFooterFont = 8, kGraphWidth = 9,
  kGraphHeight = 10, kPortrait = 11, kColourMode = 12, kBackgroundShade = 13, kGridShade = 14,
  kRangeShade = 15,
};

//! The sixteen graph settings that GRPARM sets and "%GRPARM" answers: the runtime's graph
//! parameter table, seen from graphics.
inline runtime::GraphParameters& GraphSettings() { return runtime::GraphParameterTable(); }
//! The FontCode held at a settings index.
inline FontCode SettingsFont(int index) { return static_cast<FontCode>(GraphSettings()[index]); }

}  // namespace quob::graphics
